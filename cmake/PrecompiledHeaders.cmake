# Precompiled headers. Much of a compile here is the parsing of the same heavy headers: windows.h with
# commctrl.h and the class library in a window class (1.2 s of 4 s), GoogleTest and GoogleMock in a test
# (2 s of 9 s). Two header sets, each compiled once per tree and reused by every target of its kind:
#   vpx_pch_win   the C++ library, Windows and the class library   libraries and programs of the Windows tree
#   vpx_pch_test  the C++ library, GoogleTest and GoogleMock       test programs of both trees
# Portable code gets none: loading a set costs more than its few headers. A set only adds includes at the
# top of each source; the compiler checks that the set was made with the same options and macros, and
# parses the headers as text where it was not (-Winvalid-pch says so).
#
# Measured from clean on two cores: the native tree 4.9 min without, 3.4 with. In the Windows tree they pay
# off only where few compilers run at once: 2 cores 17.5 min without, 13.3 with; 4 cores 8.4 and 7.6;
# 8 cores 4.7 and 7.3. MinGW's compiler copies a set's 140 to 190 MB into each process (clang maps its sets
# and reads what it needs), and that copying costs the kernel more the more compilers run side by side.
# So the Windows tree uses them by default where the configuring machine gives the build 4 cores or fewer
# (nproc counts the cores the build may use).
execute_process(COMMAND nproc OUTPUT_VARIABLE vpx_cores OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT WIN32 OR (vpx_cores AND vpx_cores LESS_EQUAL 4))
  set(vpx_pch_default ON)
else()
  set(vpx_pch_default OFF)
endif()
option(VPX_PRECOMPILE_HEADERS "compile each header set once and reuse it" ${vpx_pch_default})

set(VPX_PCH_STD_HEADERS
    <algorithm> <array> <cstdint> <cstdio> <cstring> <functional> <map> <memory> <optional> <string>
    <string_view> <vector>)

# Adds the header sets' anchors: an object library of one empty source per set. Called before the folders.
function(vpx_add_precompiled_header_sets)
  if(NOT VPX_PRECOMPILE_HEADERS)
    return()
  endif()
  set(anchor ${CMAKE_SOURCE_DIR}/cmake/pch-anchor.cpp)
  if(WIN32)
    add_library(vpx_pch_win OBJECT ${anchor})
    target_include_directories(vpx_pch_win PRIVATE ${CMAKE_SOURCE_DIR})
    target_precompile_headers(vpx_pch_win PRIVATE ${VPX_PCH_STD_HEADERS} "${CMAKE_SOURCE_DIR}/classlib/Afx.h")
  endif()
  add_library(vpx_pch_test OBJECT ${anchor})
  target_link_libraries(vpx_pch_test PRIVATE gmock)
  target_precompile_headers(vpx_pch_test PRIVATE ${VPX_PCH_STD_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
endfunction()

# The targets of a folder and of every folder below it.
function(vpx_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    vpx_targets_below(${child} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Gives every C++ target of the project its header set. Called after the folders, so that a new target
# gets one without a line of its own.
function(vpx_use_precompiled_header_sets)
  if(NOT VPX_PRECOMPILE_HEADERS)
    return()
  endif()
  vpx_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       OR target MATCHES "^(vpx_pch_|gtest|gmock)")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cc)$")
    get_target_property(libs ${target} LINK_LIBRARIES)
    get_target_property(portable ${target} VPX_PORTABLE)
    if(NOT sources)
      continue()
    elseif(libs MATCHES "(^|;)(gtest|gtest_main|gmock|gmock_main)(;|$)")
      target_precompile_headers(${target} REUSE_FROM vpx_pch_test)
    elseif(WIN32 AND NOT portable)
      target_precompile_headers(${target} REUSE_FROM vpx_pch_win)
    endif()
  endforeach()
endfunction()
