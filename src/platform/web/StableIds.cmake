# Makes a relink of the program give the same noctivisora.js: the data
# package's id, random at every link, becomes one made from the package's
# contents (the id only tells one package from another).
#   cmake -DPROGRAM=noctivisora.js -DDATA=noctivisora.data -P StableIds.cmake
file(READ ${PROGRAM} text)
file(SHA256 ${DATA} digest)
string(SUBSTRING ${digest} 0 8 a)
string(SUBSTRING ${digest} 8 4 b)
string(SUBSTRING ${digest} 12 4 c)
string(SUBSTRING ${digest} 16 4 d)
string(SUBSTRING ${digest} 20 12 e)
# Its key is quoted, unless Closure has shrunk the program's JavaScript.
string(REGEX REPLACE "(\"?package_uuid\"?:)\"[^\"]*\"" "\\1\"${a}-${b}-${c}-${d}-${e}\""
       stable "${text}")
if(NOT stable STREQUAL text)
  file(WRITE ${PROGRAM} "${stable}")
endif()
