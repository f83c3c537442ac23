# How a federal statement is built: as a declaration (reports/declarations/common/DeclarationTargets.cmake), on
# the federal family library. Extra arguments after LIBS are more libraries for the plug-in.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/../../declarations/common/DeclarationTargets.cmake)

function(add_federal_report name)
  add_piece_report(${name} federal_common ${ARGN})
endfunction()
