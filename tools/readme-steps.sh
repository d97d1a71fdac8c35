#!/usr/bin/env bash
# Follows the README's "First steps" literally, on a fresh copy of the tree
# (the tracked files as they stand, as a clone would have them): the board
# is built and started, answers the device-type query of the control client,
# takes a key press on its world socket, and stops, removing its links and
# its socket.
set -euo pipefail
usage() {
    cat <<'USAGE'
usage: tools/readme-steps.sh [-j N] [--keep]

Copies the tracked files of this tree to a fresh folder, runs the README's
"First steps" block there line by line, and checks what each step shows.

  -j N    build jobs (default $MIXCORE_JOBS, else the number of cores)
  --keep  leave the fresh folder behind (its path is printed)
USAGE
}
keep=0
own_arg() { [ "$1" = --keep ] && keep=1; }
source "$(dirname "$0")/args.inc"
cd "$(dirname "$0")/.."

work=$(mktemp -d "${TMPDIR:-/tmp}/mixcore-readme-XXXXXX")
finish() {
    if [ "$keep" = 1 ]; then echo "readme-steps: kept $work"; else rm -rf "$work"; fi
}
trap finish EXIT
mkdir "$work/tree"
# Uncommitted changes to tracked files count, untracked files do not.
rev=$(git stash create)
git archive "${rev:-HEAD}" | tar -x -C "$work/tree"

# The first indented block after the "## First steps" heading.
awk '/^## /{ inside = ($0 == "## First steps") ; next }
     inside && /^    / { print substr($0, 5); seen = 1; next }
     inside && seen && !/^    / && NF { exit }' README.md >"$work/steps"
[ -s "$work/steps" ] || { echo "readme-steps: no First steps block in README.md" >&2; exit 1; }
echo "readme-steps: running in $work/tree:"
sed 's/^/    /' "$work/steps"

# Fed to a shell as typed: the first line's private-network shell reads the
# lines after it.
cd "$work/tree"
status=0
MIXCORE_JOBS=$jobs SHELL=/bin/bash timeout 900 bash <"$work/steps" >"$work/out" 2>&1 || status=$?
cat "$work/out"

fail() {
    echo "readme-steps: FAILED: $*" >&2
    [ -f sim.log ] && { echo "--- sim.log, its end:" >&2; tail -20 sim.log >&2; }
    exit 1
}
[ "$status" = 0 ] || fail "the steps ended with status $status"
grep -q '^answer    <F00006801410201ad>' "$work/out" || fail "no answer to the device-type query"
grep -q '^ok seq=' "$work/out" || fail "the world socket did not take the key"
grep -q '^recv origin_key_value =50_0x32' "$work/out" || fail "the log did not show the key"
for _ in $(seq 50); do
    [ -e simroot/world.sock ] || [ -L simroot/dev/ttyS8 ] || break
    sleep 0.1
done
[ -e simroot/world.sock ] && fail "the board left simroot/world.sock behind"
[ -L simroot/dev/ttyS8 ] && fail "the board left simroot/dev/ttyS8 behind"
grep -q 'recv origin_key_value =50_0x32' sim.log || fail "mixcore did not hear the key"
grep -q 'board stopped' sim.log || fail "the board did not stop cleanly"
echo "readme-steps: the README's first steps work"
