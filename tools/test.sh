#!/usr/bin/env bash
# Runs every test: installs what is missing, then builds and tests
#  - the default build: unit, end-to-end and UI tests;
#  - the README's first steps, followed literally on a fresh copy of the tree;
#  - the AddressSanitizer/UBSan build: unit and end-to-end tests;
#  - the ThreadSanitizer build: the unit tests that run threads, and the
#    HDMI service restart on the real process;
#  - the aarch64 cross build: static binaries, started under qemu-user;
#  - a short fuzzing run of every parser of outside input.
set -euo pipefail
usage() {
    cat <<'USAGE'
usage: tools/test.sh [-j N]

Installs the Debian packages it lacks (as root; otherwise it lists them), then
builds and runs every test: the default build's unit, end-to-end and UI tests,
the README's first steps on a fresh copy of the tree, the sanitizer builds,
the aarch64 cross build under qemu-user and a short fuzzing run.

  -j N   build and test jobs (default $MIXCORE_JOBS, else the number of
         cores, at most 16)
USAGE
}
jobs_cap=16
source "$(dirname "$0")/args.inc"
cd "$(dirname "$0")/.."

tools/install-packages.sh tools/packages.txt tools/packages-run.txt tools/packages-ui.txt

step() { printf '\n=== %s\n' "$*"; }

step "default build"
cmake --preset default >/dev/null
cmake --build --preset default -j"$jobs"
ctest --test-dir build/default -j"$jobs" --output-on-failure

step "the README's first steps on a fresh copy"
tools/readme-steps.sh -j "$jobs"

step "address and undefined-behaviour sanitizers"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build/asan -j"$jobs" --output-on-failure

step "thread sanitizer"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j"$jobs" --target test_core test_hdmi test_audio test_video test_control \
    mixcore-sim
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan -j"$jobs" -R '^(core|hdmi|audio|video|control)\.' \
    --output-on-failure
# The real process under the sanitizer, its HDMI service thread restarted by
# command while requests flow; the test fails on any report in the log.
MIXCORE_SIM_BIN="$PWD/build/tsan/mixcore-sim" build/default/tests/test_e2e \
    --gtest_filter='ServiceE2E.TheHdmiServiceRestartsWhileAnotherPeersRequestsFlow'

step "aarch64 cross build"
cmake --preset aarch64 >/dev/null
cmake --build --preset aarch64 -j"$jobs"
tools/check-aarch64.sh build/aarch64

if [ -x tools/fuzz-short.sh ]; then
    step "fuzzing (short run)"
    FUZZ_JOBS="$jobs" tools/fuzz-short.sh
fi
step "all tests passed"
