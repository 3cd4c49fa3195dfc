# Which layer may link which: a table of cases run in script mode.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/Layers.cmake)

set(failures)
# lower, upper, whether upper may link lower
foreach(case
    "0;1;TRUE" "1;2;TRUE" "2;1;FALSE" "3;3;FALSE" "8.1;8.2;TRUE" "8.2;8.1;FALSE"
    "8.5;9.1;TRUE" "9.5;10.0;TRUE" "10.0;10.1;TRUE" "10.1;10.0;FALSE" "9.5;10.1;TRUE" "10.9;10.9;FALSE" "10.5;10.9;TRUE"
    "10.9;11;TRUE" "11;10.9;FALSE"
    "0;apart;TRUE" "1;apart;FALSE" "apart;1;FALSE" "apart;9.5;FALSE" "apart;10.0;TRUE" "apart;10.1;TRUE"
    "apart;10.9;TRUE" "apart;apart;FALSE")
  list(GET case 0 lower)
  list(GET case 1 upper)
  list(GET case 2 expected)
  inkstra_layer_below(${lower} ${upper} ok)
  if(NOT ok STREQUAL expected)
    list(APPEND failures "layer ${upper} linking layer ${lower}: ${ok}, expected ${expected}")
  endif()
endforeach()

foreach(case "foundation;1" "stream;5" "nativefile;7" "ui/printing;10.9" "ui/showmedia;10.9" "program;11"
             "printing/ui;" "dialoglib;apart" "framework;10.0" "nosuchfolder;")
  list(GET case 0 folder)
  list(LENGTH case n)
  set(expected "")
  if(n GREATER 1)
    list(GET case 1 expected)
  endif()
  inkstra_layer_of(${folder} layer)
  if(NOT layer STREQUAL expected)
    list(APPEND failures "layer of ${folder}: \"${layer}\", expected \"${expected}\"")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
