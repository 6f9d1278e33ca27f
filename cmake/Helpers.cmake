# Build helpers shared by every folder.
#
# Two trees: WIN32 (MinGW; every program and every test, tests run under Wine) and the native tree
# (clang on Linux; only the portable cores, their tests under the sanitizers, fuzzers, benchmarks).

include(${CMAKE_CURRENT_LIST_DIR}/PrecompiledHeaders.cmake)

option(VPX_SANITIZE "native tree: AddressSanitizer, UndefinedBehaviorSanitizer and fuzzer coverage" OFF)
# The tree's own Wine prefix, copied from build/prefix-test by the session start of its test run.
set(VPX_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH "Wine prefix the Windows tests run in")

# A near-miss override (an interface method misspelt, or with another parameter type) fails the build: a
# declaration that hides a base class's virtual, or overrides one without saying `override`, is an error.
# GoogleTest's own sources are exempted on their targets only (see the top CMakeLists.txt).
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(VPX_OVERRIDE_CHECKS -Werror=overloaded-virtual -Werror=inconsistent-missing-override
                          -Werror=suggest-override)
else()
  set(VPX_OVERRIDE_CHECKS -Werror=overloaded-virtual -Werror=suggest-override)
endif()
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${VPX_OVERRIDE_CHECKS}>")

if(WIN32)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
  add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
                      -Wno-cast-function-type)
  add_link_options(-static -static-libgcc -static-libstdc++)
  # Test programs, benchmarks and support programs link with LLVM's linker (lld.specs names it to the
  # compiler driver): about twenty times faster than the toolchain's own for a test program of 70 MB with its
  # debug information (1 s against 16 s), and most of the build's link time. What ships (vpx_shipped) keeps
  # the toolchain's own linker.
  add_link_options("$<$<NOT:$<BOOL:$<TARGET_PROPERTY:VPX_SHIPPED>>>:-specs=${CMAKE_CURRENT_LIST_DIR}/lld.specs>")
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    # Wine's debugger reads DWARF 4 only; backtraces then show file:line.
    add_compile_options(-gdwarf-4)
  endif()
  set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")
else()
  add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
  if(VPX_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer -fsanitize=fuzzer-no-link)
    add_link_options(-fsanitize=address,undefined)
  endif()
  # LLVM's linker, as for the Windows tree's test programs: the sanitized test programs link in a fraction
  # of the time.
  add_link_options(-fuse-ld=lld)
endif()

# Adds each listed folder; a listed folder without a CMakeLists.txt stops the configuration, so that a
# misspelt or missing folder is never skipped silently.
function(vpx_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      file(RELATIVE_PATH here ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      message(FATAL_ERROR "vpx_add_subdirectories: the listed folder ${here} has no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

# Adds every direct sub-folder that has a CMakeLists.txt, in name order.
function(vpx_add_all_subdirectories)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT children)
  foreach(child IN LISTS children)
    get_filename_component(dir ${child} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()

# A static library of portable code (no Windows header): built in both trees.
#   vpx_portable_library(name SOURCES a.cpp ... [LIBS other ...])
function(vpx_portable_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES VPX_PORTABLE TRUE)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# Gives a Wine test the source tree's path in Windows form (Z: and backslashes) as VPX_SOURCE_DIR_WIN,
# for a test that reads the shipped files under data/.
function(vpx_source_dir_definition name)
  set(dir "Z:${CMAKE_SOURCE_DIR}")
  string(REPLACE "/" "\\\\" dir "${dir}")
  target_compile_definitions(${name} PRIVATE "VPX_SOURCE_DIR_WIN=\"${dir}\"")
endfunction()

# One GoogleTest executable, one ctest test. Under WIN32 it runs under Wine inside the test run's
# Wine session (fixture WineSession); with OWN_SESSION in a Wine session and a network namespace of its own
# (scripts/wine-session run, about 5 s more), for a test that needs the focus, the capture, fixed ports or
# the session's named objects, so that it runs beside the others instead of alone.
#   vpx_test(name SOURCES a_test.cpp ... [LIBS lib ...] [TIMEOUT seconds] [NO_MAIN] [OWN_SESSION])
function(vpx_test name)
  cmake_parse_arguments(ARG "NO_MAIN;OWN_SESSION" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  if(ARG_NO_MAIN)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} gtest gmock)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} gtest_main gmock)
  endif()
  if(WIN32)
    target_link_options(${name} PRIVATE -mconsole)
  endif()
  if(WIN32 AND ARG_OWN_SESSION)
    add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-session run ${CMAKE_CROSSCOMPILING_EMULATOR}
                                  $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  vpx_wine_test_properties(${name})
  if(WIN32)
    # Test programs answer their own dialogs through the class library's modal seam (kAfxTestSeamSwitch,
    # classlib/ModalHook.h), which is off in every program started without it.
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "XQB_TEST_SEAM=1")
    # cmake/wine-run reports where a test that outlives most of it waits.
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "VPX_TEST_TIMEOUT=${ARG_TIMEOUT}")
  endif()
