# Installs the build into a fresh temporary prefix, starts the installed program headless from /
# with a fresh profile folder and no data override, and compares its last frame with the reference
# picture of the build tree's run.
# Run as: cmake -DBUILD_DIR=... -DWORK_DIR=... -DCOMPARE=compare_with_golden -DSOURCE_DIR=...
#               -DTEST_OUTPUT=... -P InstalledRunTest.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}): ${err}")
endif()

set(program "${prefix}/bin/gearfall")
foreach(installed "${program}" "${prefix}/share/gearfall/pixel.png"
        "${prefix}/share/applications/com.gearfall.siege.desktop"
        "${prefix}/share/metainfo/com.gearfall.siege.metainfo.xml"
        "${prefix}/share/icons/hicolor/256x256/apps/gearfall.png" "${prefix}/share/man/man6/gearfall.6")
  if(NOT EXISTS "${installed}")
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()

set(shot "${WORK_DIR}/installed-run.png")
# GEARFALL_DATA_DIR from the caller's environment would hide a lookup that does not work.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=GEARFALL_DATA_DIR
                        "${program}" --headless --frames 300 --seed 7 --window 1024x600
                        --profile-dir "${WORK_DIR}/profile" --screenshot "${shot}"
                WORKING_DIRECTORY / RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed program failed (${status}): ${err}")
endif()
if(err MATCHES "not found")
  message(FATAL_ERROR "the installed program missed files: ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env "GEARFALL_TEST_OUTPUT=${TEST_OUTPUT}"
                        "${COMPARE}" "${shot}" gearfall_main_menu
                WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed program's picture differs from the reference: ${err}")
endif()
