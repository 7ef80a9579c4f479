# The real H3DUtil and HAPI, built from their source trees under VELTRA_HAPI_SOURCE_DIR
# (RealHapiProjects.cmake) and installed into this build directory.
#
# Defines VELTRA_HAPI_ROOT_BUILT (the install root) and the target veltra_real_hapi_build
# that the libraries built on it depend on.
include(${CMAKE_CURRENT_LIST_DIR}/RealHapiProjects.cmake)

set(veltra_hapi_root ${CMAKE_BINARY_DIR}/real-hapi/install)
veltra_real_hapi_projects("" ${VELTRA_HAPI_SOURCE_DIR} ${CMAKE_BINARY_DIR}/real-hapi ${veltra_hapi_root}
  ${veltra_hapi_root}/lib/libh3dutil.so ${veltra_hapi_root}/lib/libhapi.so)

add_custom_target(veltra_real_hapi_build DEPENDS veltra_hapi_real)
file(MAKE_DIRECTORY ${veltra_hapi_root}/lib)
set(VELTRA_HAPI_ROOT_BUILT ${veltra_hapi_root})
