# fisrep_plugin_flags(TARGET): what every piece of a plug-in is compiled with (the frame, the family libraries and
# the plug-in's own sources share one precompiled header, so they must agree): position independent, hidden.
function(fisrep_plugin_flags target)
  set_target_properties(${target} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${target} PRIVATE fishost)
endfunction()

# fisrep_family_library(TARGET): a family's library (static or objects), built like the plug-ins it is linked into.
function(fisrep_family_library target)
  fisrep_plugin_flags(${target})
  target_precompile_headers(${target} REUSE_FROM fisrep_plugin_pch)
endfunction()

# add_fisrep_plugin(NAME SOURCES a.cpp b.cpp LAYOUTS x.json LIBS extra_lib [OUTPUT_DIR dir])
# A plug-in is a small shared library: the report's sources plus the frame, built with hidden
# visibility so that only ClassDll and Imprimir are exported, linked against the one host library.
function(add_fisrep_plugin name)
  cmake_parse_arguments(P "" "OUTPUT_DIR" "SOURCES;LAYOUTS;LIBS" ${ARGN})
  if(NOT P_OUTPUT_DIR)
    set(P_OUTPUT_DIR ${FISREP_PLUGIN_DIR})
  endif()
  add_library(${name} MODULE ${P_SOURCES} $<TARGET_OBJECTS:fisrep_frame>)
  target_precompile_headers(${name} REUSE_FROM fisrep_plugin_pch)
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${P_OUTPUT_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    BUILD_RPATH "$ORIGIN/../lib")
  target_link_libraries(${name} PRIVATE fishost ${P_LIBS})
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  foreach(layout ${P_LAYOUTS})
    get_filename_component(base ${layout} NAME)
    configure_file(${CMAKE_CURRENT_SOURCE_DIR}/${layout} ${P_OUTPUT_DIR}/${base} COPYONLY)
  endforeach()
  set_property(GLOBAL APPEND PROPERTY FISREP_PLUGINS ${name})
endfunction()

# add_fisrep_test(NAME SOURCES a_test.cpp LIBS ...): one GoogleTest executable registered with CTest.
function(add_fisrep_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE fishost GTest::gtest_main ${T_LIBS})
  fisrep_test_definitions(${name})
  target_precompile_headers(${name} REUSE_FROM fisrep_test_pch)
  fisrep_discover_tests(${name})
endfunction()

# Where a test finds the plug-ins, the sources and the build, and how test code is compiled (the precompiled test
# header is built the same way, so every test program must agree).
function(fisrep_test_definitions target)
  target_compile_definitions(${target} PRIVATE
    FISREP_PLUGIN_DIR="${FISREP_PLUGIN_DIR}"
    FISREP_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    FISREP_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_compile_options(${target} PRIVATE ${FISREP_TEST_COMPILE_OPTIONS})
endfunction()

# fisrep_discover_tests(TARGET [gtest_discover_tests options]): the target's GoogleTest cases as CTest tests,
# run in FISREP_TEST_ENV. gtest_discover_tests would keep only the first item of a list-valued ENVIRONMENT,
# so the environment is set by a script CTest reads after the list of cases.
function(fisrep_discover_tests target)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 ${ARGN})
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
  file(WRITE ${script} "if(${target}_TESTS)\n  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT "
                       "[==[${FISREP_TEST_ENV}]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# add_fisrep_book(NAME SOURCES more.cpp LIBS family_lib ... [LAYOUTS x.json]): a book plug-in (NAME.cpp and the
# sources given) with its text and graphic layouts (NAME.json, NAMEGrafico.json, or the layouts given), and its tests
# (NAME_test.cpp), which load the plug-in and the terms plug-in as the runner does.
function(add_fisrep_book name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS;LAYOUTS" ${ARGN})
  if(NOT B_LAYOUTS)
    set(B_LAYOUTS ${name}.json ${name}Grafico.json)
  endif()
  add_fisrep_plugin(${name} SOURCES ${name}.cpp ${B_SOURCES}
    LAYOUTS ${B_LAYOUTS}
    LIBS ${B_LIBS})
  string(TOLOWER "${name}_tests" tests)
  add_fisrep_test(${tests} SOURCES ${name}_test.cpp LIBS fisdb)
  add_dependencies(${tests} ${name})
  if(TARGET OpeningClosingTerms)
    add_dependencies(${tests} OpeningClosingTerms)
  endif()
endfunction()
