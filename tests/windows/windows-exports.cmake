# Checks a Windows DLL's tables as objdump reads them: its architecture, that it exports
# exactly the names in EXPECTED (one a line), and that it imports only the DLLs that
# IMPORTS (a regular expression over lower-case names) allows: Windows' own and its
# siblings, never a compiler runtime.
# cmake -DOBJDUMP=<arch>-w64-mingw32-objdump -DDLL=Sayvox.dll -DFORMAT=pei-i386 -DEXPECTED=<file>
#       "-DIMPORTS=kernel32|msvcrt|ole32" -P windows-exports.cmake
if(NOT EXISTS "${DLL}")
  message(FATAL_ERROR "${DLL} was not built")
endif()
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed")
endif()
if(NOT dump MATCHES "file format ${FORMAT}")
  message(FATAL_ERROR "${DLL} is not ${FORMAT}")
endif()

string(REPLACE "\n" ";" lines "${dump}")
set(exports "")
set(imports "")
set(inNameTable OFF)
foreach(line IN LISTS lines)
  if(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
    set(inNameTable ON)
  elseif(inNameTable AND line MATCHES "^\t\\[ *[0-9]+\\] (.+)$")
    list(APPEND exports "${CMAKE_MATCH_1}")
  elseif(inNameTable)
    set(inNameTable OFF)
  endif()
  if(line MATCHES "^\tDLL Name: (.+)$")
    list(APPEND imports "${CMAKE_MATCH_1}")
  endif()
endforeach()

file(STRINGS ${EXPECTED} expected REGEX "^[^#]")
list(SORT expected)
list(SORT exports)
if(NOT exports STREQUAL expected)
  string(REPLACE ";" "\n  " e "${expected}")
  string(REPLACE ";" "\n  " a "${exports}")
  message(FATAL_ERROR "${DLL} exports\n  ${a}\nbut should export exactly\n  ${e}")
endif()

# The C++ runtime is linked in: a DLL needing libstdc++-6.dll or libgcc_s would not load on a plain Windows.
foreach(dll IN LISTS imports)
  string(TOLOWER "${dll}" lower)
  if(NOT lower MATCHES "^(${IMPORTS})\\.dll$")
    message(FATAL_ERROR "${DLL} imports ${dll}, which Windows does not provide")
  endif()
endforeach()
list(LENGTH exports n)
message(STATUS "${DLL}: ${n} exports as expected; imports ${imports}")
