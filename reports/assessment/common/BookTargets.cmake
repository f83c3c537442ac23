# How an assessment book is built: its plug-in on the family library with its text and graphic layouts, and
# its tests, which load the plug-in (and the terms plug-in when there is one) as the runner does. Extra
# arguments are more libraries for the plug-in.
include_guard(GLOBAL)

function(add_assessment_book name)
  add_fisrep_plugin(${name} SOURCES ${name}.cpp
    LAYOUTS ${name}.json ${name}Grafico.json
    LIBS assessment_common ${ARGN})
  string(TOLOWER "${name}_tests" tests)
  add_fisrep_test(${tests} SOURCES ${name}_test.cpp LIBS fisdb)
  add_dependencies(${tests} ${name})
  if(TARGET OpeningClosingTerms)
    add_dependencies(${tests} OpeningClosingTerms)
  endif()
endfunction()
