# How a declaration is built: its plug-in on the family library with its text layout, and its tests, which load
# the plug-in as the runner does on a fixture database. The federal statements are built the same way on their
# own family library (reports/federal/common/FederalTargets.cmake). Extra arguments after LIBS are more libraries
# for the plug-in.
include_guard(GLOBAL)

function(add_piece_report name family_lib)
  cmake_parse_arguments(D "" "" "LIBS" ${ARGN})
  add_fisrep_plugin(${name} SOURCES ${name}.cpp LAYOUTS ${name}.json LIBS ${family_lib} ${D_LIBS})
  string(TOLOWER "${name}_tests" tests)
  add_fisrep_test(${tests} SOURCES ${name}_test.cpp LIBS fisdb)
  add_dependencies(${tests} ${name})
endfunction()

function(add_declaration_report name)
  add_piece_report(${name} declarations_common ${ARGN})
endfunction()
