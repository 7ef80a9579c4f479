# cmake --install of BUILD_DIR into a fresh PREFIX: the three libraries under LIBDIR, the
# Java host under share/java, no test library; and a JVM given only the installed lib/
# loads all three libraries from there. Run with -DBUILD_DIR -DPREFIX -DLIBDIR -DJAVA
# -DTEST_JAR -DSIMULATED (ON when the libraries were built on the simulators).
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

set(lib ${PREFIX}/${LIBDIR})
foreach(file ${lib}/libPellmoor.so ${lib}/libTarnwell.so ${lib}/libSayvox.so ${PREFIX}/share/java/veltra.jar)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "not installed: ${file}\n${output}")
  endif()
endforeach()
file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
foreach(file ${installed})
  if(file MATCHES "Probe|probe|test")
    message(FATAL_ERROR "a test file was installed: ${file}")
  endif()
endforeach()

execute_process(
  COMMAND ${JAVA} -Xcheck:jni -Djava.library.path=${lib} -cp ${PREFIX}/share/java/veltra.jar:${TEST_JAR}
    veltra.tests.release.LoadInstalled
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
# CheckJNI writes its warnings to either stream.
if(NOT result EQUAL 0 OR "${output}${errors}" MATCHES "WARNING|FATAL ERROR")
  message(FATAL_ERROR "the installed libraries do not load (exit ${result}):\n${output}\n${errors}")
endif()
set(expected Pellmoor Tarnwell Sayvox)
if(SIMULATED)
  list(APPEND expected HD HL)
endif()
foreach(name ${expected})
  if(NOT output MATCHES "mapped ${lib}/lib${name}\\.so\n")
    message(FATAL_ERROR "lib${name}.so was not loaded from ${lib}:\n${output}")
  endif()
endforeach()
message(STATUS "installed into ${PREFIX}:\n${output}")
