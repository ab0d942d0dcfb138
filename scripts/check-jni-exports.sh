#!/usr/bin/env bash
# Checks that a JNI library exports its load hook and the four host callbacks
# under their plain C names, and that nothing test-only leaked into it.
#   check-jni-exports.sh <library.so>
set -euo pipefail
lib=$1
symbols=$(nm -D --defined-only "$lib")
status=0
for name in JNI_OnLoad \
    Java_com_tallowfen_wobbetadventurefree_wobbetfree_onFinishVideoActivity \
    Java_com_tallowfen_wobbetadventurefree_wobbetfree_onWeiboLoginFinished \
    Java_com_tallowfen_wobbetadventurefree_wobbetfree_onFBLoginFinished \
    Java_com_tallowfen_wobbetadventurefree_wobbetfree_onFinishGameActivity; do
    # A text symbol with exactly this name: a C++-mangled one would start with _Z.
    if grep -Eq "^[0-9a-f]+ T ${name}\$" <<<"$symbols"; then
        echo "ok   $name"
    else
        echo "FAIL $name is not exported with C linkage"
        status=1
    fi
done
if grep -q bridgetest <<<"$symbols"; then
    echo "FAIL test entry points are exported by $lib"
    status=1
fi
exit $status
