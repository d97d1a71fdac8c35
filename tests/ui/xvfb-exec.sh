#!/usr/bin/env bash
# Runs a command on an X server of its own: xvfb-exec.sh <w>x<h> command...
# The server picks a free display itself (-displayfd), so tests started in
# parallel never take the same one.
set -euo pipefail
screen=$1
shift
dir=$(mktemp -d)
trap 'kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; rm -rf "$dir"' EXIT
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
xpid=$!
if ! read -r -t 30 display <"$dir/display"; then
    echo "xvfb-exec: no X server" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$display"
unset XAUTHORITY
set +e
"$@"
rc=$?
set -e
exit $rc
