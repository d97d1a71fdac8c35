#!/usr/bin/env bash
# Builds mixcore-sim and runs it on the simulated board, its log on the
# terminal. The board lives in ./simroot (or $MIXCORE_SIM_ROOT) and keeps its
# state between runs; remove the folder for a fresh device. Stop with Ctrl-C.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-packages.sh tools/packages-run.txt
cmake -S . -B build/run -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMIXCORE_BUILD_TESTS=OFF -DMIXCORE_BUILD_BENCH=OFF -DMIXCORE_BUILD_UI=OFF >/dev/null
cmake --build build/run -j"$(nproc)" --target mixcore-sim
export MIXCORE_SIM_ROOT="${MIXCORE_SIM_ROOT:-$PWD/simroot}"
exec build/run/mixcore-sim
