# The real H3DUtil and HAPI, built from their source trees under VELTRA_HAPI_SOURCE_DIR
# (DIR/H3DUtil and DIR/HAPI, each with its CMake project in build/) and installed into
# this build directory. Their install writes generated headers (H3DUtil.h, HAPI.h) into
# the source tree's include folder, so each is built from a copy made here.
#
# Defines VELTRA_HAPI_ROOT_BUILT (the install root) and the target veltra_real_hapi_build
# that the libraries built on it depend on.
include(ExternalProject)

set(veltra_hapi_root ${CMAKE_BINARY_DIR}/real-hapi/install)
set(veltra_hapi_work ${CMAKE_BINARY_DIR}/real-hapi)

foreach(tree H3DUtil HAPI)
  if(NOT EXISTS ${VELTRA_HAPI_SOURCE_DIR}/${tree}/build/CMakeLists.txt)
    message(FATAL_ERROR "VELTRA_HAPI_SOURCE_DIR=${VELTRA_HAPI_SOURCE_DIR} has no ${tree}/build/CMakeLists.txt")
  endif()
endforeach()

# Every optional external off: HAPI then knows the devices registered at run time only.
set(veltra_h3dutil_off FreeImage H3DZLIB DCMTK H3DTeem OpenEXR SofaHelper VLD)
set(veltra_hapi_off OpenHaptics Chai3D DHD VirtuoseAPI EntactAPI FalconAPI NiFalconAPI Haptik SimballMedical MLHI
  H3Dfparser DirectX GLUT GLUTWin WxWidgetsWin)
set(veltra_h3dutil_args -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=${veltra_hapi_root})
foreach(package ${veltra_h3dutil_off})
  list(APPEND veltra_h3dutil_args -DCMAKE_DISABLE_FIND_PACKAGE_${package}=ON)
endforeach()
set(veltra_hapi_args -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=${veltra_hapi_root}
  -DH3D_USE_DEPENDENCIES_ONLY=ON
  -DH3DUTIL_INCLUDE_DIR=${veltra_hapi_root}/include
  -DH3DUTIL_LIBRARY=${veltra_hapi_root}/lib/libh3dutil.so)
foreach(package ${veltra_hapi_off})
  list(APPEND veltra_hapi_args -DCMAKE_DISABLE_FIND_PACKAGE_${package}=ON)
endforeach()

# The job count of the build that runs them (make's jobserver, or VELTRA_JOBS).
if(CMAKE_GENERATOR MATCHES "Make")
  set(veltra_hapi_build_command $(MAKE))
elseif(DEFINED ENV{VELTRA_JOBS})
  set(veltra_hapi_build_command ${CMAKE_COMMAND} --build . -j $ENV{VELTRA_JOBS})
else()
  set(veltra_hapi_build_command ${CMAKE_COMMAND} --build .)
endif()

ExternalProject_Add(veltra_h3dutil_real
  PREFIX ${veltra_hapi_work}/h3dutil
  DOWNLOAD_COMMAND ${CMAKE_COMMAND} -E copy_directory ${VELTRA_HAPI_SOURCE_DIR}/H3DUtil ${veltra_hapi_work}/h3dutil/src/veltra_h3dutil_real
  SOURCE_SUBDIR build
  CMAKE_ARGS ${veltra_h3dutil_args}
  BUILD_COMMAND ${veltra_hapi_build_command}
  BUILD_BYPRODUCTS ${veltra_hapi_root}/lib/libh3dutil.so
  LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)

ExternalProject_Add(veltra_hapi_real
  PREFIX ${veltra_hapi_work}/hapi
  DOWNLOAD_COMMAND ${CMAKE_COMMAND} -E copy_directory ${VELTRA_HAPI_SOURCE_DIR}/HAPI ${veltra_hapi_work}/hapi/src/veltra_hapi_real
  SOURCE_SUBDIR build
  CMAKE_ARGS ${veltra_hapi_args}
  BUILD_COMMAND ${veltra_hapi_build_command}
  BUILD_BYPRODUCTS ${veltra_hapi_root}/lib/libhapi.so
  DEPENDS veltra_h3dutil_real
  LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)

add_custom_target(veltra_real_hapi_build DEPENDS veltra_hapi_real)
# The imported libraries' include folder must exist at configure time.
file(MAKE_DIRECTORY ${veltra_hapi_root}/include ${veltra_hapi_root}/lib)
set(VELTRA_HAPI_ROOT_BUILT ${veltra_hapi_root})
