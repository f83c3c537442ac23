# How a conference report is built: a listing (its plug-in with its layouts, the graphic model among them, and its
# tests; see ListingTargets.cmake) linked to the conference library as well. Extra arguments are more sources.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/../../listings/common/ListingTargets.cmake)

function(add_conference_report name)
  add_listing(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE conference_common)
endfunction()
