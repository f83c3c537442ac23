# How a state statement is built: its plug-in on the family library with its layout, and its tests, which load
# the plug-in as the runner does on the family's fixture database. Extra arguments after LIBS are more libraries
# for the plug-in.
include_guard(GLOBAL)

function(add_statement name)
  cmake_parse_arguments(S "" "" "LIBS" ${ARGN})
  add_fisrep_plugin(${name} SOURCES ${name}.cpp LAYOUTS ${name}.json LIBS statements_common ${S_LIBS})
  string(TOLOWER "${name}_tests" tests)
  add_fisrep_test(${tests} SOURCES ${name}_test.cpp LIBS fisdb)
  add_dependencies(${tests} ${name})
endfunction()
