# Shared build helpers. Every folder under Src/ is one library named kv_<folder>; its sources are the
# .cpp files found under it, so adding a file needs no CMake edit.

set(KV_WARNINGS -Wall -Wextra -Wno-unused-parameter)

if(KV_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -g)
  add_link_options(-fsanitize=thread)
elseif(KV_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()

# wx targets: kv::wxbase (strings, files, dates; no display needed) and kv::wxgui (everything else).
function(kv_setup_wx_targets)
  execute_process(COMMAND wx-config --cxxflags base OUTPUT_VARIABLE _base_cflags OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND wx-config --libs base OUTPUT_VARIABLE _base_libs OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(_base_cflags UNIX_COMMAND "${_base_cflags}")
  # A target that links both wx targets (every GUI library also links kv_core) would get the base
  # flags' wxUSE_GUI=0 with the GUI flags' duplicates removed, and every window header would break.
  # Core code is kept off the GUI by its link line (base libraries only) instead.
  list(REMOVE_ITEM _base_cflags "-DwxUSE_GUI=0")
  separate_arguments(_base_libs UNIX_COMMAND "${_base_libs}")
  add_library(kv_wxbase INTERFACE)
  target_compile_options(kv_wxbase INTERFACE ${_base_cflags})
  target_link_libraries(kv_wxbase INTERFACE ${_base_libs})
  add_library(kv::wxbase ALIAS kv_wxbase)
  execute_process(COMMAND wx-config --cxxflags gl,aui,adv,html,xml,core,base OUTPUT_VARIABLE _gui_cflags OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND wx-config --libs gl,aui,adv,html,xml,core,base OUTPUT_VARIABLE _gui_libs OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(_gui_cflags UNIX_COMMAND "${_gui_cflags}")
  separate_arguments(_gui_libs UNIX_COMMAND "${_gui_libs}")
  add_library(kv_wxgui INTERFACE)
  target_compile_options(kv_wxgui INTERFACE ${_gui_cflags})
  target_link_libraries(kv_wxgui INTERFACE ${_gui_libs} PkgConfig::GTK3 OpenGL::GL OpenGL::GLU)
  add_library(kv::wxgui ALIAS kv_wxgui)
endfunction()

# kv_library(<folder> [DEPS targets...])
# Builds Src/<folder>/**.cpp into kv_<folder>. A folder without sources yet becomes an interface library.
function(kv_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  set(_name kv_${folder})
  if(_srcs)
    add_library(${_name} STATIC ${_srcs})
    target_include_directories(${_name} PUBLIC ${CMAKE_SOURCE_DIR}/Src)
    target_compile_options(${_name} PRIVATE ${KV_WARNINGS})
    target_link_libraries(${_name} PUBLIC ${ARG_DEPS} Threads::Threads)
  else()
    add_library(${_name} INTERFACE)
    target_include_directories(${_name} INTERFACE ${CMAKE_SOURCE_DIR}/Src)
    target_link_libraries(${_name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# kv_test_folder(<folder> LIBS targets...)
# tests/<folder>/*.cpp become kv_<folder>_tests (no display needed);
# tests/<folder>/gui/*.cpp become kv_<folder>_gui_tests, run with a wx application (under Xvfb in ./test).
# GUI tests share one display and its keyboard focus, so they run one at a time.
function(kv_test_folder folder)
  cmake_parse_arguments(ARG "" "" "LIBS;GUI_LIBS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(_srcs)
    set(_exe kv_${folder}_tests)
    add_executable(${_exe} ${_srcs})
    target_link_libraries(${_exe} PRIVATE ${ARG_LIBS} kv_test_support GTest::gtest GTest::gtest_main)
    target_compile_options(${_exe} PRIVATE ${KV_WARNINGS})
    gtest_discover_tests(${_exe} DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES LABELS "${folder}")
  endif()
  file(GLOB _gui CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/gui/*.cpp)
  if(_gui)
    set(_exe kv_${folder}_gui_tests)
    add_executable(${_exe} ${_gui})
    target_link_libraries(${_exe} PRIVATE ${ARG_LIBS} ${ARG_GUI_LIBS} kv_test_support_gui GTest::gtest)
    target_compile_options(${_exe} PRIVATE ${KV_WARNINGS})
    gtest_discover_tests(${_exe} DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    # Properties are set by a script of our own that ctest reads after the discovered tests: passed
    # through gtest_discover_tests, the two-label list loses its quoting, "gui" becomes a property
    # name and the display lock is silently dropped.
    set(_props ${CMAKE_CURRENT_BINARY_DIR}/${_exe}_properties.cmake)
    file(WRITE ${_props}
      "if(${_exe}_TESTS)\n"
      "  set_tests_properties(\${${_exe}_TESTS} PROPERTIES LABELS \"${folder};gui\" RESOURCE_LOCK display)\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_props})
  endif()
endfunction()
