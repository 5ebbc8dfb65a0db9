# Measures that cut the CPU time of a cold build (CI builds three variants
# from nothing): the layers and the test programs compile as unity builds,
# batches of their files in one translation unit; the test programs share
# one precompiled header of GoogleTest and the runtime's core headers; and
# the test programs' own files may compile at an optimisation level of
# their own (JME_TEST_OPTIMIZE; the scripts give -O1, and -O0 in the
# AddressSanitizer build). docs/status.md ("Build time") has the figures.
#
# What they may change. A batch compiles its files as one translation
# unit: file-local names of two files in one batch meet. Most clashes fail
# to compile; two file-local functions of one name with different
# parameters become overloads instead, and a call may pick the other
# file's (a file whose helpers clashed keeps them in a namespace named
# after it). The layers keep the build's optimisation level, but an inline
# function of their headers (a template, a function defined in its class)
# that was not inlined everywhere is emitted in every object that calls it,
# and the linker keeps one of those copies: in a test program that may be
# the copy in a test object, compiled at JME_TEST_OPTIMIZE, and the layers'
# own calls then run that copy. For code without undefined behaviour the
# results are the same; speed, and what a fault with undefined behaviour
# (a data race, an out-of-bounds read) does, may differ (under
# AddressSanitizer an -O0 copy is checked as fully as any other).
#
# Unity builds and the shared header can be switched off, e.g. to check
# that every file compiles on its own (-DJME_UNITY_BUILD=OFF).
option(JME_UNITY_BUILD "Compile the layers and the test programs in batches of files (unity build)" ON)
option(JME_PRECOMPILED_HEADERS "Share one precompiled header among the test programs" ON)
set(JME_UNITY_BATCH_SIZE 16 CACHE STRING "Files in one unity batch")
# The product's layers, the programs, benchmarks and fuzz targets keep the
# build's level; a test file is mostly calls into them and checks.
set(JME_TEST_OPTIMIZE "" CACHE STRING "Optimisation flag of the test programs' own files (e.g. -O1; empty: the build's)")

