# How a book of this family is built: its plug-in (<Name>.cpp and the sources given) on the family library with
# its text and graphic layouts, and its tests (<Name>_test.cpp), which load the plug-in and the terms plug-in as
# the runner does.
include_guard(GLOBAL)

function(add_legal_book name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_fisrep_plugin(${name} SOURCES ${name}.cpp ${B_SOURCES}
    LAYOUTS ${name}.json ${name}Grafico.json
    LIBS books_common ${B_LIBS})
  string(TOLOWER "${name}_tests" tests)
  add_fisrep_test(${tests} SOURCES ${name}_test.cpp LIBS fisdb)
  add_dependencies(${tests} ${name})
  if(TARGET OpeningClosingTerms)
    add_dependencies(${tests} OpeningClosingTerms)
  endif()
endfunction()
