# How a book of this family is built: add_fisrep_book on the family library (more sources, libraries, layouts).
include_guard(GLOBAL)

function(add_legal_book name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS;LAYOUTS" ${ARGN})
  add_fisrep_book(${name} SOURCES ${B_SOURCES} LIBS books_common ${B_LIBS} LAYOUTS ${B_LAYOUTS})
endfunction()
