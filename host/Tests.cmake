# Included from the top level once the tests' precompiled header is defined (its owner links the host).
# Unit tests beside each layer: host/<layer>/*_test.cpp -> host_<layer>_tests.
# rtl, data and report tests link only their own layer and those below, so that work in progress
# higher up never stops a lower layer's tests from building.
set(objs "")
add_custom_target(host_tests)
foreach(layer rtl data report util fiscal modules)
  if(TARGET host_${layer})
    list(APPEND objs $<TARGET_OBJECTS:host_${layer}>)
  endif()
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/host/${layer}/*_test.cpp)
  if(NOT tests)
    continue()
  endif()
  add_executable(host_${layer}_tests ${tests} ${objs})
  target_include_directories(host_${layer}_tests PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(host_${layer}_tests PRIVATE GTest::gtest_main PkgConfig::SQLITE3 PkgConfig::LIBPQ
                        PkgConfig::PDFLIBS nlohmann_json::nlohmann_json ${CMAKE_DL_LIBS})
  fisrep_test_definitions(host_${layer}_tests)
  target_precompile_headers(host_${layer}_tests REUSE_FROM fisrep_test_pch)
  add_dependencies(host_tests host_${layer}_tests)
  fisrep_discover_tests(host_${layer}_tests TEST_PREFIX "${layer}." PROPERTIES LABELS host)
endforeach()
