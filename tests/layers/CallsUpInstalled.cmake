# Who installs the tables of calls up: the program's start (program/programcalls.cpp) is the
# only caller of every Set...Upcalls in the product, beside app/programcalls.cpp, which sets
# the tables whole for it and for the program object's end, and two starts that are not the
# editor's: the rendering library's own (its typing timer) and the text engine's line breaker,
# which gives the engine it is linked into its tables. Tests and fuzz targets install tables as
# they need. Lists every other caller.
#   cmake -DROOT=repo -P CallsUpInstalled.cmake
cmake_minimum_required(VERSION 3.25)

set(allowed
    program/programcalls.cpp
    app/programcalls.cpp
    renderlib/renderlibapp.cpp
    textengine/linebreak.cpp)

file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/*.cpp ${ROOT}/*.h)
list(FILTER sources EXCLUDE REGEX "^(build|tests|buildtools|bench)/")
list(FILTER sources EXCLUDE REGEX "(^|/)(tests|fuzz|testkit)/")
list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
set(callers)
foreach(source ${sources})
  if(source IN_LIST allowed)
    continue()
  endif()
  file(STRINGS ${ROOT}/${source} lines REGEX "Set[A-Za-z]*Upcalls[ ]*\\(|CScoped[A-Za-z]*Upcalls[ ]+[a-z]")
  foreach(line ${lines})
    # The table's own Set... (its declaration and definition) is no caller.
    if(line MATCHES "^[A-Za-z:]*Upcalls Set[A-Za-z]*Upcalls\\(const ")
      continue()
    endif()
    string(STRIP "${line}" line)
    list(APPEND callers "${source}: ${line}")
  endforeach()
endforeach()

if(callers)
  list(JOIN callers "\n  " text)
  message(FATAL_ERROR "Tables of calls up installed outside the program's start "
                      "(program/programcalls.cpp):\n  ${text}")
endif()
