#!/usr/bin/env bash
# Idle cost: CPU time that mixcore-sim uses doing nothing, over a window of
# seconds (default 10), as a percentage of one core. The process runs on a
# fresh simulated board in its own network namespace; with a third argument
# that many HDMI inputs (0-5) get a 1080p60 source plugged before the window.
set -euo pipefail
bin=${1:-build/default/mixcore-sim}
secs=${2:-10}
sources=${3:-0}
root=$(mktemp -d)
unshare -Urn sh -c "ip link set lo up; MIXCORE_SIM_ROOT=$root exec $bin" >/dev/null 2>&1 &
sleep 3 # start-up is not idle
pid=$(pgrep -n -f "^$bin" || pgrep -n mixcore-sim)
if [ "$sources" -gt 0 ]; then
    # One world request a line on the board's socket; perl's own socket module.
    perl -MIO::Socket::UNIX -e '
        my ($path, $n) = @ARGV;
        my $s = IO::Socket::UNIX->new(Peer => $path) or die "world socket: $!\n";
        for my $i (0 .. $n - 1) {
            print $s "source $i plug 10\n";
            while (my $l = <$s>) { last if $l =~ /^(ok|err)/; }
        }' "$root/world.sock" "$sources"
    sleep 1 # the inputs settle
fi
hz=$(getconf CLK_TCK)
t0=$(awk '{print $14+$15}' /proc/$pid/stat)
sleep "$secs"
t1=$(awk '{print $14+$15}' /proc/$pid/stat)
kill "$pid" 2>/dev/null || true
wait 2>/dev/null || true
rm -rf "$root"
awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$secs" -v n="$sources" \
    'BEGIN { printf "mixcore-sim idle, %d sources: %.2f %% of one core over %d s\n", n, (b-a)*100/hz/s, s }'
