# Helpers that turn the folder layout into targets. A new source file is
# picked up by re-running the build; no list of files is kept by hand.

# The include folders of each layer. A layer sees its own folders and those
# of the layers below it, so an include that reaches upwards does not
# compile: the stand-in sees only itself; the platform layer sees the
# stand-in and, of the runtime, only its one header of services
# (target/winmo/src/vm); the runtime sees the platform layer (not the
# stand-in under it), the engine and the game see the runtime too.
set(JME_CE_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/target/winmo/ce)
set(JME_PLATFORM_INCLUDE_DIRS
  ${CMAKE_SOURCE_DIR}/target/winmo/platform
  ${CMAKE_SOURCE_DIR}/target/winmo/src/vm
  ${JME_CE_INCLUDE_DIRS})
set(JME_RUNTIME_INCLUDE_DIRS
  ${CMAKE_SOURCE_DIR}/lib_src/vm
  ${CMAKE_SOURCE_DIR}/target/winmo/pb_src/vm
  ${CMAKE_SOURCE_DIR}/target/winmo/pb_src/j2me
  ${CMAKE_SOURCE_DIR}/target/winmo/platform
  ${CMAKE_SOURCE_DIR}/target/winmo/src/vm)
set(JME_ENGINE_INCLUDE_DIRS ${JME_RUNTIME_INCLUDE_DIRS} ${CMAKE_SOURCE_DIR}/src/engine)
set(JME_GAME_INCLUDE_DIRS ${JME_ENGINE_INCLUDE_DIRS} ${CMAKE_SOURCE_DIR}/src/game)
set(JME_INCLUDE_DIRS ${JME_GAME_INCLUDE_DIRS} ${JME_CE_INCLUDE_DIRS})

# Programs, tests, benchmarks and fuzz targets link this with the layers and
# see every folder.
add_library(jme_all_includes INTERFACE)
target_include_directories(jme_all_includes INTERFACE ${JME_INCLUDE_DIRS})

# jme_layer(<target> INCLUDES <folder>... SOURCES <dir>...): an object
# library of every .cpp in the source dirs, compiled with only the include
# folders given.
function(jme_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDES;SOURCES")
  set(sources)
  foreach(dir ${arg_SOURCES})
    jme_glob(found ${CMAKE_SOURCE_DIR}/${dir} "*.cpp" CONFIGURE_DEPENDS)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${target} OBJECT ${sources})
    target_include_directories(${target} PRIVATE ${arg_INCLUDES})
  endif()
endfunction()

# jme_test_support(): the shared helpers of tests/support as one object
# library, compiled once and linked into every test, benchmark and fuzz
# program (each used to compile its own copy).
function(jme_test_support)
  jme_glob(support ${CMAKE_SOURCE_DIR}/tests/support "*.cpp" CONFIGURE_DEPENDS)
  add_library(jme_test_support OBJECT ${support})
  target_include_directories(jme_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests/support)
  target_link_libraries(jme_test_support PUBLIC jme_all_includes Threads::Threads)
endfunction()

# The sources of the game's test folders that programs of other folders
# share: the fixture packs of tests/game and the whole-game tests' client
# of tests/gameplay. They are one object library, jme_game_test_support,
# compiled once and linked by every program that uses them, and left out of
# their folders' own programs.
set(JME_GAME_TEST_SUPPORT ${CMAKE_SOURCE_DIR}/tests/game/GamePacks.cpp ${CMAKE_SOURCE_DIR}/tests/game/UiPacks.cpp
  ${CMAKE_SOURCE_DIR}/tests/gameplay/GameDriver.cpp)
