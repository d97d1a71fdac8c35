#!/usr/bin/env bash
# Idle cost: CPU time that mixcore-sim uses doing nothing, over a window of
# seconds (default 10), as a percentage of one core. It starts the process
# on a fresh simulated board in its own network namespace, or measures the
# process given by --pid; it stops only a process it started. --sources n
# plugs a 1080p60 source into each of the first n HDMI inputs, --sinks n a
# sink into each of the first n HDMI outputs, of a process it starts,
# before the window.
set -euo pipefail
usage() {
    cat <<'USAGE'
usage: bench/idle-cost.sh [--sources <n>] [--sinks <n>] [<mixcore-sim> [<seconds>]]
       bench/idle-cost.sh --pid <pid> [<seconds>]

Measures the CPU time mixcore-sim spends idle, as a percentage of one core:
either a fresh one it starts (default build/default/mixcore-sim, on a fresh
board in a private network, stopped afterwards) or the running process <pid>
(left running). Default window: 10 seconds. --sources <n> (0-5) plugs a
1080p60 source into HDMI inputs 0 to n-1, --sinks <n> (0-2) a sink into
HDMI outputs 0 to n-1, of the process it starts.
USAGE
}
pid=
sources=0
sinks=0
while [ $# -gt 0 ]; do
    case "$1" in
        -h | --help) usage; exit 0 ;;
        --pid) [ $# -ge 2 ] || { usage >&2; exit 2; }; pid=$2; shift 2 ;;
        --sources)
            [ $# -ge 2 ] || { usage >&2; exit 2; }
            case "$2" in [0-5]) sources=$2 ;; *) echo "idle-cost.sh: sources must be 0-5" >&2; exit 2 ;; esac
            shift 2 ;;
        --sinks)
            [ $# -ge 2 ] || { usage >&2; exit 2; }
            case "$2" in [0-2]) sinks=$2 ;; *) echo "idle-cost.sh: sinks must be 0-2" >&2; exit 2 ;; esac
            shift 2 ;;
        -*) echo "idle-cost.sh: unknown argument $1" >&2; usage >&2; exit 2 ;;
        *) break ;;
    esac
done
if [ -n "$pid" ]; then
    secs=${1:-10}
    [ $# -le 1 ] || { usage >&2; exit 2; }
    [ -r "/proc/$pid/stat" ] || { echo "idle-cost.sh: no process $pid" >&2; exit 1; }
else
    bin=${1:-build/default/mixcore-sim}
    secs=${2:-10}
    [ $# -le 2 ] || { usage >&2; exit 2; }
    [ -x "$bin" ] || { echo "idle-cost.sh: $bin is not a program" >&2; exit 1; }
fi
case "$secs" in '' | *[!0-9]* | 0) echo "idle-cost.sh: seconds must be a number" >&2; exit 2 ;; esac

root=
if [ -z "$pid" ]; then
    root=$(mktemp -d)
    # unshare and sh exec in place, so $! is mixcore-sim itself.
    MIXCORE_SIM_ROOT=$root unshare -Urn sh -c 'ip link set lo up; exec "$0"' "$bin" >/dev/null 2>&1 &
    pid=$!
    sleep 3 # start-up is not idle
    [ -r "/proc/$pid/stat" ] || { echo "idle-cost.sh: $bin ended during start-up" >&2; exit 1; }
    if [ "$sources" -gt 0 ] || [ "$sinks" -gt 0 ]; then
        # One world request a line on the board's socket, with perl's own
        # socket module; every answer ends in "ok" or "err".
        perl -MIO::Socket::UNIX -e '
            my ($path, $n, $m) = @ARGV;
            my $s = IO::Socket::UNIX->new(Peer => $path) or die "world socket: $!\n";
            my @lines = ((map { "source $_ plug 10" } 0 .. $n - 1), (map { "sink $_ plug" } 0 .. $m - 1));
            for my $line (@lines) {
                print $s "$line\n";
                while (my $l = <$s>) { die "$line: $l" if $l =~ /^err/; last if $l =~ /^ok/; }
            }' "$root/world.sock" "$sources" "$sinks"
        sleep 7 # the inputs lock and are reported, the outputs become stable
    fi
fi
hz=$(getconf CLK_TCK)
t0=$(awk '{print $14+$15}' "/proc/$pid/stat")
sleep "$secs"
t1=$(awk '{print $14+$15}' "/proc/$pid/stat")
if [ -n "$root" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -rf "$root"
fi
awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$secs" -v n="$sources" -v m="$sinks" \
    'BEGIN { printf "mixcore-sim idle, %d sources, %d sinks: %.2f %% of one core over %d s\n", n, m, (b-a)*100/hz/s, s }'