endfunction()

# A second run of some cases of a Wine test program at another display scaling, for a rule that a run at
# 96 DPI cannot tell from the screen's (fonts sized at 96 per inch): in a session of its own whose prefix
# copy gives LogPixels=dpi (HKCU\Control Panel\Desktop), which Wine applies to each new process. The test
# program sees VPX_SCREEN_DPI and checks that its screen is at it.
#   vpx_test_at_dpi(test dpi FILTER gtest-filter)
function(vpx_test_at_dpi test dpi)
  cmake_parse_arguments(ARG "" "FILTER" "" ${ARGN})
  if(NOT WIN32)
    return()
  endif()
  set(name ${test}_at_${dpi}dpi)
  add_test(NAME ${name}
           COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-session run bash -c
                   "\"$0\" reg add \"HKCU\\Control Panel\\Desktop\" /v LogPixels /t REG_DWORD /d ${dpi} /f >/dev/null && exec \"$0\" \"$@\""
                   ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${test}> --gtest_filter=${ARG_FILTER})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120)
  vpx_wine_test_properties(${name})
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "XQB_TEST_SEAM=1" "VPX_SCREEN_DPI=${dpi}")
endfunction()

# Test properties every test that runs a Windows program needs.
function(vpx_wine_test_properties test)
  if(WIN32)
    set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED WineSession
                         ENVIRONMENT "WINEPREFIX=${VPX_WINEPREFIX}")
  endif()
endfunction()

# A libFuzzer target over a portable core (native clang tree with VPX_SANITIZE only). Its corpus
# folder, when given, is replayed once as a ctest test so that every test run covers it.
#   vpx_fuzz(name SOURCES fuzz_x.cpp LIBS core [CORPUS dir])
function(vpx_fuzz name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(WIN32 OR NOT VPX_SANITIZE OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  if(ARG_CORPUS)
    add_test(NAME ${name}_corpus COMMAND ${name} -runs=0 ${ARG_CORPUS})
    set_tests_properties(${name}_corpus PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# A Google Benchmark program (native tree). Not a test: run by hand (build/bench/bench/<folder>/<name>).
function(vpx_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(WIN32)
    return()
  endif()
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    message(STATUS "Google Benchmark not found: ${name} is not built")
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# A shipped program or DLL: built into build/<tree>/bin, where the programs find each other, their DLLs
# and the data files beside them, as they will on the target machine.
set(VPX_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
function(vpx_deliverable target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VPX_BIN_DIR}
                                             LIBRARY_OUTPUT_DIRECTORY ${VPX_BIN_DIR})
  vpx_shipped(${target})
endfunction()

# Gives a program the application manifest (shared/res/Program.manifest): every shipped program, and every
# test program that docks into the pendant or hosts a docked program, so that host and docked windows run
# in the same DPI awareness mode. The toolchain adds no manifest of its own.
function(vpx_program_manifest target)
  target_link_libraries(${target} PRIVATE vpx_program_manifest)
endfunction()

# A program or DLL that ships: linked by the toolchain's own linker.
function(vpx_shipped target)
  set_target_properties(${target} PROPERTIES VPX_SHIPPED TRUE)
endfunction()
