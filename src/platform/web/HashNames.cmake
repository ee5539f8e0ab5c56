# Writes the site (SITE) from the files the build leaves in STAGE: the page's
# scripts and style, the program and its data, and the kit's module go under
# names that carry the start of their SHA-256 (page.0123456789.js), so a
# server can let browsers keep them for good; index.html, the worker, the
# manifest, the icons and the gazetteer keep their names. index.html is
# written with the new names, and lists them all in its
# <meta name="noctivisora-files">, which the page reads for what it loads
# itself (the program finds its .wasm and .data through it too).
#   cmake -DSTAGE=dir -DSITE=dir -P HashNames.cmake
set(hashed page.css page.js observation.js kit.js noctivisora.js noctivisora.wasm
    noctivisora.data noctivisora-kit.js noctivisora-kit.wasm)
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})
file(GLOB names RELATIVE ${STAGE} ${STAGE}/*)
set(map "")
foreach(name ${names})
  if(IS_DIRECTORY ${STAGE}/${name} OR name STREQUAL "index.html")
    continue()
  endif()
  list(FIND hashed ${name} at)
  if(at EQUAL -1)
    file(COPY_FILE ${STAGE}/${name} ${SITE}/${name})
    continue()
  endif()
  file(SHA256 ${STAGE}/${name} digest)
  string(SUBSTRING ${digest} 0 10 short)
  string(REGEX REPLACE "^(.*)\\.([^.]+)$" "\\1.${short}.\\2" renamed ${name})
  file(COPY_FILE ${STAGE}/${name} ${SITE}/${renamed})
  set(new_${name} ${renamed})
  string(APPEND map " ${name}=${renamed}")
endforeach()
foreach(name ${hashed})
  if(NOT DEFINED new_${name})
    message(FATAL_ERROR "${STAGE} has no ${name}")
  endif()
endforeach()

file(READ ${STAGE}/index.html html)
foreach(reference href:page.css src:observation.js src:page.js src:kit.js)
  string(REPLACE ":" ";" parts ${reference})
  list(GET parts 0 attribute)
  list(GET parts 1 name)
  string(FIND "${html}" "${attribute}=\"${name}\"" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "index.html does not name ${name} as ${attribute}=\"${name}\"")
  endif()
  string(REPLACE "${attribute}=\"${name}\"" "${attribute}=\"${new_${name}}\"" html "${html}")
endforeach()
string(STRIP "${map}" map)
string(REPLACE "<meta charset=\"utf-8\">"
  "<meta charset=\"utf-8\">\n<meta name=\"noctivisora-files\" content=\"${map}\">" html "${html}")
string(FIND "${html}" "noctivisora-files" found)
if(found EQUAL -1)
  message(FATAL_ERROR "index.html has no <meta charset=\"utf-8\"> to put the list of files after")
endif()
file(WRITE ${SITE}/index.html "${html}")
