# The fuzz build and the replay of its findings.
#
# With INKSTRA_FUZZ (clang only) every library is instrumented for libFuzzer
# (-fsanitize=fuzzer-no-link) under AddressSanitizer and UndefinedBehaviorSanitizer,
# and each FOLDER/fuzz/NAME.cpp becomes an executable fuzz_PREFIX_NAME in bin/.
# Without it, the test build makes fuzz_PREFIX_NAME_replay instead: a GoogleTest
# program that feeds the target's own seeds and every file under
# tests/data/fuzz/PREFIX_NAME/ to the same entry function, so that an input
# which once found a fault keeps being tried by CI. buildtools/fuzz/README.md
# says how to write a target.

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
# linked with LIBS. Its findings live in tests/data/fuzz/PREFIX_FILE/.
function(inkstra_add_fuzzers prefix)
  cmake_parse_arguments(ARG "" "DIR" "" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${ARG_DIR}/fuzz/*.cpp)
  foreach(src ${srcs})
    get_filename_component(base ${src} NAME_WE)
    set(name ${prefix}_${base})
    set(findings ${CMAKE_SOURCE_DIR}/tests/data/fuzz/${name})
    if(INKSTRA_FUZZ)
      set(exe fuzz_${name})
      add_executable(${exe} ${src})
      target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
    elseif(INKSTRA_BUILD_TESTS)
      set(exe fuzz_${name}_replay)
      add_executable(${exe} ${src} ${INKSTRA_FUZZ_KIT_DIR}/replay_main.cpp)
      target_link_libraries(${exe} PRIVATE GTest::gtest)
      target_compile_definitions(${exe} PRIVATE INKSTRA_FUZZ_NAME="${name}"
                                                INKSTRA_FUZZ_FINDINGS="${findings}")
      inkstra_discover_tests(${exe} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
        PROPERTIES ENVIRONMENT "INKSTRA_TEST=1")
    else()
      continue()
    endif()
    target_link_libraries(${exe} PRIVATE ${ARG_UNPARSED_ARGUMENTS} fuzzkit)
    # Once the folder has given the program resources of its own, or not.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL inkstra_fuzz_default_module [[${exe}]])")
    target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_definitions(${exe} PRIVATE INKSTRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endforeach()
endfunction()
