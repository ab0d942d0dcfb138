# Cross build of the phone library for 64-bit ARM Linux with Debian's cross compiler
# (g++-aarch64-linux-gnu), against the ARM packages scripts/arm64-sysroot.sh unpacks.
# It is the nearest check of the phone build this machine allows: the engine and the game
# compile and link for another processor. scripts/cross-aarch64.sh runs it:
#   cmake -S . -B build-aarch64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake \
#         -DWOBBET_ARM64_SYSROOT=$PWD/build-aarch64-sysroot
#   cmake --build build-aarch64 --target wobbet_android
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(NOT WOBBET_ARM64_SYSROOT)
  message(FATAL_ERROR "set WOBBET_ARM64_SYSROOT to the folder scripts/arm64-sysroot.sh filled")
endif()
# Try-compiles see the same folder.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WOBBET_ARM64_SYSROOT)

# The cross compiler's own C library stays where Debian put it; the rest comes from the
# unpacked packages, and nothing from this machine's own /usr.
set(CMAKE_FIND_ROOT_PATH ${WOBBET_ARM64_SYSROOT} /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(ENV{PKG_CONFIG_SYSROOT_DIR} ${WOBBET_ARM64_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR}
    "${WOBBET_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${WOBBET_ARM64_SYSROOT}/usr/share/pkgconfig")

# The processor's own headers of the unpacked packages (SDL's configuration, for one).
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES ${WOBBET_ARM64_SYSROOT}/usr/include/aarch64-linux-gnu)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${WOBBET_ARM64_SYSROOT}/usr/include/aarch64-linux-gnu)

# Libraries the unpacked ones need in turn are found there at link time.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,-rpath-link,${WOBBET_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${WOBBET_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu")
