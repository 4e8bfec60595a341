# Plays the replay REPLAY headless with PROGRAM from a fresh profile and checks the tutorial screens
# its log names, in order, against SCREENS (a list).
# -DPROGRAM= -DREPLAY= -DOUT=folder -DSCREENS=0.1;0.2;...
file(REMOVE_RECURSE "${OUT}")
execute_process(
  COMMAND "${PROGRAM}" --headless --replay "${REPLAY}" --draw-every 100000 --verbose --profile-dir "${OUT}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the run of ${REPLAY} failed with status ${status}:\n${err}")
endif()
string(REGEX MATCHALL "ZNTutorialManager: screen [0-9.]+" lines "${out}${err}")
set(shown "")
foreach(line IN LISTS lines)
  string(REPLACE "ZNTutorialManager: screen " "" screen "${line}")
  list(APPEND shown "${screen}")
endforeach()
if(NOT shown STREQUAL SCREENS)
  message(FATAL_ERROR "the tutorial showed the screens '${shown}', not '${SCREENS}'")
endif()
