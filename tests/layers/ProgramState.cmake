# The objects with static storage that the application's libraries define and that can change
# at run time: each is a namespace-scope object or a function-local static outside the program
# object, and none may be there (constant tables are read-only and not listed).
#   cmake -DARCHIVES="libapp.a;libtools.a" -DOBJDUMP=objdump -DCXXFILT=c++filt
#         -DNAMESPACES="app;tools" -P ProgramState.cmake
cmake_minimum_required(VERSION 3.25)

set(found)
foreach(archive ${ARCHIVES})
  execute_process(COMMAND ${OBJDUMP} -t ${archive} OUTPUT_VARIABLE table RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${OBJDUMP} -t ${archive} failed")
  endif()
  # The member headers and the data objects, in the order they come.
  string(REGEX MATCHALL
         "\n[^\n:]+:[ ]+file format[^\n]*|\n[0-9a-f]+ ......O [^\t\n]+\t[0-9a-f]+ [^\n]+"
         lines "${table}")
  set(member "")
  set(names)
  set(places)
  foreach(line ${lines})
    if(line MATCHES "^\n([^\n:]+):[ ]+file format")
      set(member ${CMAKE_MATCH_1})
      continue()
    endif()
    if(NOT line MATCHES "^\n[0-9a-f]+ (.).....O ([^\t]+)\t[0-9a-f]+ (\\.hidden )?(.+)$")
      continue()
    endif()
    set(binding "${CMAKE_MATCH_1}")
    set(section "${CMAKE_MATCH_2}")
    set(name "${CMAKE_MATCH_4}")
    # Writable data only: what relocation alone writes (.data.rel.ro) is constant.
    if(NOT section MATCHES "^\\.(data|bss|tdata|tbss)(\\.|$)" OR section MATCHES "^\\.data\\.rel\\.ro")
      continue()
    endif()
    # Guards of function-local statics (the static itself is listed), the compiler's and the
    # sanitizers' own data.
    if(name MATCHES "^(_ZGV|DW\\.ref\\.|__asan|__odr_asan|___asan|__sancov|\\.L)")
      continue()
    endif()
    list(APPEND names "${name}")
    list(APPEND places "${member}|${binding}")
  endforeach()
  if(NOT names)
    continue()
  endif()
  # One c++filt for the whole archive.
  list(JOIN names "\n" mangled)
  file(WRITE ${WORK}/programstate_names.txt "${mangled}\n")
  execute_process(COMMAND ${CXXFILT} INPUT_FILE ${WORK}/programstate_names.txt
                  OUTPUT_VARIABLE demangled)
  string(REPLACE ";" "\\;" demangled "${demangled}")
  string(REPLACE "\n" ";" demangled "${demangled}")
  list(LENGTH names count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET demangled ${i} name)
    list(GET places ${i} place)
    string(REPLACE "|" ";" place "${place}")
    list(GET place 0 member)
    list(GET place 1 binding)
    # The libraries' own names, and a file's statics outside any namespace; an object that a
    # lower library's header or template defines (std::__ioinit ...) is that library's.
    set(own FALSE)
    foreach(space ${NAMESPACES})
      if(name MATCHES "^${space}::")
        set(own TRUE)
      endif()
    endforeach()
    if(binding STREQUAL "l" AND NOT name MATCHES "::" OR name MATCHES "^\\(anonymous namespace\\)::")
      set(own TRUE)
    endif()
    if(own)
      list(APPEND found "${member}: ${name}")
    endif()
  endforeach()
endforeach()

if(found)
  list(LENGTH found count)
  list(JOIN found "\n  " text)
  message(FATAL_ERROR "${count} objects with static storage that change, outside the program "
                      "object:\n  ${text}")
endif()
