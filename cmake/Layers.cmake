# The layers of the libraries, lowest first. A library links and includes only
# libraries of a lower layer; the build fails otherwise (inkstra_check_layers()
# at the end of the configure, and an include scan before each library compiles).
# Within rows 8, 9 and 10 the libraries are ordered as listed (8.1 below 8.2).
# "apart" is QUILMAR's library: it links the platform only, and only layer 10
# links it. The libraries of the top-level ui/ tree (ui/printing is the target
# printing_ui) stand side by side at 10.9: none links another.
#
# ARCHITECTURE.md at the repository root shows this table; a test compares them.
set(INKSTRA_LAYER_TABLE
  platform=0
  foundation=1
  geometry=2
  graphics=3
  imaging=4
  stream=5
  document=6
  nativefile=7
  textengine=8.1
  text=8.2
  spelling=8.3
  scene3d=8.4
  renderlib=8.5
  printing=9.1
  translate=9.2
  ole=9.3
  catalog=9.4
  showmedia=9.5
  framework=10.0
  chrome=10.1
  dialogs=10.2
  attrdialogs=10.3
  app=10.4
  tools=10.5
  ui/printing=10.9
  ui/spelling=10.9
  ui/ole=10.9
  ui/catalog=10.9
  ui/showmedia=10.9
  program=11
  dialoglib=apart)

# A library's namespace is its folder's name, but for these. A file that opens
# the namespace of a library its own does not link, or names what it holds,
# fails the build as an include of its headers would.
set(INKSTRA_LAYER_NAMESPACES dialoglib=quilmar)

set(INKSTRA_LAYERS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CheckIncludes.cmake)

# inkstra_layer_of(FOLDER OUTVAR): the layer of a library folder ("document",
# "ui/printing"), or empty when the table has none.
function(inkstra_layer_of folder out)
  set(layer "")
  foreach(entry ${INKSTRA_LAYER_TABLE})
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 key)
    list(GET pair 1 value)
    if(key STREQUAL folder)
      set(layer ${value})
    endif()
  endforeach()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# inkstra_layer_below(LOWER UPPER OUTVAR): whether a library of layer LOWER may be
# linked and included by one of layer UPPER.
function(inkstra_layer_below lower upper out)
  set(ok FALSE)
  if(lower STREQUAL "apart")
    if(NOT upper STREQUAL "apart" AND NOT upper VERSION_LESS 10)
      set(ok TRUE)
    endif()
  elseif(upper STREQUAL "apart")
    if(lower STREQUAL "0")
      set(ok TRUE)
    endif()
  elseif(lower VERSION_LESS upper)
    set(ok TRUE)
  endif()
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

# inkstra_register_layered(TARGET FOLDER): records a library of the table, with
# the folder its sources and headers live in.
function(inkstra_register_layered target folder)
  inkstra_layer_of(${folder} layer)
  if(layer STREQUAL "")
    message(FATAL_ERROR "Library ${target} (${folder}/) has no layer: add the folder to "
                        "INKSTRA_LAYER_TABLE in cmake/Layers.cmake and to ARCHITECTURE.md")
  endif()
  set_property(GLOBAL APPEND PROPERTY INKSTRA_LAYERED_TARGETS ${target})
  set_target_properties(${target} PROPERTIES INKSTRA_LAYER ${layer} INKSTRA_FOLDER ${folder})
endfunction()

# The layered libraries a target links, directly or through others.
function(inkstra_linked_closure target out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      set(current ${aliased})
    endif()
    get_target_property(type ${current} TYPE)
    set(deps)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND deps ${direct})
      endif()
    endif()
    get_target_property(iface ${current} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND deps ${iface})
    endif()
    foreach(dep ${deps})
      if(TARGET ${dep} AND NOT dep IN_LIST seen)
        list(APPEND seen ${dep})
        list(APPEND queue ${dep})
      endif()
    endforeach()
  endwhile()
  set(layered)
  foreach(dep ${seen})
    get_target_property(layer ${dep} INKSTRA_LAYER)
    if(NOT layer STREQUAL "layer-NOTFOUND")
      list(APPEND layered ${dep})
    endif()
  endforeach()
  set(${out} ${layered} PARENT_SCOPE)
endfunction()

# inkstra_share_sources(TARGET FILES...): compiles sources of another library's
# folder ("graphics/bevelframe.cpp", from the repository root) into TARGET as
# well, for a deliverable or a build tool that carries its own copy instead of
# linking the library; a header that stands alone ("foundation/byteorder.h") is
# shared the same way. TARGET may include the header beside each such source by
# its path; the sources join TARGET's include scan, so a shared source includes
# only what both may include. A TARGET that is no library of the table (a build
# tool) has its own sources scanned too.
function(inkstra_share_sources target)
  get_target_property(layer ${target} INKSTRA_LAYER)
  if(layer STREQUAL "layer-NOTFOUND")
    set_property(GLOBAL APPEND PROPERTY INKSTRA_SHARING_TOOLS ${target})
  endif()
  foreach(source ${ARGN})
    string(REGEX REPLACE "\\.cpp$" ".h" header ${source})
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/${source})
    set_property(TARGET ${target} APPEND PROPERTY INKSTRA_SCAN_FILES
                 ${CMAKE_SOURCE_DIR}/${source} ${CMAKE_SOURCE_DIR}/${header})
    set_property(TARGET ${target} APPEND PROPERTY INKSTRA_SHARED_HEADERS ${header})
  endforeach()
