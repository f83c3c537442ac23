# How a federal statement is built: its plug-in on the family library with its text layout, and its tests, which
# load the plug-in as the runner does on a fixture database. Extra arguments after LIBS are more libraries for the
# plug-in.
include_guard(GLOBAL)

function(add_federal_report name)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  add_fisrep_plugin(${name} SOURCES ${name}.cpp LAYOUTS ${name}.json LIBS federal_common ${F_LIBS})
  string(TOLOWER "${name}_tests" tests)
  add_fisrep_test(${tests} SOURCES ${name}_test.cpp LIBS fisdb)
  add_dependencies(${tests} ${name})
endfunction()
