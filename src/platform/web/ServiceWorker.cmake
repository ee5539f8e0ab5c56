# Writes SITE/sw.js from TEMPLATE: the list of the site's files with the
# SHA-256 of each, and a version made from them, so every build that changes
# a file gets a new cache and the same files always the same one.
# With CLOSURE the worker is shrunk as the page's scripts are.
#   cmake -DSITE=dir -DTEMPLATE=sw.js.in [-DCLOSURE=path] -P ServiceWorker.cmake
file(GLOB names RELATIVE ${SITE} ${SITE}/*)
# The worker itself and the compressed copies of the files are not cached.
list(FILTER names EXCLUDE REGEX "^sw\\.js|\\.(br|gz)$")
list(SORT names)
set(digests "")
set(NV_SITE_FILES "")
set(NV_SITE_LAZY "")
foreach(name ${names})
  if(IS_DIRECTORY ${SITE}/${name})
    continue()
  endif()
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${name}:${digest}\n")
  if(NV_SITE_FILES)
    string(APPEND NV_SITE_FILES ",")
  endif()
  string(APPEND NV_SITE_FILES "\n  ['${name}', '${digest}']")
  # Fetched on first use: the gazetteer, the zone grid and the kit's module by the page, the
  # large icon by the browser only to install the page as an app.
  if(name MATCHES "^(LUGARES|ZONAS|noctivisora-kit\\.|icon-512)")
    if(NV_SITE_LAZY)
      string(APPEND NV_SITE_LAZY ", ")
    endif()
    string(APPEND NV_SITE_LAZY "'${name}'")
  endif()
endforeach()
string(APPEND NV_SITE_FILES "\n")
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 NV_SITE_VERSION)
include(${CMAKE_CURRENT_LIST_DIR}/MinifyScripts.cmake)
configure_file(${TEMPLATE} ${SITE}/sw.full.js @ONLY)
nv_shrink_script("${CLOSURE}" ${SITE}/sw.full.js ${SITE}/sw.js)
file(REMOVE ${SITE}/sw.full.js)