endfunction()

# inkstra_scan_includes(TARGET NAME ALLOWED SHARED FILES...): before TARGET
# compiles, scans the files for includes of table folders outside the list
# ALLOWED, other than the shared headers of the list SHARED.
function(inkstra_scan_includes target name allowed shared)
  set(files ${ARGN})
  if(NOT files)
    return()
  endif()
  set(listfile ${CMAKE_BINARY_DIR}/layers/${name}.files)
  set(stamp ${CMAKE_BINARY_DIR}/layers/${name}.stamp)
  string(REPLACE ";" "\n" lines "${files}")
  file(CONFIGURE OUTPUT ${listfile} CONTENT "${lines}\n")
  set(table "${INKSTRA_LAYER_TABLE}")
  string(REPLACE ";" "," table "${table}")
  string(REPLACE ";" "," allowed "${allowed}")
  string(REPLACE ";" "," shared "${shared}")
  string(REPLACE ";" "," namespaces "${INKSTRA_LAYER_NAMESPACES}")
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DFILES=${listfile} -DALLOWED=${allowed}
            -DSHARED=${shared} -DTABLE=${table} -DNAMESPACES=${namespaces}
            -DROOT=${CMAKE_SOURCE_DIR} -DSTAMP=${stamp} -P ${INKSTRA_LAYERS_SCRIPT}
    DEPENDS ${files} ${listfile} ${INKSTRA_LAYERS_SCRIPT}
    COMMENT "Checking the includes of ${name}"
    VERBATIM)
  add_custom_target(${name}_layers DEPENDS ${stamp})
  add_dependencies(${target} ${name}_layers)
endfunction()

# inkstra_check_layers(): run once after every library is defined. Fails the
# configure on a link to a library of the same or a higher layer, and sets up
# the include scan of each library and of each test program.
function(inkstra_check_layers)
  get_property(targets GLOBAL PROPERTY INKSTRA_LAYERED_TARGETS)
  foreach(target ${targets})
    get_target_property(layer ${target} INKSTRA_LAYER)
    get_target_property(direct ${target} LINK_LIBRARIES)
    get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(dep ${direct} ${iface})
      if(TARGET ${dep})
        get_target_property(depLayer ${dep} INKSTRA_LAYER)
        if(NOT depLayer STREQUAL "depLayer-NOTFOUND")
          inkstra_layer_below(${depLayer} ${layer} ok)
          if(NOT ok)
            message(FATAL_ERROR "${target} (layer ${layer}) links ${dep} (layer ${depLayer}): "
                                "a library links only libraries of a lower layer")
          endif()
        endif()
      endif()
    endforeach()
  endforeach()

  # A library may include its own folder and the folders of what it links; a
  # test program those of what it links; a build tool only those of what it links
  # and the headers of the sources it shares.
  get_property(tests GLOBAL PROPERTY INKSTRA_SCANNED_TESTS)
  get_property(tools GLOBAL PROPERTY INKSTRA_SHARING_TOOLS)
  list(REMOVE_DUPLICATES tools)
  foreach(tool ${tools})
    get_target_property(sources ${tool} SOURCES)
    get_target_property(sourceDir ${tool} SOURCE_DIR)
    foreach(source ${sources})
      if(source MATCHES "\\.(cpp|h)$")
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${sourceDir})
        if(EXISTS ${source})
          set_property(TARGET ${tool} APPEND PROPERTY INKSTRA_SCAN_FILES ${source})
        endif()
      endif()
    endforeach()
  endforeach()
  foreach(target ${targets} ${tests} ${tools})
    get_target_property(files ${target} INKSTRA_SCAN_FILES)
    if(NOT files)
      continue()
    endif()
    list(REMOVE_DUPLICATES files)
    get_target_property(folder ${target} INKSTRA_FOLDER)
    if(folder STREQUAL "folder-NOTFOUND")
      set(folder)
    endif()
    inkstra_linked_closure(${target} closure)
    set(allowed ${folder})
    set(shared)
    foreach(dep ${target} ${closure})
      get_target_property(depFolder ${dep} INKSTRA_FOLDER)
      if(depFolder)
        list(APPEND allowed ${depFolder})
      endif()
      # What a library compiles of another folder, its users may include too.
      get_target_property(depShared ${dep} INKSTRA_SHARED_HEADERS)
      if(depShared)
        list(APPEND shared ${depShared})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES allowed)
    list(REMOVE_DUPLICATES shared)
    get_target_property(scanTarget ${target} INKSTRA_SCAN_TARGET)
    if(NOT scanTarget)
      set(scanTarget ${target})
    endif()
    inkstra_scan_includes(${scanTarget} ${target} "${allowed}" "${shared}" ${files})
  endforeach()
endfunction()
