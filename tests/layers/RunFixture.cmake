# Configures and builds one fixture project of this folder and checks that the
# layer checks let it through or stop it where they should:
#   cmake -DROOT=repo -DFIXTURE=name -DBINARY=dir -DEXPECT=builds|configure-fails|build-fails
#         -DMESSAGE=regex -P RunFixture.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${BINARY})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${ROOT}/tests/layers/${FIXTURE} -B ${BINARY} -G Ninja
          -DINKSTRA_ROOT=${ROOT} -DCMAKE_CXX_COMPILER=${CXX}
  RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(configured EQUAL 0)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY}
                  RESULT_VARIABLE built OUTPUT_VARIABLE buildOut ERROR_VARIABLE buildOut)
  string(APPEND out "${buildOut}")
endif()

if(EXPECT STREQUAL "builds")
  if(NOT configured EQUAL 0 OR NOT built EQUAL 0)
    message(FATAL_ERROR "${FIXTURE} should build:\n${out}")
  endif()
elseif(EXPECT STREQUAL "configure-fails")
  if(configured EQUAL 0)
    message(FATAL_ERROR "${FIXTURE} should fail to configure:\n${out}")
  endif()
elseif(EXPECT STREQUAL "build-fails")
  if(NOT configured EQUAL 0)
    message(FATAL_ERROR "${FIXTURE} should configure:\n${out}")
  endif()
  if(built EQUAL 0)
    message(FATAL_ERROR "${FIXTURE} should fail to build:\n${out}")
  endif()
else()
  message(FATAL_ERROR "EXPECT must be builds, configure-fails or build-fails")
endif()
if(DEFINED MESSAGE AND NOT out MATCHES "${MESSAGE}")
  message(FATAL_ERROR "${FIXTURE}: the output does not say \"${MESSAGE}\":\n${out}")
endif()
file(REMOVE_RECURSE ${BINARY})
