# A library the editor loads exports exactly its JNI entry points, and carries no test
# code. Run with -DNM=... -DLIBRARY=... -DEXPECTED=<name;name;...>.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  RESULT_VARIABLE result OUTPUT_VARIABLE table ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} -D failed on ${LIBRARY}: ${errors}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${table}")
set(exported "")
foreach(line ${lines})
  string(REGEX REPLACE "^.* " "" name "${line}")
  list(APPEND exported ${name})
endforeach()
list(SORT exported)
list(SORT EXPECTED)
if(NOT exported STREQUAL EXPECTED)
  string(REPLACE ";" "\n  " got "${exported}")
  string(REPLACE ";" "\n  " want "${EXPECTED}")
  message(FATAL_ERROR "${LIBRARY} exports\n  ${got}\nbut should export only\n  ${want}")
endif()

# The whole symbol table, not just the exports: nothing of the tests' probes.
execute_process(COMMAND ${NM} -C ${LIBRARY} OUTPUT_VARIABLE symbols ERROR_QUIET)
string(REGEX MATCHALL "[^\n]*(veltra_tests|probe[A-Z])[^\n]*" test_symbols "${symbols}")
if(test_symbols)
  string(REPLACE ";" "\n  " listed "${test_symbols}")
  message(FATAL_ERROR "${LIBRARY} contains test code:\n  ${listed}")
endif()
message(STATUS "${LIBRARY} exports only its JNI entry points")
