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

# Precompiled Qt headers for the tests, where no compiler cache already makes rebuilds cheap:
# a test's source spends about half its build reading Qt's headers. gcc takes a precompiled
# header only where every macro it was made with is defined the same way, so the tests share
# two of them by the Qt modules they see (core, or widgets with all that the window links),
# and QtTest's per-folder macros, which no test reads, are left undefined.
if(NOT DEFINED ZEPHRA_TEST_PCH)
  if(ZEPHRA_CCACHE OR ZEPHRA_TSAN OR ZEPHRA_FUZZ)
    set(ZEPHRA_TEST_PCH OFF)
  else()
    set(ZEPHRA_TEST_PCH ON)
  endif()
endif()
option(ZEPHRA_TEST_PCH "Build the tests with precompiled Qt headers" ${ZEPHRA_TEST_PCH})
set(_zephra_test_flags "$<$<CONFIG:RelWithDebInfo>:-O1;-g1>" -pthread -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
set(_zephra_widgets_qt Qt6::Widgets Qt6::Gui Qt6::DBus Qt6::Help Qt6::Sql)

# _zephra_sees_widgets(<out> <libs...>): whether the libraries link Qt Widgets, directly or
# through the libraries they link.
function(_zephra_sees_widgets out)
  set(_seen "")
  set(_todo ${ARGN})
  while(_todo)
    list(POP_FRONT _todo _lib)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _lib "${_lib}")
    if(_lib IN_LIST _seen OR NOT TARGET ${_lib})
      continue()
    endif()
    list(APPEND _seen ${_lib})
    if(_lib STREQUAL "Qt6::Widgets")
      set(${out} ON PARENT_SCOPE)
      return()
    endif()
    get_target_property(_imported ${_lib} IMPORTED)
    if(NOT _imported)
      get_target_property(_deps ${_lib} INTERFACE_LINK_LIBRARIES)
      if(_deps)
        list(APPEND _todo ${_deps})
      endif()
    endif()
  endwhile()
  set(${out} OFF PARENT_SCOPE)
endfunction()

# _zephra_test_pch(<kind>): the target that owns the tests' precompiled header of that kind.
function(_zephra_test_pch kind)
  set(_owner zephra_test_pch_${kind})
  if(TARGET ${_owner})
    return()
  endif()
  set(_src ${PROJECT_BINARY_DIR}/${_owner}.cpp)
  if(NOT EXISTS ${_src})
    file(WRITE ${_src} "// the owner of a precompiled header\n")
  endif()
  add_library(${_owner} OBJECT ${_src})
  # CMake 3.25 writes the header its reusers include only when it generates the owner, and
  # refuses the reusers it generates before that: an empty one in its place on a first run.
  set(_hxx ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${_owner}.dir/cmake_pch.hxx)
  if(NOT EXISTS ${_hxx})
    file(WRITE ${_hxx} "")
  endif()
  set_target_properties(${_owner} PROPERTIES AUTOMOC OFF)
  target_compile_options(${_owner} PRIVATE ${_zephra_test_flags})
  if(kind STREQUAL "widgets")
    target_link_libraries(${_owner} PRIVATE Qt6::Test ${_zephra_widgets_qt})
    target_precompile_headers(${_owner} PRIVATE <QtCore> <QtGui> <QtWidgets> <QtTest> <vector> <memory>)
  else()
    target_link_libraries(${_owner} PRIVATE Qt6::Test)
    target_precompile_headers(${_owner} PRIVATE <QtCore> <QtTest> <vector> <memory>)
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
  target_compile_options(${name} PRIVATE ${_zephra_test_flags})
  if(ZEPHRA_TEST_PCH)
    _zephra_sees_widgets(_widgets ${Z_LIBS})
    if(_widgets)
      # All the window's Qt modules, so that every widget test has the header's macros.
      target_link_libraries(${name} PRIVATE ${_zephra_widgets_qt})
      _zephra_test_pch(widgets)
      target_precompile_headers(${name} REUSE_FROM zephra_test_pch_widgets)
    else()
      _zephra_test_pch(core)
      target_precompile_headers(${name} REUSE_FROM zephra_test_pch_core)
    endif()
    # Most tests' moc output is empty: loading the header would cost more than it saves.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
                                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZEPHRA_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
    TIMEOUT 600)
endfunction()
