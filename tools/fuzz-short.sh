#!/bin/sh
# Builds the libFuzzer harnesses in fuzz/ with clang (address and
# undefined-behaviour sanitizers) and runs each for a short fixed time,
# starting from its corpus in fuzz/corpus/<name>. The corpus itself is left
# alone; new inputs the run finds stay in build/fuzz/work/<name> (merge good
# ones into the corpus by hand with -merge=1).
#
#   FUZZ_SECONDS  time per harness (default 30)
#   FUZZ_JOBS     build parallelism (default 8)
set -eu
cd "$(dirname "$0")/.."
secs=${FUZZ_SECONDS:-30}
build=build/fuzz

cmake -S . -B "$build" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMIXCORE_SANITIZE=address,undefined \
    -DMIXCORE_FUZZ=ON -DMIXCORE_BUILD_TESTS=OFF -DMIXCORE_BUILD_BENCH=OFF -DMIXCORE_BUILD_UI=OFF \
    >/dev/null
cmake --build "$build" --target fuzzers -j "${FUZZ_JOBS:-8}"

status=0
for corpus in fuzz/corpus/*/; do
    name=$(basename "$corpus")
    bin=$build/fuzz/fuzz_$name
    work=$build/work/$name
    rm -rf "$work"
    mkdir -p "$work"
    set -- -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
    if [ -f "fuzz/$name.dict" ]; then set -- "$@" -dict="fuzz/$name.dict"; fi
    echo "fuzz: $name for ${secs}s"
    if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$bin" "$@" "$work" "$corpus"; then
        echo "fuzz: $name FAILED (reproducer in the current directory)"
        status=1
    fi
done
exit $status
