#!/usr/bin/env bash
# Cross-builds the phone library for 64-bit ARM Linux (Debian's g++-aarch64-linux-gnu,
# against the ARM packages unpacked by scripts/arm64-sysroot.sh) and checks what came out:
# an AArch64 shared object exporting the JNI names and nothing else.
#   scripts/cross-aarch64.sh [BUILD_DIR]      (default build-aarch64)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-aarch64}
sysroot="$PWD/$build-sysroot"
bash scripts/arm64-sysroot.sh "$sysroot"
werror=${WOBBET_WERROR:-OFF}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake -DWOBBET_ARM64_SYSROOT="$sysroot" \
  -DWOBBET_BUILD_TESTS=OFF -DWOBBET_BUILD_BENCH=OFF -DWOBBET_WERROR="$werror" >/dev/null
cmake --build "$build" --target wobbet_android ${WOBBET_JOBS:+-j "$WOBBET_JOBS"}
lib="$build/hosts/android/libwobbet_android.so"
machine=$(readelf -h "$lib" | sed -n 's/^ *Machine: *//p')
if [ "$machine" != "AArch64" ]; then
  echo "cross-aarch64: $lib is for '$machine', not AArch64"
  exit 1
fi
NM=aarch64-linux-gnu-nm bash scripts/check-jni-exports.sh "$lib" >/dev/null ||
  { NM=aarch64-linux-gnu-nm bash scripts/check-jni-exports.sh "$lib" | grep FAIL; exit 1; }
echo "cross-aarch64: $lib is an AArch64 library exporting only its JNI names"
