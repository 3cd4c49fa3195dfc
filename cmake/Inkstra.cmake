# Build conventions shared by every module: warnings as errors, no contraction of
# floating-point expressions (results must not depend on the compiler's choice of
# fused multiply-add), and the sanitizers of the CI build.

add_compile_options(-Wall -Wextra -Werror -ffp-contract=off -fno-strict-aliasing)
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-missing-field-initializers>)
# GCC 12 reports impossible overlaps in std::string concatenation at -O2 and
# above (a known false positive of its restrict analysis).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
  # Its -O3 inliner likewise reports writes "into a region of size 0" for
  # std::vector and std::copy into freshly grown storage; the sanitizer build
  # checks the real bounds.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-stringop-overflow>)
  # And, at -O3 only: "offset N is out of the bounds [0, N]" and "reading from a region
  # of size 0" for std::copy of a whole array, "output may be truncated" for strncpy of a
  # field that keeps its last byte as the terminator, and "may be used uninitialized"
  # for a member's address that a dialog hands to its base class's constructor (the
  # address, not the value).
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-array-bounds>
                      $<$<COMPILE_LANGUAGE:CXX>:-Wno-stringop-overread>
                      $<$<COMPILE_LANGUAGE:CXX>:-Wno-stringop-truncation>
                      $<$<COMPILE_LANGUAGE:CXX>:-Wno-maybe-uninitialized>)
endif()

