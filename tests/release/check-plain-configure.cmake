# A plain configure of SOURCE_DIR into a fresh BUILD_DIR (no options but the vendor SDK
# roots) defines what an editor needs and nothing of this project's own work: the three
# libraries and the jar are there, and no target comes from tests/, bench/ or
# native/windows/, and no test is registered. The targets are read from CMake's file API.
cmake_minimum_required(VERSION 3.19)  # string(JSON), IN_LIST
file(REMOVE_RECURSE ${BUILD_DIR})
file(MAKE_DIRECTORY ${BUILD_DIR}/.cmake/api/v1/query)
file(TOUCH ${BUILD_DIR}/.cmake/api/v1/query/codemodel-v2)
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G ${GENERATOR}
    -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    -DVELTRA_OPENHAPTICS_ROOT=${OPENHAPTICS_ROOT} -DVELTRA_HAPI_ROOT=${HAPI_ROOT}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The plain configure failed:\n${output}")
endif()

set(reply_dir ${BUILD_DIR}/.cmake/api/v1/reply)
file(GLOB codemodel_file ${reply_dir}/codemodel-v2-*.json)
file(READ ${codemodel_file} codemodel)
string(JSON configuration GET ${codemodel} configurations 0)
string(JSON directory_count LENGTH ${configuration} directories)
string(JSON target_count LENGTH ${configuration} targets)

set(names)
set(misplaced)
math(EXPR last_target "${target_count} - 1")
foreach(i RANGE ${last_target})
  string(JSON name GET ${configuration} targets ${i} name)
  string(JSON directory_index GET ${configuration} targets ${i} directoryIndex)
  string(JSON directory GET ${configuration} directories ${directory_index} source)
  list(APPEND names ${name})
  if(directory MATCHES "^(tests|bench|native/windows)(/|$)")
    list(APPEND misplaced "${name} (${directory})")
  endif()
endforeach()

set(missing)
foreach(required Pellmoor Tarnwell Sayvox veltra_jar)
  if(NOT required IN_LIST names)
    list(APPEND missing ${required})
  endif()
endforeach()

set(tests_registered FALSE)
if(EXISTS ${BUILD_DIR}/CTestTestfile.cmake)
  set(tests_registered TRUE)
endif()

if(misplaced OR missing OR tests_registered)
  list(JOIN misplaced ", " misplaced)
  list(JOIN missing ", " missing)
  message(FATAL_ERROR "The plain configure is not the libraries alone.\n"
    "  targets it should not define: ${misplaced}\n"
    "  targets it lacks: ${missing}\n"
    "  tests registered: ${tests_registered}\n"
    "  all its targets: ${names}")
endif()
file(REMOVE_RECURSE ${BUILD_DIR})
message(STATUS "The plain configure defines ${target_count} targets, none of tests, benchmarks or Windows")
