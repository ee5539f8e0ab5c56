# Writes SITE/sw.js from TEMPLATE: the list of the site's files and a version
# made from their contents, so every build that changes a file gets a new cache.
#   cmake -DSITE=dir -DTEMPLATE=sw.js.in -P ServiceWorker.cmake
file(GLOB names RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM names sw.js)
list(SORT names)
set(digests "")
set(NV_SITE_FILES "'./'")
foreach(name ${names})
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${name}:${digest}\n")
  string(APPEND NV_SITE_FILES ", '${name}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 NV_SITE_VERSION)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
