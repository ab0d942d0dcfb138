#!/usr/bin/env bash
# Checks that a JNI library exports its load hooks, the four host callbacks and
# the calls that run the game under their plain C names, and nothing else: no
# C++ name, nothing of the engine or the game, nothing test-only.
#   [NM=nm-for-its-processor] check-jni-exports.sh <library.so>
set -euo pipefail
lib=$1
symbols=$("${NM:-nm}" -D --defined-only "$lib")
host=Java_com_tallowfen_wobbetadventurefree_wobbetfree_
wanted=(JNI_OnLoad JNI_OnUnload)
for call in onFinishVideoActivity onWeiboLoginFinished onFBLoginFinished onFinishGameActivity \
    gameStart gameDrawFrame gameSurfaceChanged gameTouchesBegan gameTouchesMoved gameTouchesEnded \
    gameTouchesCancelled gameBackKey gamePause gameResume; do
    wanted+=("$host$call")
done
status=0
for name in "${wanted[@]}"; do
    # A text symbol with exactly this name: a C++-mangled one would start with _Z.
    if grep -Eq "^[0-9a-f]+ T ${name}\$" <<<"$symbols"; then
        echo "ok   $name"
    else
        echo "FAIL $name is not exported with C linkage"
        status=1
    fi
done
while read -r _ _ name; do
    [ -z "$name" ] && continue
    # Not a pipe: grep -q stops at the first match, and under pipefail printf's broken pipe
    # would read as "not wanted".
    if ! grep -qxF "$name" <<<"$(printf '%s\n' "${wanted[@]}")"; then
        echo "FAIL $lib also exports $name"
        status=1
    fi
done <<<"$symbols"
exit $status
