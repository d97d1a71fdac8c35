#!/usr/bin/env bash
# Checks the cross-built binaries: statically linked aarch64, and mixcore-sim
# starts under qemu-user on a fresh simulated board and reaches power-on.
set -euo pipefail
case "${1:-}" in
    -h | --help)
        echo "usage: tools/check-aarch64.sh [<build dir>]   (default build/aarch64)"
        echo "Checks that mixcore and mixcore-sim there are static aarch64 binaries and that"
        echo "mixcore-sim reaches power-on under qemu-user on a fresh simulated board."
        exit 0 ;;
    -*) echo "check-aarch64.sh: unknown argument $1" >&2; exit 2 ;;
esac
[ $# -le 1 ] || { echo "check-aarch64.sh: one build folder at most" >&2; exit 2; }
dir=${1:-build/aarch64}
for bin in mixcore mixcore-sim; do
    desc=$(file -b "$dir/$bin")
    echo "$bin: $desc"
    case "$desc" in
        *"ARM aarch64"*"statically linked"*) ;;
        *) echo "$bin is not a statically linked aarch64 binary" >&2; exit 1 ;;
    esac
done
root=$(mktemp -d)
log="$root.log"
MIXCORE_SIM_ROOT="$root" timeout 5 qemu-aarch64-static "$dir/mixcore-sim" >"$log" 2>&1 || true
rm -rf "$root"
if grep -q "^Power ON " "$log"; then
    echo "mixcore-sim (aarch64) started under qemu-user and reached power-on"
    rm -f "$log"
else
    echo "mixcore-sim (aarch64) did not reach power-on under qemu-user:" >&2
    cat "$log" >&2
    exit 1
fi
