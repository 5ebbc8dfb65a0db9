# Configures the tree from a checkout path that holds the characters of a
# regular expression and of a glob ("c++ (x) [y]"), and checks that every
# test program keeps its unity batches there: each of its own folder's
# files is in one of its batches, and every file a batch holds is a file
# under tests/ (the tools' sources and the layers keep their own objects).
# Only the configuration runs, no compiler. Run by the test
# build.checkout_path (cmake/JmeBuildTime.cmake) with:
#   SOURCE     the tree
#   WORK       a folder of its own to work in (emptied first)
#   GENERATOR  the build's generator; C_COMPILER, CXX_COMPILER its compilers
#   PROGRAMS   the test programs, "|"-separated (test_<folder>)
#   SHARED     files of test folders that no program of their folder
#              compiles, relative to the tree, "|"-separated
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/JmeGlob.cmake)

set(parent "${WORK}/c++ (x) [y]")
set(checkout "${parent}/jme")
set(build "${parent}/build")
set(tests "${checkout}/tests")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${parent}")
file(CREATE_LINK "${SOURCE}" "${checkout}" SYMBOLIC)

execute_process(COMMAND ${CMAKE_COMMAND} -S "${checkout}" -B "${build}" -G "${GENERATOR}"
  "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" -DJME_UNITY_BUILD=ON
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  # The link leads back into the tree: it goes, so that nothing that walks
  # the build folder meets the tree again.
  file(REMOVE "${checkout}")
  message(FATAL_ERROR "the tree does not configure from ${checkout}:\n${output}")
endif()

string(REPLACE "|" ";" programs "${PROGRAMS}")
string(REPLACE "|" ";" shared "${SHARED}")
set(faults)
foreach(program ${programs})
  jme_glob(batches "${build}/CMakeFiles/${program}.dir/Unity" "unity_*.cxx")
  if(NOT batches)
    list(APPEND faults "${program}: no unity batch")
    continue()
  endif()
  set(batched)
  foreach(batch ${batches})
    file(STRINGS "${batch}" lines REGEX "^#include \"")
    foreach(line ${lines})
      string(REGEX REPLACE "^#include \"(.*)\"$" "\\1" file "${line}")
      list(APPEND batched "${file}")
      cmake_path(IS_PREFIX tests "${file}" NORMALIZE under_tests)
      if(NOT under_tests)
        list(APPEND faults "${program}: a batch holds ${file}, which is no file under tests/")
      endif()
    endforeach()
  endforeach()
  string(REGEX REPLACE "^test_" "" folder "${program}")
  jme_glob(own "${tests}/${folder}" "*.cpp")
  if(NOT own)
    list(APPEND faults "${program}: no file found in tests/${folder}")
  endif()
  foreach(file ${own})
    cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${checkout}" OUTPUT_VARIABLE relative)
    if(NOT relative IN_LIST shared AND NOT file IN_LIST batched)
      list(APPEND faults "${program}: its own ${relative} is in none of its batches")
    endif()
  endforeach()
endforeach()

file(REMOVE "${checkout}")
if(faults)
  list(JOIN faults "\n" report)
  message(FATAL_ERROR "configured from ${checkout}:\n${report}")
endif()
list(LENGTH programs count)
message(STATUS "from ${checkout}: the ${count} test programs keep their batches")
file(REMOVE_RECURSE "${WORK}")
