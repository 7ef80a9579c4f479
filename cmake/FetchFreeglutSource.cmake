# Fetches freeglut's source from Debian's own source package and unpacks it into
# SOURCE_DIR. Run as a script: cmake -DDOWNLOAD_DIR=... -DSOURCE_DIR=... -P this file.
# Needs a deb-src entry for Debian's packages (scripts/install-deps.sh adds one).
# An unpacked source is kept: a second run does nothing.
if(EXISTS ${SOURCE_DIR}/CMakeLists.txt)
  return()
endif()
file(MAKE_DIRECTORY ${DOWNLOAD_DIR})
file(GLOB tarball ${DOWNLOAD_DIR}/freeglut_3.4*.orig.tar.*)
if(NOT tarball)
  execute_process(COMMAND apt-get source --download-only freeglut
    WORKING_DIRECTORY ${DOWNLOAD_DIR}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  file(GLOB tarball ${DOWNLOAD_DIR}/freeglut_3.4*.orig.tar.*)
  if(NOT status EQUAL 0 OR NOT tarball)
    message(FATAL_ERROR "Could not fetch freeglut 3.4's source with 'apt-get source freeglut' "
      "(status ${status}):\n${output}\nscripts/install-deps.sh adds the deb-src entry it needs.")
  endif()
endif()
list(GET tarball 0 tarball)
set(unpack ${DOWNLOAD_DIR}/unpack)
file(REMOVE_RECURSE ${unpack})
file(MAKE_DIRECTORY ${unpack})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${tarball} WORKING_DIRECTORY ${unpack} RESULT_VARIABLE status)
file(GLOB top ${unpack}/freeglut-*)
if(NOT status EQUAL 0 OR NOT EXISTS ${top}/CMakeLists.txt)
  message(FATAL_ERROR "Could not unpack ${tarball}")
endif()
file(REMOVE_RECURSE ${SOURCE_DIR})
file(RENAME ${top} ${SOURCE_DIR})
file(REMOVE_RECURSE ${unpack})
