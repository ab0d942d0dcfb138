# The phone build: libwobbet_android.so for 64-bit ARM Android phones with the Android
# NDK's clang. It cannot run on this machine (no NDK here); see docs/phone.md.
#
#   cmake -S . -B build-android -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/android-arm64.cmake \
#         -DANDROID_NDK=/path/to/android-ndk -DWOBBET_ANDROID_DEPS=/path/to/deps
#   cmake --build build-android --target wobbet_android
#
# WOBBET_ANDROID_DEPS is a prefix (include/, lib/, lib/pkgconfig/, lib/cmake/) holding
# the libraries the engine links, built for arm64-v8a with this same NDK: SDL2 (only its
# core, for SDL2_image and SDL2_ttf), SDL2_image, SDL2_ttf, SDL2_mixer, Box2D 2.4, pugixml,
# zstd. zlib, OpenGL ES 2 and EGL come with the NDK. The library loads those beside it
# (the host packs them into the application's lib/arm64-v8a/ too).
if(NOT ANDROID_NDK)
  set(ANDROID_NDK $ENV{ANDROID_NDK})
endif()
if(NOT ANDROID_NDK OR NOT EXISTS ${ANDROID_NDK}/build/cmake/android.toolchain.cmake)
  message(FATAL_ERROR "set ANDROID_NDK to the Android NDK's folder")
endif()
if(NOT WOBBET_ANDROID_DEPS)
  message(FATAL_ERROR "set WOBBET_ANDROID_DEPS to the prefix of the engine's libraries built for Android")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ANDROID_NDK WOBBET_ANDROID_DEPS)

set(ANDROID_ABI arm64-v8a)
set(ANDROID_PLATFORM android-24)  # the C++20 library and GLES 2 on every phone still in use
set(ANDROID_STL c++_shared)
include(${ANDROID_NDK}/build/cmake/android.toolchain.cmake)

list(APPEND CMAKE_FIND_ROOT_PATH ${WOBBET_ANDROID_DEPS})
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(ENV{PKG_CONFIG_LIBDIR} "${WOBBET_ANDROID_DEPS}/lib/pkgconfig")
