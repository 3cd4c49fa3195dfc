# What makes a build and its tests quick without changing what they build or check: a
# compiler cache, a fast linker, and a test run on every core.
#
# The compiler cache (ccache, when installed; INKSTRA_CCACHE=OFF or CCACHE_DISABLE=1 leave it
# out) is shared by every checkout on the machine: each build hands ccache its own source
# root as base_dir, so that the absolute paths of one checkout become the relative paths any
# other would give, and hashes no build folder; -ffile-prefix-map turns the source root in
# the objects' debug information into ".", so that an object made in one checkout is the
# same in another and the sanitizers' reports name files relative to the source root. A
# compiler launcher the cache variables already name (CMAKE_CXX_COMPILER_LAUNCHER) is kept.
#
# The linker (INKSTRA_LINKER): "auto" takes mold, then lld, when the compiler can link with
# it, and the compiler's default linker otherwise; "mold", "lld" or "default" choose one.

option(INKSTRA_CCACHE "Compile through ccache when it is installed" ON)
set(INKSTRA_LINKER "auto" CACHE STRING "Linker: auto (mold, then lld, then the default), mold, lld or default")
set_property(CACHE INKSTRA_LINKER PROPERTY STRINGS auto mold lld default)
# Room for the objects of the sanitizer and the release builds together, and for several
# versions of them (the sanitizer build's 2,900 objects take 0.7 GB in the cache).
set(INKSTRA_CCACHE_SIZE "5G" CACHE STRING "Smallest size of the compiler cache the build asks for")

# The objects never carry the checkout's own path: its source root reads as ".".
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.)

# ccache's size in bytes from a size as it writes it ("25G", "5.0 GB", "500M"); 0 when unread.
function(inkstra_size_bytes text var)
  set(bytes 0)
  if(text MATCHES "^([0-9]+)(\\.[0-9]+)? *([kKMGT]?)i?B?$")
    set(bytes ${CMAKE_MATCH_1})
    set(unit ${CMAKE_MATCH_3})
    if(unit MATCHES "^[kK]$")
      math(EXPR bytes "${bytes} * 1000")
    elseif(unit STREQUAL "M")
      math(EXPR bytes "${bytes} * 1000000")
    elseif(unit STREQUAL "G")
      math(EXPR bytes "${bytes} * 1000000000")
    elseif(unit STREQUAL "T")
      math(EXPR bytes "${bytes} * 1000000000000")
    endif()
  endif()
  set(${var} ${bytes} PARENT_SCOPE)
endfunction()

if(INKSTRA_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER AND NOT CMAKE_C_COMPILER_LAUNCHER)
  find_program(INKSTRA_CCACHE_PROGRAM ccache)
  if(INKSTRA_CCACHE_PROGRAM)
    set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1)
    # A cache set smaller than both builds need is asked for more; a larger one is kept.
    execute_process(COMMAND ${INKSTRA_CCACHE_PROGRAM} --get-config max_size
                    OUTPUT_VARIABLE configured OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    inkstra_size_bytes("${configured}" have)
    inkstra_size_bytes("${INKSTRA_CCACHE_SIZE}" want)
    if(have LESS want AND NOT DEFINED ENV{CCACHE_MAXSIZE})
      list(APPEND launcher CCACHE_MAXSIZE=${INKSTRA_CCACHE_SIZE})
    endif()
    list(APPEND launcher ${INKSTRA_CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
    message(STATUS "Compiler cache: ${INKSTRA_CCACHE_PROGRAM} (base_dir ${CMAKE_SOURCE_DIR})")
  else()
    message(STATUS "Compiler cache: none (ccache is not installed)")
  endif()
endif()

include(CheckLinkerFlag)
set(INKSTRA_LINK_WITH "")
if(INKSTRA_LINKER STREQUAL "auto")
  set(candidates mold lld)
elseif(INKSTRA_LINKER STREQUAL "default")
  set(candidates "")
else()
  set(candidates ${INKSTRA_LINKER})
endif()
foreach(linker ${candidates})
  string(TOUPPER ${linker} upper)
  check_linker_flag(CXX -fuse-ld=${linker} INKSTRA_LINKS_WITH_${upper})
  if(INKSTRA_LINKS_WITH_${upper})
    set(INKSTRA_LINK_WITH ${linker})
    break()
  endif()
endforeach()
if(INKSTRA_LINK_WITH)
  add_link_options(-fuse-ld=${INKSTRA_LINK_WITH})
  message(STATUS "Linker: ${INKSTRA_LINK_WITH}")
elseif(NOT INKSTRA_LINKER MATCHES "^(auto|default)$")
  message(FATAL_ERROR "INKSTRA_LINKER=${INKSTRA_LINKER}, but the compiler cannot link with it")
else()
  message(STATUS "Linker: the compiler's default")
endif()

# The test presets run every test on one of the machine's cores (ctest's resource
# allocation: each test takes one slot of "cpus", and the build folder's
# ctest-resources.json holds as many slots as the machine has cores), however many jobs
# they name. ctest without a preset runs as its -j says.
# (nproc counts the cores this process may use, so a configure under taskset sees its share.)
execute_process(COMMAND nproc OUTPUT_VARIABLE INKSTRA_CORES OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET)
if(NOT INKSTRA_CORES MATCHES "^[1-9][0-9]*$")
  cmake_host_system_information(RESULT INKSTRA_CORES QUERY NUMBER_OF_LOGICAL_CORES)
endif()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/ctest-resources.json CONTENT
     "{\"version\": {\"major\": 1, \"minor\": 0},
 \"local\": [{\"cpus\": [{\"id\": \"0\", \"slots\": ${INKSTRA_CORES}}]}]}
" @ONLY)
set(INKSTRA_TEST_SLOT "cpus:1")
