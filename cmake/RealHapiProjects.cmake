# veltra_real_hapi_projects(<suffix> <sources> <work dir> <install root> <H3DUtil library>
#                           <HAPI library> [CMAKE_ARGS...])
#
# H3DUtil and HAPI from their source trees in <sources> (<sources>/H3DUtil and
# <sources>/HAPI, each with its CMake project in build/), each built from a copy in <work dir>
# (their install writes generated headers, H3DUtil.h and HAPI.h, into the source tree) and
# installed into <install root>, with every optional external off: HAPI then knows only
# the devices registered at run time. <H3DUtil library> is the installed H3DUtil that
# HAPI links and <HAPI library> what the HAPI install makes; the arguments after them go
# to both configures (a toolchain file, say).
#
# The targets are veltra_h3dutil_real<suffix> and veltra_hapi_real<suffix>. They build
# once per build tree: nothing of this project is among their inputs.
include(ExternalProject)

# The job count of the build that runs them (make's jobserver, or VELTRA_JOBS).
if(CMAKE_GENERATOR MATCHES "Make")
  set(veltra_hapi_build_command $(MAKE))
elseif(DEFINED ENV{VELTRA_JOBS})
  set(veltra_hapi_build_command ${CMAKE_COMMAND} --build . -j $ENV{VELTRA_JOBS})
else()
  set(veltra_hapi_build_command ${CMAKE_COMMAND} --build .)
endif()

function(veltra_real_hapi_projects suffix sources work root h3dutil_library hapi_library)
  foreach(tree H3DUtil HAPI)
    if(NOT EXISTS ${sources}/${tree}/build/CMakeLists.txt)
      message(FATAL_ERROR "${sources} has no ${tree}/build/CMakeLists.txt")
    endif()
  endforeach()
  set(h3dutil_off FreeImage H3DZLIB DCMTK H3DTeem OpenEXR SofaHelper VLD)
  set(hapi_off OpenHaptics Chai3D DHD VirtuoseAPI EntactAPI FalconAPI NiFalconAPI Haptik SimballMedical MLHI
    H3Dfparser DirectX GLUT GLUTWin WxWidgetsWin)
  set(common -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=${root} ${ARGN})
  set(h3dutil_args ${common})
  foreach(package ${h3dutil_off})
    list(APPEND h3dutil_args -DCMAKE_DISABLE_FIND_PACKAGE_${package}=ON)
  endforeach()
  set(hapi_args ${common}
    -DH3D_USE_DEPENDENCIES_ONLY=ON
    -DH3DUTIL_INCLUDE_DIR=${root}/include
    -DH3DUTIL_LIBRARY=${h3dutil_library})
  foreach(package ${hapi_off})
    list(APPEND hapi_args -DCMAKE_DISABLE_FIND_PACKAGE_${package}=ON)
  endforeach()

  set(h3dutil veltra_h3dutil_real${suffix})
  set(hapi veltra_hapi_real${suffix})
  ExternalProject_Add(${h3dutil}
    PREFIX ${work}/h3dutil
    DOWNLOAD_COMMAND ${CMAKE_COMMAND} -E copy_directory ${sources}/H3DUtil ${work}/h3dutil/src/${h3dutil}
    SOURCE_SUBDIR build
    CMAKE_ARGS ${h3dutil_args}
    BUILD_COMMAND ${veltra_hapi_build_command}
    BUILD_BYPRODUCTS ${h3dutil_library}
    LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)
  ExternalProject_Add(${hapi}
    PREFIX ${work}/hapi
    DOWNLOAD_COMMAND ${CMAKE_COMMAND} -E copy_directory ${sources}/HAPI ${work}/hapi/src/${hapi}
    SOURCE_SUBDIR build
    CMAKE_ARGS ${hapi_args}
    BUILD_COMMAND ${veltra_hapi_build_command}
    BUILD_BYPRODUCTS ${hapi_library}
    DEPENDS ${h3dutil}
    LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)
  # The installed include folder must exist at configure time for imported targets.
  file(MAKE_DIRECTORY ${root}/include)
endfunction()
