# Writes the page as one HTML file: index.html with page.css, observation.js,
# page.js and kit.js, the program (PROGRAM, built with its .wasm and data
# inside) and the kit's module (KIT, built the same way) inlined.
#   cmake -DPAGE=dir -DPROGRAM=file.js -DKIT=kit.js -DOUT=file.html -P SingleFile.cmake
file(READ ${PAGE}/index.html html)
file(READ ${PAGE}/page.css css)
file(READ ${PAGE}/page.js page)
file(READ ${PAGE}/kit.js kit)
file(READ ${PAGE}/observation.js observation)
file(READ ${PROGRAM} program)
file(READ ${KIT} kitModule)
foreach(part page kit observation program kitModule)
  string(FIND "${${part}}" "</script" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${part} holds </script and cannot be inlined")
  endif()
endforeach()
string(REPLACE "<script src=\"kit.js\"></script>"
  "<script>\n${kitModule}</script>\n<script>\n${kit}</script>" html "${html}")
# The page's policy allows no inline script, which this file is made of; a
# file opened from disk has no origin to protect anyway.
string(REGEX REPLACE "<meta http-equiv=\"Content-Security-Policy\"[^>]*>\n" "" html "${html}")
string(FIND "${html}" "Content-Security-Policy" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the page's Content-Security-Policy could not be taken out")
endif()
string(REPLACE "<link rel=\"stylesheet\" href=\"page.css\">" "<style>\n${css}</style>" html "${html}")
string(REPLACE "<script src=\"observation.js\"></script>" "<script>\n${observation}</script>"
  html "${html}")
string(REPLACE "<script src=\"page.js\"></script>"
  "<script>window.noctivisoraInline = true;</script>\n<script>\n${page}</script>\n<script>\n${program}</script>"
  html "${html}")
file(WRITE ${OUT} "${html}")
