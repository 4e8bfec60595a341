# Builds the .deb with CPack into WORK_DIR and checks with dpkg-deb that it holds the program, its
# data, the menu entry, the icon, the metadata and the manual page, and that its dependencies are
# the Debian packages of the libraries the program links.
# Run as: cmake -DBUILD_DIR=... -DWORK_DIR=... -P DebPackageTest.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND cpack -G DEB -B "${WORK_DIR}" --config "${BUILD_DIR}/CPackConfig.cmake"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${status}): ${out}${err}")
endif()
file(GLOB debs "${WORK_DIR}/*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one .deb in ${WORK_DIR}, found: ${debs}")
endif()

execute_process(COMMAND dpkg-deb --info ${debs} OUTPUT_VARIABLE info RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb --info failed")
endif()
foreach(dependency libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libbox2d libpugixml libstdc\\+\\+6 libc6)
  if(NOT info MATCHES "Depends:[^\n]*${dependency}")
    message(FATAL_ERROR "the package does not depend on ${dependency}:\n${info}")
  endif()
endforeach()
if(info MATCHES "Depends:[^\n]*-dev")
  message(FATAL_ERROR "the package depends on a development package:\n${info}")
endif()

execute_process(COMMAND dpkg-deb --contents ${debs} OUTPUT_VARIABLE contents RESULT_VARIABLE status)
foreach(path ./usr/bin/gearfall ./usr/share/gearfall/pixel.png ./usr/share/gearfall/fonts/
        ./usr/share/applications/com.gearfall.siege.desktop
        ./usr/share/metainfo/com.gearfall.siege.metainfo.xml
        ./usr/share/icons/hicolor/16x16/apps/gearfall.png ./usr/share/icons/hicolor/512x512/apps/gearfall.png
        ./usr/share/man/man6/gearfall.6)
  string(FIND "${contents}" " ${path}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the package lacks ${path}:\n${contents}")
  endif()
endforeach()