# 'undefined' leaves out float-cast-overflow: a NaN or out-of-range float converted to an
# integer is undefined behaviour all the same, so it is checked too.
if(INKSTRA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
  add_compile_definitions(INKSTRA_SANITIZE=1)
  # The product's code runs optimised a little (-O1, frame pointers and debug information
  # kept, so that reports still name the right lines): its tests then run in less than half
  # the time. The tests' own code, which compiles more slowly at -O1 than it runs at -O0,
  # stays at -O0 (inkstra_unoptimised()).
  add_compile_options(-O1)
  # Reports need the line tables only (functions, files, lines and inlined frames, all that
  # a sanitizer's stack names); the rest of the debug information (local variables and
  # types, for a debugger) costs half a minute of a cold build on 15 cores.
  # INKSTRA_DEBUG_INFO=full keeps it.
  set(INKSTRA_DEBUG_INFO lines CACHE STRING
      "Debug information of the sanitizer build: lines (what reports use) or full (for a debugger)")
  set_property(CACHE INKSTRA_DEBUG_INFO PROPERTY STRINGS lines full)
  if(INKSTRA_DEBUG_INFO STREQUAL "lines")
    add_compile_options(-g1)
  endif()
endif()

# inkstra_unoptimised(TARGET): the sanitizer build compiles TARGET's own code at -O0.
function(inkstra_unoptimised target)
  if(INKSTRA_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/BuildSpeed.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/InkstraFuzz.cmake)

# inkstra_add_library(NAME [DIR dir]): one static library per folder, from every
# .cpp directly in the folder. The folder must have a layer in Layers.cmake.
function(inkstra_add_library name)
  cmake_parse_arguments(ARG "" "DIR" "" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${ARG_DIR}/*.h)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC platform)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${ARG_DIR})
  inkstra_register_layered(${name} ${folder})
  set_target_properties(${name} PROPERTIES INKSTRA_SCAN_FILES "${srcs};${headers}")
  inkstra_register_headers(${name} ${headers})
endfunction()

# inkstra_register_headers(TARGET HEADERS...): headers of the product that must compile on
# their own with what TARGET is built with (inkstra_check_headers() checks them).
function(inkstra_register_headers target)
  set_property(GLOBAL APPEND PROPERTY INKSTRA_HEADER_TARGETS ${target})
  set_property(TARGET ${target} APPEND PROPERTY INKSTRA_HEADERS ${ARGN})
endfunction()

# inkstra_check_headers(): for every registered header a generated unit that includes it
# alone (twice, so that a missing #pragma once shows too), compiled by the default build in
# an object library per target (headers_alone_TARGET). A header that leans on what its
# includers included before it, or that destroys a class it only names, fails the build.
# One more unit per target includes all its headers together
# (headers_together/TARGET.cpp): two headers of one library that each compile alone but
# define the same name differently in one namespace fail too, as the library would break
# the one-definition rule. (One unit of all catches what a unit per pair would, at the cost
# of one unit instead of their square.)
function(inkstra_check_headers)
  get_property(targets GLOBAL PROPERTY INKSTRA_HEADER_TARGETS)
  list(REMOVE_DUPLICATES targets)
  foreach(target ${targets})
    get_target_property(headers ${target} INKSTRA_HEADERS)
    list(SORT headers)
    set(units)
    set(together "")
    foreach(header ${headers})
      file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${header})
      set(unit ${CMAKE_BINARY_DIR}/headers_alone/${path}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${path}\"\n#include \"${path}\"\n" @ONLY)
      list(APPEND units ${unit})
      string(APPEND together "#include \"${path}\"\n")
    endforeach()
    list(LENGTH headers count)
    if(count GREATER 1)
      set(unit ${CMAKE_BINARY_DIR}/headers_together/${target}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "${together}" @ONLY)
      list(APPEND units ${unit})
    endif()
    if(units)
      add_library(headers_alone_${target} OBJECT ${units})
      inkstra_unoptimised(headers_alone_${target})
      target_link_libraries(headers_alone_${target} PRIVATE ${target})
      target_include_directories(headers_alone_${target} PRIVATE ${CMAKE_SOURCE_DIR})
    endif()
  endforeach()
endfunction()

# inkstra_optimised(TARGET): the sanitizer build compiles TARGET's own code at -O1 as it does
# the product's, undoing inkstra_unoptimised() (for a test program whose own loops do most of
# its work). A target's -O1 of its own would not do: the build drops an option that the
# global options already hold, and the -O0 would win.
function(inkstra_optimised target)
  get_target_property(options ${target} COMPILE_OPTIONS)
  if(options)
    list(REMOVE_ITEM options -O0)
    set_property(TARGET ${target} PROPERTY COMPILE_OPTIONS ${options})
  endif()
endfunction()

# inkstra_gtest_discover(TARGET ARGS...): gtest_discover_tests with ARGS (which end with
# its PROPERTIES, when they have any), each test taking one of the cores the test presets
# share out; the program's own code is compiled as tests are (inkstra_unoptimised()).
function(inkstra_gtest_discover target)
  set(args ${ARGN})
  if(NOT "PROPERTIES" IN_LIST args)
    list(APPEND args PROPERTIES)
  endif()
  gtest_discover_tests(${target} ${args} RESOURCE_GROUPS ${INKSTRA_TEST_SLOT})
  inkstra_unoptimised(${target})
endfunction()

# How many shards the whole, shuffled run of a program is cut into (one when the program is
# not listed): as many as keep each shard near half a minute in the sanitizer build, so
# that no entry bounds the suite however many cores run it.
set(INKSTRA_WHOLE_SHARDS
    app_tests=20 tools_tests=35 spelling_oracle_tests=8 spelling_wordlist_tests=10
    printing_ui_tests=3 catalog_ui_tests=2 showmedia_ui_tests=2 graphics_tests=2
    printing_tests=2 translate_tests=2)

# inkstra_add_whole_run(NAME COMMAND...): the entry NAME.Whole that runs COMMAND (a GoogleTest
# program and its arguments) once, all its tests in a random order, so that a test that
# passes alone but leans on what the tests before it left, or breaks those after it, fails
# too. The order's seed is printed at the top of its output (--gtest_random_seed=N repeats
# it). A program listed in INKSTRA_WHOLE_SHARDS runs as NAME.Whole.0 ... NAME.Whole.K-1
# instead, each shard in a process of its own and shuffled (GTEST_TOTAL_SHARDS,
# GTEST_SHARD_INDEX): every test runs in exactly one of them.
function(inkstra_add_whole_run name)
  set(shards 1)
  foreach(entry ${INKSTRA_WHOLE_SHARDS})
    if(entry MATCHES "^${name}=([0-9]+)$")
      set(shards ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(shards EQUAL 1)
    add_test(NAME ${name}.Whole COMMAND ${ARGN} --gtest_shuffle)
    set_tests_properties(${name}.Whole PROPERTIES ENVIRONMENT "INKSTRA_TEST=1")
    set(entries ${name}.Whole)
  else()
    set(entries)
    math(EXPR last "${shards} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${name}.Whole.${shard} COMMAND ${ARGN} --gtest_shuffle)
      set_tests_properties(${name}.Whole.${shard} PROPERTIES ENVIRONMENT
        "INKSTRA_TEST=1;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
      list(APPEND entries ${name}.Whole.${shard})
    endforeach()
  endif()
  # Started early and given the time: a shard takes as long as its tests together.
  set_tests_properties(${entries} PROPERTIES LABELS whole TIMEOUT 1800 COST 1000
                                             RESOURCE_GROUPS ${INKSTRA_TEST_SLOT})
endfunction()

# inkstra_discover_tests(TARGET ARGS...): ctest's entry per test of a GoogleTest program
# (gtest_discover_tests with ARGS) and its whole, shuffled run (inkstra_add_whole_run).
# The entries per test carry the label "each": a test preset runs each test once, in its
# program's whole run, and leaves them out; the presets NAME-each run them too (and
# "ctest --preset NAME-each -R TEST" one test alone).
function(inkstra_discover_tests target)
  set(args ${ARGN})
  if(NOT "PROPERTIES" IN_LIST args)
    list(APPEND args PROPERTIES)
  endif()
  inkstra_gtest_discover(${target} ${args} LABELS each)
  inkstra_add_whole_run(${target} ${target})
endfunction()

# Where the test programs find the sources, their data and the build's own programs: a
# header of the build folder (buildpaths/testpaths.h, written by inkstra_write_test_paths())
# rather than definitions on the command line, and the paths themselves in a unit beside it
# (buildpaths/testpaths.cpp) that every program using them compiles. The header is the same
# in every checkout: the units that include it, the command lines and with them the cached
# objects of two checkouts are the same, and only the one small unit of paths differs.
set(INKSTRA_TEST_PATHS_DIR ${CMAKE_BINARY_DIR}/generated)
function(inkstra_use_test_paths target)
  target_include_directories(${target} PRIVATE ${INKSTRA_TEST_PATHS_DIR})
  target_sources(${target} PRIVATE ${INKSTRA_TEST_PATHS_DIR}/buildpaths/testpaths.cpp)
endfunction()

# inkstra_write_test_paths(): the header and its unit, once every program they name is
# defined. Each name stands for a std::string.
function(inkstra_write_test_paths)
  set(names SourceDir TestData DctDir Lists Rescomp)
  set(values "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/tests/data" "${CMAKE_BINARY_DIR}/bin"
             "${CMAKE_BINARY_DIR}/spelling" "$<TARGET_FILE:rescomp>")
  set(macros INKSTRA_SOURCE_DIR INKSTRA_TEST_DATA SPELLING_DCT_DIR SPELLING_LISTS INKSTRA_RESCOMP)
  if(TARGET ole_testserver)
    list(APPEND names OleTestServer)
    list(APPEND values "$<TARGET_FILE:ole_testserver>")
    list(APPEND macros INKSTRA_OLE_TEST_SERVER)
  endif()
  set(declarations "")
  set(definitions "")
  set(defines "")
  foreach(name value macro IN ZIP_LISTS names values macros)
    string(APPEND declarations "extern const char k${name}[];\n")
    string(APPEND definitions "const char k${name}[] = \"${value}\";\n")
    string(APPEND defines "#define ${macro} std::string(inkstra_test_paths::k${name})\n")
  endforeach()
  file(GENERATE OUTPUT ${INKSTRA_TEST_PATHS_DIR}/buildpaths/testpaths.h CONTENT
"// Written by the build: where the tests find what they read and run (this checkout's paths
// are in testpaths.cpp beside this header).
#pragma once

#include <string>

namespace inkstra_test_paths {
${declarations}}  // namespace inkstra_test_paths

${defines}")
  file(GENERATE OUTPUT ${INKSTRA_TEST_PATHS_DIR}/buildpaths/testpaths.cpp CONTENT
"// Written by the build: where this checkout's tests find what they read and run.
#include \"buildpaths/testpaths.h\"

namespace inkstra_test_paths {
${definitions}}  // namespace inkstra_test_paths
")
endfunction()

# inkstra_add_tests(NAME [JOURNEYS] LIBS...): one GoogleTest program from FOLDER/tests/*.cpp,
# run with the test kit's main (a fresh INKSTRA_HOME and the virtual clock). With JOURNEYS
# its suite Journeys (the real program on an X server of its own, worked as a user works it)
# runs only in entries of its own, Journeys.NAME, one per journey, labelled "journey" and
# with INKSTRA_JOURNEY=1 set (elsewhere, in the whole run too, a journey skips).
function(inkstra_add_tests name)
  if(NOT INKSTRA_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "JOURNEYS" "" "" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT srcs)
    return()
  endif()
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  add_executable(${name} ${srcs})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES INKSTRA_FOLDER ${folder}
                                           INKSTRA_SCAN_FILES "${srcs};${headers}")
  set_property(GLOBAL APPEND PROPERTY INKSTRA_SCANNED_TESTS ${name})
  inkstra_test_resources(${name} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_UNPARSED_ARGUMENTS} testkit_main GTest::gtest
                                        GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  inkstra_use_test_paths(${name})
  # Test names stay as written: a parameter's printed value (bytes, pointers)
  # never becomes part of a name.
  set(filter)
  if(ARG_JOURNEYS)
    set(filter TEST_FILTER "-Journeys.*")
  endif()
  inkstra_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES ${filter}
    PROPERTIES ENVIRONMENT "INKSTRA_TEST=1")
  if(ARG_JOURNEYS)
    inkstra_gtest_discover(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
      TEST_FILTER "Journeys.*"
      PROPERTIES LABELS journey ENVIRONMENT "INKSTRA_TEST=1"
                 ENVIRONMENT_MODIFICATION "INKSTRA_JOURNEY=set:1")
  endif()
endfunction()

# inkstra_shared_module(TARGET): a module that other code loads by file name. It
# exports only its extern "C" entries: the static libraries it carries stay its own.
function(inkstra_shared_module target)
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL -Wl,-Bsymbolic ${INKSTRA_NO_UNDEFINED})
endfunction()

# inkstra_add_resources(TARGET MODULE RCFILE): compile a module's resource script
# into the generated unit linked into the module: its resource table, its
# registration with the platform and its platform_ThisModule(). A script may
# #include headers beside it or by their path from the repository root.
function(inkstra_add_resources target module rcfile)
  get_filename_component(rcabs ${rcfile} ABSOLUTE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND rescomp --module ${module} --output ${out} --depfile ${out}.d
            -I ${CMAKE_SOURCE_DIR} ${rcabs}
    DEPENDS rescomp ${rcabs}
    DEPFILE ${out}.d
    COMMENT "Compiling resources of ${module}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

# inkstra_test_resources(TARGET DIR): a test program's own resources, from the one
# script in DIR/tests/resources/ when there is one; the module takes the
# script's name in upper case.
function(inkstra_test_resources target dir)
  file(GLOB scripts CONFIGURE_DEPENDS ${dir}/tests/resources/*.rc)
  list(LENGTH scripts count)
  if(count GREATER 1)
    message(FATAL_ERROR "${dir}/tests/resources holds more than one resource script")
  endif()
  if(count EQUAL 1)
    get_filename_component(name ${scripts} NAME_WE)
    string(TOUPPER ${name} module)
    inkstra_add_resources(${target} ${module} ${scripts})
  endif()
endfunction()

# inkstra_find_python(MODULE VAR): VAR becomes a python3 that can import MODULE (the
# system interpreter first, since others on the path may lack Debian's packages), or
# empty with a warning naming WHAT.
function(inkstra_find_python module var what)
  set(found "")
  foreach(candidate /usr/bin/python3 python3)
    find_program(python_candidate NAMES ${candidate} NO_CACHE)
    if(python_candidate)
      execute_process(COMMAND ${python_candidate} -c "import ${module}"
                      RESULT_VARIABLE missing OUTPUT_QUIET ERROR_QUIET)
      if(missing EQUAL 0)
        set(found ${python_candidate})
        break()
      endif()
    endif()
    unset(python_candidate)
  endforeach()
  if(NOT found)
    message(WARNING "No python3 with ${module}: ${what} will fail")
  endif()
  set(${var} "${found}" PARENT_SCOPE)
endfunction()
