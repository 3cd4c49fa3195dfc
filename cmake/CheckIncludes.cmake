# Fails when a file reaches a library folder that its target does not link: by an
# include of one of its headers, by opening its namespace (a forward declaration
# is one) or by a name qualified with it. Run by the build before each library,
# test program and tool that compiles library sources compiles
# (inkstra_scan_includes() in Layers.cmake):
#   cmake -DNAME=target -DFILES=listfile -DALLOWED=folder,... -DTABLE=folder=layer,...
#         [-DNAMESPACES=folder=namespace,...] [-DSHARED=header,...] [-DROOT=dir]
#         [-DSTAMP=file] -P CheckIncludes.cmake
# An include names a folder by its first component ("geometry/bounds.h"), or by
# its first two where the table has them ("ui/printing/printstatus.h"); "win/" headers
# are the platform's. Includes of anything else (the standard library, outside
# packages, a file beside the source) pass,
# and so do the SHARED headers: those of sources of another library's folder
# that the target compiles itself (inkstra_share_sources() in Layers.cmake).
#
# A folder's namespace is its name, or the one NAMESPACES gives it; folders of
# two components have none of their own. A file may open the namespace of a
# folder its target links and that of the folder it lives in (ROOT is the
# directory the paths of the table start from); it may name what those hold,
# and what the folders of the SHARED headers hold. Comments and string and
# character literals are not read (raw strings only without a delimiter).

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

# The namespace of each folder (ns_of_FOLDER) and the folder of each namespace
# (folder_of_NAMESPACE).
set(namespaces)
foreach(folder ${folders})
  if(NOT folder MATCHES "/")
    set(ns_of_${folder} ${folder})
  endif()
endforeach()
if(DEFINED NAMESPACES)
  string(REPLACE "," ";" renamed "${NAMESPACES}")
  foreach(entry ${renamed})
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 folder)
    list(GET pair 1 ns)
    set(ns_of_${folder} ${ns})
  endforeach()
endif()
foreach(folder ${folders})
  if(DEFINED ns_of_${folder})
    set(folder_of_${ns_of_${folder}} ${folder})
    list(APPEND namespaces ${ns_of_${folder}})
  endif()
endforeach()

# The table folder a path from ROOT or an include path lies in; empty for none.
function(folder_of_path path out)
  set(folder "")
  if(path MATCHES "^win/")
    set(folder platform)
  elseif(path MATCHES "^([a-z0-9_]+)/([a-z0-9_]+)/")
    set(first ${CMAKE_MATCH_1})
    set(two ${CMAKE_MATCH_1}/${CMAKE_MATCH_2})
    if(two IN_LIST folders)
      set(folder ${two})
    elseif(first IN_LIST folders)
      set(folder ${first})
    endif()
  elseif(path MATCHES "^([a-z0-9_]+)/")
    if(CMAKE_MATCH_1 IN_LIST folders)
      set(folder ${CMAKE_MATCH_1})
    endif()
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# The namespaces every file may open, and those it may name besides.
set(allowedNamespaces)
foreach(folder ${allowed})
  if(DEFINED ns_of_${folder})
    list(APPEND allowedNamespaces ${ns_of_${folder}})
  endif()
endforeach()
set(sharedNamespaces)
foreach(header ${shared})
  folder_of_path(${header} folder)
  if(DEFINED ns_of_${folder})
    list(APPEND sharedNamespaces ${ns_of_${folder}})
  endif()
endforeach()

# Comments, string literals (raw ones without a delimiter too) and character
# literals, which the namespace scan skips.
set(skipped "//[^\n]*|/\\*([^*]|\\*+[^*/])*\\*+/|R\"\\(([^)]|\\)+[^)\"])*\\)+\"|\"([^\"\\\\\n]|\\\\.)*\"|'([^'\\\\\n]|\\\\.)'")

file(STRINGS ${FILES} files)
set(errors)
foreach(file ${files})
  if(NOT EXISTS ${file})
    continue()
  endif()
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*" "\\1" path "${line}")
    if(path IN_LIST shared)
      continue()
    endif()
    folder_of_path(${path} folder)
    if(NOT folder STREQUAL "" AND NOT folder IN_LIST allowed)
      list(APPEND errors "${file}: includes \"${path}\", but ${NAME} does not link ${folder}/")
    endif()
  endforeach()

  # The namespaces this file may not open, and those it may not name.
  set(own "")
  if(DEFINED ROOT)
    file(RELATIVE_PATH relative ${ROOT} ${file})
    folder_of_path(${relative} ownFolder)
    if(DEFINED ns_of_${ownFolder})
      set(own ${ns_of_${ownFolder}})
    endif()
  endif()
  set(closed)
  set(unnamed)
  foreach(ns ${namespaces})
    if(NOT ns IN_LIST allowedNamespaces AND NOT ns STREQUAL own)
      list(APPEND closed ${ns})
      if(NOT ns IN_LIST sharedNamespaces)
        list(APPEND unnamed ${ns})
      endif()
    endif()
  endforeach()
  if(NOT closed)
    continue()
  endif()
  file(READ ${file} content)
  string(REGEX REPLACE "${skipped}" " " code "${content}")
  # Semicolons and brackets would split or join the matches below as lists.
  string(REGEX REPLACE "[][;]" " " code "${code}")
  list(JOIN closed "|" alternatives)
  string(REGEX MATCHALL "(^|[^A-Za-z0-9_])namespace[ \t\r\n]+(${alternatives})([^A-Za-z0-9_]|$)"
         opened "${code}")
  set(reported)
  foreach(hit ${opened})
    string(REGEX MATCH "namespace[ \t\r\n]+([A-Za-z0-9_]+)" found "${hit}")
    set(ns ${CMAKE_MATCH_1})
    if(NOT ns IN_LIST reported)
      list(APPEND reported ${ns})
      list(APPEND errors
           "${file}: opens namespace ${ns}, but ${NAME} does not link ${folder_of_${ns}}/")
    endif()
  endforeach()
  if(unnamed)
    list(JOIN unnamed "|" alternatives)
    string(REGEX MATCHALL "(^|[^A-Za-z0-9_:]|[^A-Za-z0-9_]::)(${alternatives})::" named "${code}")
    set(reportedNames)
    foreach(hit ${named})
      string(REGEX MATCH "([A-Za-z0-9_]+)::$" found "${hit}")
      set(ns ${CMAKE_MATCH_1})
      if(NOT ns IN_LIST reported AND NOT ns IN_LIST reportedNames)
        list(APPEND reportedNames ${ns})
        list(APPEND errors "${file}: names ${ns}::, but ${NAME} does not link ${folder_of_${ns}}/")
      endif()
    endforeach()
  endif()
endforeach()

if(errors)
  # One line per include or namespace, unwrapped, so that editors and tests can read it.
  foreach(error ${errors})
    message(NOTICE "${error}")
  endforeach()
  message(FATAL_ERROR "A library includes, declares and names only what lies in its own folder "
                      "and in the folders of the lower layers it links (ARCHITECTURE.md).")
endif()
if(DEFINED STAMP)
  file(TOUCH ${STAMP})
endif()
