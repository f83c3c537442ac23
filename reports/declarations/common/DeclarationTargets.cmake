# How a declaration is built: its plug-in on the family library with its text layout, and its tests, which load
# the plug-in as the runner does on the family's fixture database. Extra arguments after LIBS are more libraries
# for the plug-in.
include_guard(GLOBAL)

function(add_declaration_report name)
  cmake_parse_arguments(D "" "" "LIBS" ${ARGN})
  add_fisrep_plugin(${name} SOURCES ${name}.cpp LAYOUTS ${name}.json LIBS declarations_common ${D_LIBS})
  string(TOLOWER "${name}_tests" tests)
  add_fisrep_test(${tests} SOURCES ${name}_test.cpp LIBS fisdb)
  add_dependencies(${tests} ${name})
endfunction()
