# Shrinks the page's scripts with the Closure Compiler: local names
# shortened, comments and blanks gone, strict mode kept. The names the
# scripts share with each other, the program and the page (window.noctivisora,
# Module) are globals or properties, which this mode leaves alone. Without
# CLOSURE the scripts are copied as they are.
#   cmake [-DCLOSURE=path] -DSOURCE=dir -DSTAGE=dir "-DSCRIPTS=a.js;b.js" -P MinifyScripts.cmake
# Included (ServiceWorker.cmake), it only defines nv_shrink_script.
function(nv_shrink_script closure input output)
  if(NOT closure)
    file(COPY_FILE ${input} ${output})
    return()
  endif()
  execute_process(COMMAND ${closure} --compilation_level SIMPLE --language_in ECMASCRIPT_2021
                          --language_out NO_TRANSPILE --emit_use_strict=true --warning_level QUIET
                          --js ${input} --js_output_file ${output}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "the Closure Compiler could not shrink ${input}")
  endif()
endfunction()

if(DEFINED SCRIPTS)
  foreach(script ${SCRIPTS})
    nv_shrink_script("${CLOSURE}" ${SOURCE}/${script} ${STAGE}/${script})
  endforeach()
endif()
