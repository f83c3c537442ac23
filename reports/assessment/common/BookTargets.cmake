# How an assessment book is built: add_fisrep_book on the family library. Extra arguments are more libraries for
# the plug-in.
include_guard(GLOBAL)

function(add_assessment_book name)
  add_fisrep_book(${name} LIBS assessment_common ${ARGN})
endfunction()
