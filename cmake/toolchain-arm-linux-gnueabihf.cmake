# Cross build for 32-bit ARM (hard float) with Debian's cross compiler and multiarch libraries;
# tests run through qemu-user (no -L, see the aarch64 toolchain file).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(GEARFALL_TRIPLET arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/CrossDebian.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm)
