#!/usr/bin/env bash
# Builds the libFuzzer harnesses in fuzz/ with clang (address and
# undefined-behaviour sanitizers) and runs each for a short fixed time,
# starting from its corpus in fuzz/corpus/<name>, a few at once. The corpus
# itself is left alone; new inputs the run finds stay in
# build/fuzz/work/<name> (merge good ones into the corpus by hand with
# -merge=1).
#
# Leaks are not looked for while fuzzing: a leak check after every input
# that allocated more than it freed would cost more than the inputs. Every
# input the run kept and the whole corpus are replayed afterwards with leak
# detection on.
#
# Extra libFuzzer flags for one harness, one a line, go in
# fuzz/<name>.options; its dictionary in fuzz/<name>.dict.
#
#   FUZZ_SECONDS   time per harness (default 30; the long run is 600)
#   FUZZ_PARALLEL  harnesses run at once (default 4)
#   FUZZ_ONLY      the harnesses to run, by name (default all)
#   FUZZ_JOBS      build parallelism (default 8)
set -euo pipefail
case "${1:-}" in
    -h | --help)
        echo "usage: tools/fuzz-short.sh"
        echo "Builds the fuzz harnesses with clang and runs each for FUZZ_SECONDS (30) from"
        echo "its corpus in fuzz/corpus/<name>, FUZZ_PARALLEL (4) at once, then replays"
        echo "what each kept with leak detection; FUZZ_ONLY names some harnesses (all);"
        echo "FUZZ_JOBS (8) build jobs."
        exit 0 ;;
esac
[ $# -eq 0 ] || { echo "fuzz-short.sh: unknown argument $1 (see --help)" >&2; exit 2; }
cd "$(dirname "$0")/.."
secs=${FUZZ_SECONDS:-30}
parallel=${FUZZ_PARALLEL:-4}
build=build/fuzz

cmake -S . -B "$build" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMIXCORE_SANITIZE=address,undefined \
    -DMIXCORE_FUZZ=ON -DMIXCORE_BUILD_TESTS=OFF -DMIXCORE_BUILD_BENCH=OFF -DMIXCORE_BUILD_UI=OFF \
    >/dev/null
cmake --build "$build" --target fuzzers -j "${FUZZ_JOBS:-8}"

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# One harness: fuzz, then replay what it kept with leak detection. The
# outcome goes to work/<name>.status, the fuzzer's output to work/<name>.log.
run_one() {
    name=$1
    bin=$build/fuzz/fuzz_$name
    corpus=fuzz/corpus/$name
    work=$build/work/$name
    found=$build/work/$name.found
    rm -rf "$work" "$found"
    mkdir -p "$work" "$found"
    set -- -timeout=10 -rss_limit_mb=2048
    if [ -f "fuzz/$name.dict" ]; then set -- "$@" -dict="fuzz/$name.dict"; fi
    if [ -f "fuzz/$name.options" ]; then
        while read -r opt; do
            case $opt in '' | '#'*) ;; *) set -- "$@" "$opt" ;; esac
        done <"fuzz/$name.options"
    fi
    status=ok
    if ! ASAN_OPTIONS=detect_leaks=0 "$bin" "$@" -max_total_time="$secs" -detect_leaks=0 \
        -print_final_stats=1 -artifact_prefix="$found/" "$work" "$corpus" \
        >"$build/work/$name.log" 2>&1; then
        status=FAILED
    elif ! ASAN_OPTIONS=detect_leaks=1 "$bin" "$@" -runs=0 -detect_leaks=1 \
        -artifact_prefix="$found/" "$work" "$corpus" >"$build/work/$name.leaks.log" 2>&1; then
        status=LEAKS
    fi
    echo "$status" >"$build/work/$name.status"
}

mkdir -p "$build/work"
names=${FUZZ_ONLY:-$(for c in fuzz/corpus/*/; do basename "$c"; done)}
running=0
for name in $names; do
    echo "fuzz: $name for ${secs}s"
    run_one "$name" &
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait

status=0
printf '%-10s %12s %10s %8s %8s  %s\n' harness executions exec/s new rss_mb result
for name in $names; do
    log=$build/work/$name.log
    figure() { sed -n "s/^stat::$1: *//p" "$log" | tail -1; }
    result=$(cat "$build/work/$name.status" 2>/dev/null || echo FAILED)
    printf '%-10s %12s %10s %8s %8s  %s\n' "$name" "$(figure number_of_executed_units)" \
        "$(figure average_exec_per_sec)" "$(figure new_units_added)" "$(figure peak_rss_mb)" "$result"
    if [ "$result" != ok ]; then
        status=1
        case $result in
        LEAKS) tail -n 40 "$build/work/$name.leaks.log" ;;
        *) tail -n 40 "$log" ;;
        esac
        echo "fuzz: $name $result (reproducer in $build/work/$name.found/)"
    fi
done
exit $status
