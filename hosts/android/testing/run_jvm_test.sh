#!/bin/sh
# run_jvm_test.sh COMMAND...: runs one JVM test of the bridge the way ctest should judge it.
# The JVM gets a settings file of its own, made fresh for this run and removed after it,
# so a test never writes into the player's save. It passes only when the JVM exits with
# status 0 and printed "BRIDGE TEST PASSED": a crash after the last check still fails.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/wobbet-jvm-XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
WOBBET_SETTINGS="$scratch/settings.txt" "$@" >"$scratch/out" 2>&1
status=$?
cat "$scratch/out"
if [ "$status" -ne 0 ]; then
    echo "run_jvm_test: the JVM exited with status $status"
    exit 1
fi
if ! grep -q "BRIDGE TEST PASSED" "$scratch/out"; then
    echo "run_jvm_test: the JVM exited without printing BRIDGE TEST PASSED"
    exit 1
fi
