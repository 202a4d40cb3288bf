# zephra_library(<name> [DEPS ...]): a library of the .cpp/.h files in the current folder.
function(zephra_library name)
  cmake_parse_arguments(Z "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
                                   ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(_src)
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${Z_DEPS})
  else()
    # Not written yet: an empty interface keeps the dependents linking.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${Z_DEPS})
  endif()
endfunction()

# zephra_test(<name> SOURCES ... LIBS ...): one test executable registered with CTest.
# Tests run with the offscreen Qt platform and a private, empty configuration folder.
function(zephra_test name)
  cmake_parse_arguments(Z "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${Z_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${Z_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  # The code under test keeps the build type's optimisation. A test's own sources are long
  # functions of QtTest macros that gcc takes twice as long to build at -O2 with full debug
  # information; -O1 with line tables keeps sanitizer reports readable at half the cost.
  target_compile_options(${name} PRIVATE "$<$<CONFIG:RelWithDebInfo>:-O1;-g1>")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZEPHRA_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
    TIMEOUT 600)
endfunction()
