# How a tax totals report is built: its plug-in on the family library with its layouts (<Name>.json and every
# <Name>*.json beside it), and its tests, which load the plug-in as the runner does. Extra arguments are more sources
# of the plug-in.
include_guard(GLOBAL)

function(add_totals_report name)
  file(GLOB layouts RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}*.json)
  add_fisrep_plugin(${name} SOURCES ${name}.cpp ${ARGN} LAYOUTS ${layouts} LIBS totals_common)
  string(TOLOWER "${name}_tests" tests)
  add_fisrep_test(${tests} SOURCES ${name}_test.cpp LIBS fisdb)
  add_dependencies(${tests} ${name})
endfunction()
