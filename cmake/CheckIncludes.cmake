# Fails when a file includes a header of a library folder that its library does
# not link. Run by the build before each library and test program compiles
# (inkstra_scan_includes() in Layers.cmake):
#   cmake -DNAME=target -DFILES=listfile -DALLOWED=folder,... -DTABLE=folder=layer,...
#         [-DSHARED=header,...] [-DSTAMP=file] -P CheckIncludes.cmake
# An include names a folder by its first component ("geometry/bounds.h"), or by
# its first two where the table has them ("text/ui/editor.h"); "win/" headers are the platform's. Includes of anything
# else (the standard library, outside packages, a file beside the source) pass,
# and so do the SHARED headers: those of sources of another library's folder
# that the target compiles itself (inkstra_share_sources() in Layers.cmake).

cmake_minimum_required(VERSION 3.25)

foreach(var NAME FILES ALLOWED TABLE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckIncludes.cmake needs -D${var}=...")
  endif()
endforeach()

string(REPLACE "," ";" table "${TABLE}")
string(REPLACE "," ";" allowed "${ALLOWED}")
set(shared)
if(DEFINED SHARED)
  string(REPLACE "," ";" shared "${SHARED}")
endif()
set(folders)
foreach(entry ${table})
  string(REGEX REPLACE "=.*" "" key "${entry}")
  list(APPEND folders ${key})
endforeach()

file(STRINGS ${FILES} files)
set(errors)
foreach(file ${files})
  if(NOT EXISTS ${file})
    continue()
  endif()
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*" "\\1" path "${line}")
    set(folder "")
    if(path IN_LIST shared)
      continue()
    endif()
    if(path MATCHES "^win/")
      set(folder platform)
    elseif(path MATCHES "^([a-z0-9_]+)/([a-z0-9_]+)/")
      set(first ${CMAKE_MATCH_1})
      set(two ${CMAKE_MATCH_1}/${CMAKE_MATCH_2})
      if(two IN_LIST folders OR (CMAKE_MATCH_2 STREQUAL "ui" AND first IN_LIST folders))
        set(folder ${two})
      elseif(first IN_LIST folders)
        set(folder ${first})
      endif()
    elseif(path MATCHES "^([a-z0-9_]+)/")
      if(CMAKE_MATCH_1 IN_LIST folders)
        set(folder ${CMAKE_MATCH_1})
      endif()
    endif()
    if(NOT folder STREQUAL "" AND NOT folder IN_LIST allowed)
      list(APPEND errors "${file}: includes \"${path}\", but ${NAME} does not link ${folder}/")
    endif()
  endforeach()
endforeach()

if(errors)
  # One line per include, unwrapped, so that editors and tests can read it.
  foreach(error ${errors})
    message(NOTICE "${error}")
  endforeach()
  message(FATAL_ERROR "A library includes only its own folder and the folders of the lower "
                      "layers it links (ARCHITECTURE.md).")
endif()
if(DEFINED STAMP)
  file(TOUCH ${STAMP})
endif()
