# The HD and HL headers declare their API only for the plain platform names, as the
# vendor's do: a strict C++17 compile of SOURCE fails without -D<PLATFORM> and passes
# with it. Run with -DCXX=... -DINCLUDE=... -DSOURCE=... -DPLATFORM=...
foreach(define "" "-D${PLATFORM}")
  execute_process(
    COMMAND ${CXX} -std=c++17 -fsyntax-only -I${INCLUDE} ${define} ${SOURCE}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(define STREQUAL "" AND result EQUAL 0)
    message(FATAL_ERROR "the headers compile without ${PLATFORM} defined; the vendor's do not")
  elseif(NOT define STREQUAL "" AND NOT result EQUAL 0)
    message(FATAL_ERROR "the headers do not compile with ${define}:\n${output}")
  endif()
endforeach()
message(STATUS "the headers declare their API only with ${PLATFORM} defined")
