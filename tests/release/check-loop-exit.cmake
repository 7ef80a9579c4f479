# The frame loop is left by one longjmp, in native/bridge/MainLoop.c, which is C: the
# compiler then sees to it that no object with a destructor lies between the jump and
# its setjmp. Fails when setjmp or longjmp appears in any other source of the libraries.
# -DNATIVE=<native folder>
file(GLOB_RECURSE sources ${NATIVE}/*.c ${NATIVE}/*.cpp ${NATIVE}/*.h)
set(found "")
foreach(source ${sources})
  if(source MATCHES "/platform/" OR source STREQUAL "${NATIVE}/bridge/MainLoop.c")
    continue()
  endif()
  file(STRINGS ${source} lines REGEX "(set|long)jmp *\\(|setjmp\\.h|csetjmp")
  if(lines)
    list(APPEND found "${source}: ${lines}")
  endif()
endforeach()
if(found)
  list(JOIN found "\n" report)
  message(FATAL_ERROR "setjmp/longjmp outside native/bridge/MainLoop.c:\n${report}")
endif()