function(jme_game_test_support)
  add_library(jme_game_test_support OBJECT ${JME_GAME_TEST_SUPPORT})
  target_include_directories(jme_game_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests/game
    ${CMAKE_SOURCE_DIR}/tests/gameplay)
  target_link_libraries(jme_game_test_support PUBLIC jme_test_support ${JME_LAYERS} jme_content PkgConfig::PNG)
  # The client starts the driver program and links the rsc/ of this build.
  target_compile_definitions(jme_game_test_support PRIVATE JME_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # A build that makes rsc/ (target jme_rsc) has its packs before the
  # whole-game tests run: a test that finds none there fails.
  if(TARGET jme_rsc)
    target_compile_definitions(jme_game_test_support PRIVATE JME_BUILDS_RSC=1)
    foreach(target test_gameplay test_levels)
      if(TARGET ${target})
        add_dependencies(${target} jme_rsc)
      endif()
    endforeach()
  endif()
  foreach(target ${ARGN})
    if(TARGET ${target})
      target_link_libraries(${target} PRIVATE jme_game_test_support)
    endif()
  endforeach()
endfunction()

# The test suites of a folder that play whole levels in process: they
# carry the label `levels` besides their folder's, which scripts/test
# leaves out of the collector-stress run (hours there).
set(JME_LEVEL_PLAY_SUITES_gamecontent "GameAwards.*:LevelSkill.*:LevelSolutions.*:TapWindowScans.*")
set(JME_LEVEL_PLAY_SUITES_contentcheck "LevelPlayCheck.*")

# The test folders whose programs the ThreadSanitizer pass builds and
# runs: their tests carry the label `tsan` besides their folder's. Each is
# here for threads of its own or threads it starts through the layers:
set(JME_TSAN_FOLDERS
  threads vm registration            # Java threads, the VM's start and end
  media enginemedia                  # audio output and the players' threads
  lcdui graphics standin             # the display's and the window's threads
  http netsession netsocket          # transfers off the global lock
  engine engineutil canvasdata text keyregions grid  # the canvas thread
  game)                              # the game's canvas
# Whole-game runs as child processes (gameplay, levels) stay out: what
# they check in threads, the in-process folders above check. The game
# content's tests (gamecontent) stay out too: their level players hold
# the global lock while they play, and the canvas thread their player
# starts waits for it from its first line to the process's end (in a
# whole run of the program it never ran a line of its own), so the
# sanitizer sees no more there than a thread started, which the folders
# above show.

# jme_label_tests(<list variable> <label>...): gives the tests that
# gtest_discover_tests put in the list these labels, once the tests are
# known (a list given through gtest_discover_tests' PROPERTIES is flattened
# on the way).
function(jme_label_tests list)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${list}_labels.cmake)
  file(WRITE ${file} "foreach(t IN LISTS ${list})\n"
                     "  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${ARGN}\")\n"
                     "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# jme_discover_tests(<folder name>): the cases of test_<name>, labelled
# with the folder's name (and `tsan` for a folder of JME_TSAN_FOLDERS),
# those of its level-playing suites with `levels` too.
function(jme_discover_tests name)
  set(labels ${name})
  if(name IN_LIST JME_TSAN_FOLDERS)
    list(APPEND labels tsan)
  endif()
  set(suites "${JME_LEVEL_PLAY_SUITES_${name}}")
  if(suites)
    gtest_discover_tests(test_${name} TEST_FILTER "-${suites}" TEST_LIST test_${name}_TESTS DISCOVERY_TIMEOUT 60)
    gtest_discover_tests(test_${name} TEST_FILTER "${suites}" TEST_LIST test_${name}_LEVEL_TESTS DISCOVERY_TIMEOUT 60)
    jme_label_tests(test_${name}_LEVEL_TESTS ${labels} levels)
  else()
    gtest_discover_tests(test_${name} TEST_LIST test_${name}_TESTS DISCOVERY_TIMEOUT 60)
  endif()
  jme_label_tests(test_${name}_TESTS ${labels})
endfunction()

# jme_test_dirs(<root>): one test program per folder under tests/, named
# after the folder; every test case runs in its own process (one VM per
# process). Tests are labelled with their folder name, so `ctest -L threads`
# runs the thread tests only. The target jme_tsan_tests builds the programs
# of JME_TSAN_FOLDERS.
function(jme_test_dirs root)
  add_custom_target(jme_tsan_tests)
  jme_glob(dirs ${root} "*" LIST_DIRECTORIES)
  foreach(dir ${dirs})
    get_filename_component(name ${dir} NAME)
    if(NOT IS_DIRECTORY ${dir} OR name STREQUAL "support" OR name STREQUAL "programs")
      continue()
    endif()
    jme_glob(sources ${dir} "*.cpp" CONFIGURE_DEPENDS)
    if(sources)
      list(REMOVE_ITEM sources ${JME_GAME_TEST_SUPPORT})
    endif()
    if(NOT sources)
      continue()
    endif()
    add_executable(test_${name} ${sources})
    target_link_libraries(test_${name} PRIVATE jme_test_support ${JME_LAYERS} Threads::Threads GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(test_${name} PRIVATE JME_TEST_DATA_DIR="${dir}/data")
    jme_discover_tests(${name})
    jme_test_apps(${dir} test_${name})
    if(name IN_LIST JME_TSAN_FOLDERS)
      add_dependencies(jme_tsan_tests test_${name})
    endif()
  endforeach()
endfunction()

# The longest tests that ctest runs one per process, with the seconds one
# took in the AddressSanitizer pass on two cores: ctest starts a test of
# higher COST first, so that none of them is left to run alone at the end
# of a pass (a fresh build has no cost data of its own). content.game_rsc
# (35) takes its cost where it is declared.
set(JME_TEST_COSTS
  TapWindowScans.GiveEveryTapTheWindowOfMovingOneTapAtATime=48
  LevelPlayCheck.EachRuleRefusesTheLevelsThatBreakIt=34
  LevelSkill.NoInputRhythmOrRandomTapsWinTheLevels=34
  GameAwards.EveryLevelOfEveryTierPlayedByItsSolutionEarnsEveryAward=30
  TapWindowScans.GiveTheTapsWhoseMovesDriftTheWindowOfMovingOneTapAtATime=28
  LevelSolutions.SpikesAboveALedgeMeetAJumpFromTheLedgeNotFromTheGround=27)

# jme_test_costs(): gives the tests of JME_TEST_COSTS their COST, once every
# test is known (ctest passes over a name this build has no test of).
function(jme_test_costs)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/jme_test_costs.cmake)
  file(WRITE ${file} "")
  foreach(entry ${JME_TEST_COSTS})
    string(REPLACE "=" ";" pair ${entry})
    list(GET pair 0 test)
    list(GET pair 1 cost)
    file(APPEND ${file} "set_tests_properties(\"${test}\" PROPERTIES COST ${cost})\n")
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# jme_test_apps(<test folder> <test program>): each <Name>MIDlet.cpp in the
# folder's app/ is a program jme_<name>_app (the name in lower case): the
# product's entry with that MIDlet and the test-app driver, which the
# folder's tests run as a child process from the build folder. Benchmarks
# may run them too (JME_TEST_APPS). The entry and the driver, the same in
# every test app, are one object library (jme_test_app_main), compiled once.
function(jme_test_apps dir tests)
  jme_glob(midlets ${dir}/app "*MIDlet.cpp" CONFIGURE_DEPENDS)
  if(midlets AND NOT TARGET jme_test_app_main)
    add_library(jme_test_app_main OBJECT ${CMAKE_SOURCE_DIR}/target/winmo/app/main.cpp
      ${CMAKE_SOURCE_DIR}/tests/support/TestAppDriver.cpp)
    target_include_directories(jme_test_app_main PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    target_link_libraries(jme_test_app_main PRIVATE ${JME_LAYERS} Threads::Threads)
  endif()
  foreach(midlet ${midlets})
    get_filename_component(file ${midlet} NAME_WE)
    string(REGEX REPLACE "MIDlet$" "" name ${file})
    string(TOLOWER ${name} name)
    set(program jme_${name}_app)
    add_executable(${program} ${midlet})
    target_include_directories(${program} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    target_link_libraries(${program} PRIVATE jme_test_app_main ${JME_LAYERS} Threads::Threads)
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    add_dependencies(${tests} ${program})
    target_compile_definitions(${tests} PRIVATE JME_BINARY_DIR="${CMAKE_BINARY_DIR}")
    set_property(GLOBAL APPEND PROPERTY JME_TEST_APPS ${program})
  endforeach()
endfunction()

# jme_link_content(<target>...): links the content writers and fixtures
# (the jme_content library, tools/content) into each target that exists,
# for test folders, fuzz targets and tools that build content.
function(jme_link_content)
  foreach(target ${ARGN})
    if(TARGET ${target})
      target_link_libraries(${target} PRIVATE jme_content)
    endif()
  endforeach()
endfunction()

# jme_content_tool(): the program jme_content_tool (tools/content/tool, the
# validator in tools/content/check and the generators of tools/content/game,
# linked whole so that no generator registration is dropped), beside the
# program in the build folder. The validator (a static library,
# jme_content_check) and the generators (an object library,
# jme_game_generators) are compiled once: test_contentcheck links the
# validator too, test_gamecontent both (CMakeLists.txt).
# When tools/content/game/manifest.txt exists, the target jme_rsc (part of
# all) builds the game's resource folder rsc/ beside the program from it
# and, but in a sanitizer build, checks it (a fault fails the build), and
# the test content.game_rsc checks that folder.
function(jme_content_tool)
  set(dir ${CMAKE_SOURCE_DIR}/tools/content)
  jme_glob(check_sources ${dir}/check "*.cpp" CONFIGURE_DEPENDS)
  add_library(jme_content_check STATIC ${check_sources})
  target_include_directories(jme_content_check PUBLIC ${dir}/check ${CMAKE_SOURCE_DIR}/tests/support)
  target_link_libraries(jme_content_check PUBLIC jme_all_includes jme_content jme_gamecontent)
  jme_glob(generator_sources ${dir}/game "*.cpp" CONFIGURE_DEPENDS)
  add_library(jme_game_generators OBJECT ${generator_sources})
  target_link_libraries(jme_game_generators PUBLIC jme_content_check)
  jme_glob(tool_sources ${dir}/tool "*.cpp" CONFIGURE_DEPENDS)
  add_executable(jme_content_tool ${tool_sources} ${CMAKE_SOURCE_DIR}/tests/support/VMTestEnv.cpp)
  target_link_libraries(jme_content_tool PRIVATE jme_game_generators jme_content_check ${JME_LAYERS}
    Threads::Threads jme_content)
  set_target_properties(jme_content_tool PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  if(TARGET test_contentcheck)
    target_link_libraries(test_contentcheck PRIVATE jme_content_check)
    add_dependencies(test_contentcheck jme_content_tool)
    target_compile_definitions(test_contentcheck PRIVATE JME_CONTENT_TOOL="$<TARGET_FILE:jme_content_tool>")
  endif()
  # Globbed whether or not the manifest exists, so that adding it re-runs
  # the configuration.
  jme_glob(game_content ${dir}/game "*" RECURSE CONFIGURE_DEPENDS)
  set(manifest ${dir}/game/manifest.txt)
  if(EXISTS ${manifest})
    set(stamp ${CMAKE_BINARY_DIR}/rsc.stamp)
    # A sanitizer build leaves the check to the test content.game_rsc,
    # which its pass runs (label levels): at build time it would only
    # repeat that run, which takes ten times the normal build's under
    # AddressSanitizer.
    set(check COMMAND jme_content_tool check ${CMAKE_BINARY_DIR}/rsc ${manifest})
    if(JME_SANITIZE)
      set(check)
    endif()
    add_custom_command(OUTPUT ${stamp}
      COMMAND jme_content_tool build ${manifest} ${CMAKE_BINARY_DIR}/rsc
      ${check}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS jme_content_tool ${game_content}
      COMMENT "Building rsc/ from tools/content/game/manifest.txt"
      # Each argument quoted for the shell: the checkout's path may hold
      # "(" or a space.
      VERBATIM)
    add_custom_target(jme_rsc ALL DEPENDS ${stamp})
    add_test(NAME content.game_rsc COMMAND jme_content_tool check ${CMAKE_BINARY_DIR}/rsc ${manifest})
    set_tests_properties(content.game_rsc PROPERTIES LABELS "contentcheck;levels" TIMEOUT 120 COST 35)
  endif()
endfunction()

# jme_bench_dir(<dir>): one benchmark program per .cpp file in bench/.
function(jme_bench_dir dir)
  jme_glob(sources ${dir} "*.cpp" CONFIGURE_DEPENDS)
  foreach(src ${sources})
    get_filename_component(name ${src} NAME_WE)
    add_executable(bench_${name} ${src})
    target_link_libraries(bench_${name} PRIVATE jme_test_support ${JME_LAYERS} Threads::Threads benchmark::benchmark benchmark::benchmark_main)
    # Benchmarks that run whole programs find them in the build folder.
    target_compile_definitions(bench_${name} PRIVATE JME_BINARY_DIR="${CMAKE_BINARY_DIR}")
    if(TARGET vm_boot)
      add_dependencies(bench_${name} vm_boot)
    endif()
    get_property(apps GLOBAL PROPERTY JME_TEST_APPS)
    if(apps)
      add_dependencies(bench_${name} ${apps})
    endif()
    # Peer libraries, when installed: each benchmark tests JME_HAVE_<NAME>.
    if(PIXMAN_FOUND)
      target_link_libraries(bench_${name} PRIVATE PkgConfig::PIXMAN)
      target_compile_definitions(bench_${name} PRIVATE JME_HAVE_PIXMAN=1)
    endif()
    if(SQLITE3_FOUND)
      target_link_libraries(bench_${name} PRIVATE PkgConfig::SQLITE3)
      target_compile_definitions(bench_${name} PRIVATE JME_HAVE_SQLITE3=1)
    endif()
    # Benchmarks may compare against the Boehm collector when it is installed.
    if(JME_BOEHM_GC)
      target_link_libraries(bench_${name} PRIVATE ${JME_BOEHM_GC})
      target_compile_definitions(bench_${name} PRIVATE JME_HAVE_BOEHM_GC=1)
    endif()
  endforeach()
endfunction()

# jme_fuzz_dir(<dir>): one fuzz target per .cpp file in fuzz/, named
# fuzz_<file>. With JME_FUZZ the target is a libFuzzer program; otherwise a
# plain main (fuzz/support/ReplayMain.cpp) runs it on every file of the
# folders given, so the corpus replays with any compiler. A corpus folder
# fuzz/corpus/<file>/ becomes a test labelled "fuzz" that replays it.
function(jme_fuzz_dir dir)
  jme_glob(sources ${dir} "*.cpp" CONFIGURE_DEPENDS)
  foreach(src ${sources})
    get_filename_component(name ${src} NAME_WE)
    add_executable(fuzz_${name} ${src})
    target_link_libraries(fuzz_${name} PRIVATE jme_test_support ${JME_LAYERS} Threads::Threads)
    if(JME_FUZZ)
      target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
      set(replay_args -runs=0)
    else()
      if(NOT TARGET jme_fuzz_replay)
        add_library(jme_fuzz_replay OBJECT ${dir}/support/ReplayMain.cpp)
      endif()
      target_link_libraries(fuzz_${name} PRIVATE jme_fuzz_replay)
      set(replay_args)
    endif()
    if(IS_DIRECTORY ${dir}/corpus/${name})
      add_test(NAME fuzz_${name}_corpus COMMAND fuzz_${name} ${replay_args} ${dir}/corpus/${name})
      set_tests_properties(fuzz_${name}_corpus PROPERTIES LABELS fuzz)
    endif()
  endforeach()
endfunction()

# jme_test_programs(<dir>): each .cpp in the folder is a whole program that
# runs as one test and must exit with code 0 (label "vm").
function(jme_test_programs dir)
  jme_glob(sources ${dir} "*.cpp" CONFIGURE_DEPENDS)
  foreach(src ${sources})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${JME_LAYERS} Threads::Threads)
    add_test(NAME program.${name} COMMAND ${name})
    set_tests_properties(program.${name} PROPERTIES LABELS "vm;tsan" TIMEOUT 60)
    add_dependencies(jme_tsan_tests ${name})
  endforeach()
endfunction()

# jme_compile_fail_tests(<dir> <label> [<include folder>...]): each .cpp in
# the folder must fail to compile, with the include folders given (all of
# them when none is), with the message that its line
# "// error: <regular expression>" names.
function(jme_compile_fail_tests dir label)
  jme_glob(sources ${dir} "*.cpp" CONFIGURE_DEPENDS)
  set(dirs ${ARGN})
  if(NOT dirs)
    set(dirs ${JME_INCLUDE_DIRS})
  endif()
  set(includes)
  foreach(inc ${dirs})
    list(APPEND includes -I${inc})
  endforeach()
  foreach(src ${sources})
    get_filename_component(name ${src} NAME_WE)
    file(STRINGS ${src} expected REGEX "^// error: ")
    string(REGEX REPLACE "^// error: " "" expected "${expected}")
    # "// compiler: GNU": a check only that compiler can make.
    file(STRINGS ${src} compiler REGEX "^// compiler: ")
    string(REGEX REPLACE "^// compiler: " "" compiler "${compiler}")
    if(compiler AND NOT CMAKE_CXX_COMPILER_ID STREQUAL compiler)
      continue()
    endif()
    add_test(NAME compile_fail.${name}
      COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only ${includes} ${src})
    set_tests_properties(compile_fail.${name} PROPERTIES LABELS ${label}
      PASS_REGULAR_EXPRESSION "${expected}")
  endforeach()
endfunction()

# jme_no_platform_calls_test(<label> <layer>...): a test that no object file
# of the layers names a HAL_ function, except the engine's bridge to the
# platform (tq_platform_brume_*). Include folders cannot show this: MIDP
# headers include platform headers, so every layer above the runtime sees
# them.
function(jme_no_platform_calls_test label)
  set(objects)
  foreach(layer ${ARGN})
    if(TARGET ${layer})
      list(APPEND objects $<TARGET_OBJECTS:${layer}>)
    endif()
  endforeach()
  if(NOT objects)
    return()
  endif()
  add_test(NAME layers.no_platform_calls
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} "-DOBJECTS=$<JOIN:${objects},|>"
      -P ${CMAKE_SOURCE_DIR}/tests/layers/NoPlatformCalls.cmake)
  set_tests_properties(layers.no_platform_calls PROPERTIES LABELS ${label})
endfunction()