# jme_speed_up_build(): applies the measures to the targets of the top-level
# folder; runs once they all exist (deferred to the end of CMakeLists.txt),
# so that test folders added later get them too.
function(jme_speed_up_build)
  get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  if(JME_UNITY_BUILD)
    # The stand-in keeps each file's state under one name (State, state()),
    # and the game, small against the rest, is in heavy change: both compile
    # file by file.
    foreach(layer jme_runtime jme_platform jme_engine)
      if(TARGET ${layer})
        set_target_properties(${layer} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${JME_UNITY_BATCH_SIZE})
      endif()
    endforeach()
    # The test layers.no_platform_calls tells the engine's bridge to the
    # platform by its object file's name: it keeps an object of its own.
    # Its files are picked from the engine's sources by their file names (a
    # glob would hold the checkout's path).
    if(TARGET jme_engine)
      get_target_property(sources jme_engine SOURCES)
      foreach(source ${sources})
        cmake_path(GET source FILENAME name)
        if(name MATCHES "^tq_platform_brume_")
          set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endforeach()
    endif()
    # The test programs too: most of a test file's compile time is the
    # same headers' and GoogleTest's code compiled again in each file, which
    # a batch compiles once. Every file under tests/ that a program lists
    # goes into its batches: its own folder's, and files of other test
    # folders it adds (test_levels compiles tests/gameplay/SolutionPlay.cpp
    # too, so that file is compiled into two programs and its file-local
    # names must stay apart from those of both folders). A file from
    # anywhere else keeps an object of its own. The tests/ folder is told
    # by a path prefix, never by a pattern: the checkout's path may hold
    # the characters of one ("c++", "(x)").
    set(tests_folder ${CMAKE_SOURCE_DIR}/tests)
    foreach(target ${targets})
      if(target MATCHES "^test_")
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${JME_UNITY_BATCH_SIZE})
        get_target_property(sources ${target} SOURCES)
        foreach(source ${sources})
          cmake_path(IS_PREFIX tests_folder "${source}" NORMALIZE under_tests)
          if(NOT under_tests)
            set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
          endif()
        endforeach()
      endif()
    endforeach()
    jme_checkout_path_test(${targets})
  endif()

  if(JME_TEST_OPTIMIZE)
    foreach(target ${targets})
      if(target MATCHES "^test_")
        target_compile_options(${target} PRIVATE ${JME_TEST_OPTIMIZE})
      endif()
    endforeach()
  endif()

  if(JME_PRECOMPILED_HEADERS)
    # The header is made in a target of its own with the same usage
    # requirements (and so the same macros) as every test program; a test
    # program whose flags made it unusable would fail on -Winvalid-pch.
    # Headers that read a test program's own macros (JavaTestSupport.h reads
    # JME_TEST_DATA_DIR) stay out of it.
    set(stub ${CMAKE_BINARY_DIR}/jme_test_pch.cpp)
    file(CONFIGURE OUTPUT ${stub} CONTENT "// The precompiled header's own translation unit.\n")
    add_library(jme_test_pch OBJECT ${stub})
    target_link_libraries(jme_test_pch PRIVATE jme_test_support ${JME_LAYERS} Threads::Threads
      GTest::gtest GTest::gmock)
    # The header is made with the test programs' own optimisation flag.
    if(JME_TEST_OPTIMIZE)
      target_compile_options(jme_test_pch PRIVATE ${JME_TEST_OPTIMIZE})
    endif()
    target_precompile_headers(jme_test_pch PRIVATE
      <gtest/gtest.h> <algorithm> <atomic> <chrono> <cstdint> <cstdio> <cstring> <fstream>
      <functional> <map> <memory> <mutex> <string> <thread> <vector>
      ${CMAKE_SOURCE_DIR}/lib_src/vm/VMJava.h
      ${CMAKE_SOURCE_DIR}/lib_src/vm/VMClassKit.h
      ${CMAKE_SOURCE_DIR}/target/winmo/pb_src/vm/VMContext.h
      ${CMAKE_SOURCE_DIR}/target/winmo/pb_src/j2me/java_lang_String.h
      ${CMAKE_SOURCE_DIR}/target/winmo/pb_src/j2me/java_lang_Throwable.h
      ${CMAKE_SOURCE_DIR}/tests/support/VMTestEnv.h)
    foreach(target ${targets})
      if(target MATCHES "^test_")
        target_precompile_headers(${target} REUSE_FROM jme_test_pch)
        # With <string> from a precompiled header g++ 12 no longer holds
        # back its known false bounds warnings on std::string's inlined
        # copies (they point into the library's own headers).
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
          target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
        endif()
      endif()
    endforeach()
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL jme_speed_up_build)

# jme_checkout_path_test(<target>...): the test build.checkout_path, which
# configures the tree again from a path holding "c++ (x) [y]" and checks
# that the test programs among the targets keep their batches there
# (tests/checkout/UnityBatches.cmake). The sanitizer builds make the same
# batches: the normal build's pass runs it.
function(jme_checkout_path_test)
  if(JME_SANITIZE)
    return()
  endif()
  set(programs)
  foreach(target ${ARGN})
    if(target MATCHES "^test_")
      list(APPEND programs ${target})
    endif()
  endforeach()
  set(shared)
  foreach(file ${JME_GAME_TEST_SUPPORT})
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${file})
    list(APPEND shared ${relative})
  endforeach()
  string(REPLACE ";" "|" programs "${programs}")
  string(REPLACE ";" "|" shared "${shared}")
  add_test(NAME build.checkout_path COMMAND ${CMAKE_COMMAND}
    -DSOURCE=${CMAKE_SOURCE_DIR} -DWORK=${CMAKE_BINARY_DIR}/checkout_path
    -DGENERATOR=${CMAKE_GENERATOR} -DC_COMPILER=${CMAKE_C_COMPILER} -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
    -DPROGRAMS=${programs} -DSHARED=${shared}
    -P ${CMAKE_SOURCE_DIR}/tests/checkout/UnityBatches.cmake)
  set_tests_properties(build.checkout_path PROPERTIES LABELS build TIMEOUT 120)
endfunction()
