# Writes FILE.br (brotli, best) and FILE.gz (gzip -9, no name or time) beside
# each file of SITE but the images, for servers that send a compressed copy when the browser
# takes one. Both are the same for the same file, so the site stays
# reproducible.
#   cmake -DSITE=dir [-DBROTLI=brotli] [-DGZIP=gzip] -P Compress.cmake
file(GLOB names RELATIVE ${SITE} ${SITE}/*)
# PNG images are compressed already.
list(FILTER names EXCLUDE REGEX "\\.(br|gz|png)$")
foreach(name ${names})
  set(file ${SITE}/${name})
  if(IS_DIRECTORY ${file})
    continue()
  endif()
  if(BROTLI)
    execute_process(COMMAND ${BROTLI} --best --force --output=${file}.br ${file}
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "brotli could not compress ${file}")
    endif()
  endif()
  if(GZIP)
    execute_process(COMMAND ${GZIP} -9 -n -c ${file} OUTPUT_FILE ${file}.gz RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "gzip could not compress ${file}")
    endif()
  endif()
endforeach()
