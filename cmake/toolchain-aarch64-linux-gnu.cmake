# Cross build for 64-bit ARM with Debian's cross compiler and multiarch libraries;
# tests run through qemu-user. No -L: the multiarch loader and libraries resolve on their own,
# and with -L every thread creation hangs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(GEARFALL_TRIPLET aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/CrossDebian.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
