# The fuzz build and the replay of its findings.
#
# With INKSTRA_FUZZ (clang only) every library is instrumented for libFuzzer
# (-fsanitize=fuzzer-no-link) under AddressSanitizer and UndefinedBehaviorSanitizer,
# and each FOLDER/fuzz/NAME.cpp becomes an executable fuzz_PREFIX_NAME in bin/.
# Without it, the test build makes one program per folder, fuzz_FOLDER_replay (the
# folder's path with '_' for '/', as fuzz_platform_gdi_replay or fuzz_ole_replay): a
# GoogleTest program that feeds each target's own seeds and every file under
# tests/data/fuzz/PREFIX_NAME/ to that target's entry function, so that an input
# which once found a fault keeps being tried by CI. (One program per folder, not per
# target: each links its folder's libraries whole, and a hundred of them were most of
# the test build's size and link time.) buildtools/fuzz/README.md says how to write a
# target.

if(INKSTRA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "INKSTRA_FUZZ needs clang (use the fuzz preset)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
  add_compile_definitions(INKSTRA_SANITIZE=1 INKSTRA_FUZZ=1)
endif()

# The sanitizer runtimes of clang live in the executable, so shared objects of
# the fuzz build keep undefined references to them; elsewhere every shared
# object must resolve all of its symbols.
if(INKSTRA_FUZZ)
  set(INKSTRA_NO_UNDEFINED "")
else()
  set(INKSTRA_NO_UNDEFINED -Wl,--no-undefined)
endif()

set(INKSTRA_FUZZ_KIT_DIR ${CMAKE_SOURCE_DIR}/buildtools/fuzz)

# Every fuzz program is a module of its own, as the class library asks the module it is
# linked into for its resources: one that its folder gave no resource script gets an empty one.
function(inkstra_fuzz_default_module exe)
  get_target_property(sources ${exe} SOURCES)
  foreach(source ${sources})
    if(source MATCHES "_resources\\.cpp$")
      return()
    endif()
  endforeach()
  inkstra_add_resources(${exe} FUZZ ${INKSTRA_FUZZ_KIT_DIR}/fuzzmodule.rc)
endfunction()

# inkstra_add_fuzzers(PREFIX [DIR dir] LIBS...): one target for each
# DIR/fuzz/*.cpp (DIR defaults to the current folder), named PREFIX_FILE and
# linked with LIBS. Its findings live in tests/data/fuzz/PREFIX_FILE/. In the test
# build the folder's targets share the replay program fuzz_FOLDER_replay: each
# target's entry and seed functions are renamed after it there, and a generated
# table lists them for the replay's main.
function(inkstra_add_fuzzers prefix)
  cmake_parse_arguments(ARG "" "DIR" "" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${ARG_DIR}/fuzz/*.cpp)
  if(NOT srcs)
    return()
  endif()
  if(INKSTRA_FUZZ)
    set(exes)
    foreach(src ${srcs})
      get_filename_component(base ${src} NAME_WE)
      set(exe fuzz_${prefix}_${base})
      add_executable(${exe} ${src})
      target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
      set_property(GLOBAL PROPERTY INKSTRA_FUZZ_PROGRAM_${prefix}_${base} ${exe})
      list(APPEND exes ${exe})
    endforeach()
  elseif(INKSTRA_BUILD_TESTS)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${ARG_DIR})
    string(REPLACE "/" "_" folder "${folder}")
    set(exe fuzz_${folder}_replay)
    set(table ${CMAKE_BINARY_DIR}/fuzz_tables/${exe}.cpp)
    set(declarations "")
    set(entries "")
    foreach(src ${srcs})
      get_filename_component(base ${src} NAME_WE)
      set(name ${prefix}_${base})
      set_property(GLOBAL PROPERTY INKSTRA_FUZZ_PROGRAM_${name} ${exe})
      set_source_files_properties(${src} PROPERTIES COMPILE_DEFINITIONS
        "LLVMFuzzerTestOneInput=FuzzEntry_${base};FuzzSeeds=FuzzSeeds_${base}")
      string(APPEND declarations
        "extern \"C\" int FuzzEntry_${base}(const uint8_t* data, size_t size);\n"
        "__attribute__((weak)) void FuzzSeeds_${base}(fuzzkit::Seeds& seeds);\n")
      string(APPEND entries
        "    {\"${name}\", INKSTRA_TEST_DATA + \"/fuzz/${name}\", FuzzEntry_${base}, FuzzSeeds_${base}},\n")
    endforeach()
    file(CONFIGURE OUTPUT ${table} CONTENT
"// The fuzz targets of ${exe} (made by inkstra_add_fuzzers).
#include \"buildpaths/testpaths.h\"
#include \"buildtools/fuzz/replaytable.h\"

${declarations}
const std::vector<fuzzkit::ReplayTarget>& fuzzkit::ReplayTargets() {
  static const std::vector<ReplayTarget> targets = {
${entries}  };
  return targets;
}
" @ONLY)
    add_executable(${exe} ${srcs} ${table} ${INKSTRA_FUZZ_KIT_DIR}/replay_main.cpp)
    target_link_libraries(${exe} PRIVATE GTest::gtest)
    inkstra_gtest_discover(${exe} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
      PROPERTIES ENVIRONMENT "INKSTRA_TEST=1" LABELS each)
    # Each target's inputs run whole and shuffled in a process of their own, as they do
    # in the fuzz build: targets may each set up a library once per process.
    foreach(src ${srcs})
      get_filename_component(base ${src} NAME_WE)
      set(name fuzz_${prefix}_${base})
      inkstra_add_whole_run(${name} ${exe} --gtest_filter=${name}.*)
    endforeach()
    set(exes ${exe})
  else()
    return()
  endif()
  foreach(exe ${exes})
    target_link_libraries(${exe} PRIVATE ${ARG_UNPARSED_ARGUMENTS} fuzzkit)
    # Once the folder has given the program resources of its own, or not.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL inkstra_fuzz_default_module [[${exe}]])")
    target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR})
    inkstra_use_test_paths(${exe})
  endforeach()
endfunction()

# inkstra_fuzz_programs(PREFIX NAME VAR): VAR becomes the program that holds the fuzz
# target PREFIX_NAME: fuzz_PREFIX_NAME in the fuzz build, its folder's replay program in
# the test build (empty when neither is built).
function(inkstra_fuzz_programs prefix name var)
  get_property(program GLOBAL PROPERTY INKSTRA_FUZZ_PROGRAM_${prefix}_${name})
  set(${var} ${program} PARENT_SCOPE)
endfunction()
