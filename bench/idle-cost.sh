#!/usr/bin/env bash
# Idle cost: CPU time that mixcore-sim uses doing nothing, over a window of
# seconds (default 10), as a percentage of one core, and how often each of
# its threads wakes up a second. It starts the process itself, on a fresh
# simulated board in its own network namespace, and stops it afterwards;
# it measures and ends no process it did not start, and removes everything
# it made. It also counts the HDMI bridge requests a second over the
# window (from the simulated bridge's own count). --sources n plugs a
# 1080p60 source into each of the first n HDMI inputs, --sinks n a sink
# into each of the first n HDMI outputs, before the window. --serial-gone plays the panel controller on a pseudo-terminal of
# its own (panel-tool) and ends it after start-up, so the window shows the
# serial receive thread with its peer gone.
set -euo pipefail
usage() {
    cat <<'USAGE'
usage: bench/idle-cost.sh [--sources <n>] [--sinks <n>] [--serial-gone] [<mixcore-sim> [<seconds>]]

Measures the CPU time a fresh mixcore-sim spends idle, as a percentage of
one core, each thread's wake-ups a second and the HDMI bridge's requests a
second (default binary build/default/mixcore-sim, on a fresh board in a
private network, stopped afterwards). Default window: 10 seconds.
  --sources <n>   plug a 1080p60 source into HDMI inputs 0 to n-1 (0-5)
  --sinks <n>     plug a sink into HDMI outputs 0 to n-1 (0-2)
  --serial-gone   serial port 0's peer (panel-tool, beside the binary)
                  hangs up after start-up
USAGE
}
sources=0
sinks=0
serial_gone=0
while [ $# -gt 0 ]; do
    case "$1" in
        -h | --help) usage; exit 0 ;;
        --sources)
            [ $# -ge 2 ] || { usage >&2; exit 2; }
            case "$2" in [0-5]) sources=$2 ;; *) echo "idle-cost.sh: sources must be 0-5" >&2; exit 2 ;; esac
            shift 2 ;;
        --sinks)
            [ $# -ge 2 ] || { usage >&2; exit 2; }
            case "$2" in [0-2]) sinks=$2 ;; *) echo "idle-cost.sh: sinks must be 0-2" >&2; exit 2 ;; esac
            shift 2 ;;
        --serial-gone) serial_gone=1; shift ;;
        -*) echo "idle-cost.sh: unknown argument $1" >&2; usage >&2; exit 2 ;;
        *) break ;;
    esac
done
bin=${1:-build/default/mixcore-sim}
secs=${2:-10}
[ $# -le 2 ] || { usage >&2; exit 2; }
[ -x "$bin" ] || { echo "idle-cost.sh: $bin is not a program" >&2; exit 1; }
case "$secs" in '' | *[!0-9]* | 0) echo "idle-cost.sh: seconds must be a number" >&2; exit 2 ;; esac
tool=$(dirname "$bin")/panel-tool
if [ "$serial_gone" = 1 ] && [ ! -x "$tool" ]; then
    echo "idle-cost.sh: --serial-gone needs $tool" >&2
    exit 1
fi

root=$(mktemp -d)
pid=
tool_pid=
cleanup() {
    exec 3>&- 2>/dev/null || true
    for p in $pid $tool_pid; do
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    rm -rf "$root"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

if [ "$serial_gone" = 1 ]; then
    # panel-tool reads its commands from a FIFO held open here; "quit" makes
    # the peer go away (it removes its link then).
    mkdir -p "$root/dev"
    mkfifo "$root/panel-in"
    "$tool" -l "$root/dev/ttyS8" <"$root/panel-in" >/dev/null 2>&1 &
    tool_pid=$!
    exec 3>"$root/panel-in"
    for _ in $(seq 50); do [ -e "$root/dev/ttyS8.owner" ] && break; sleep 0.1; done
    [ -e "$root/dev/ttyS8.owner" ] || { echo "idle-cost.sh: panel-tool did not link the line" >&2; exit 1; }
fi

# unshare and sh exec in place, so $! is mixcore-sim itself.
MIXCORE_SIM_ROOT=$root unshare -Urn sh -c 'ip link set lo up; exec "$0"' "$bin" >"$root/log" 2>&1 &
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
if [ "$serial_gone" = 1 ]; then
    echo quit >&3
    exec 3>&-
    wait "$tool_pid" || true
    tool_pid=
    for _ in $(seq 20); do grep -q "uart0 hung up" "$root/log" && break; sleep 0.1; done
    # A build that does not report the hang-up is measured all the same.
    grep -q "uart0 hung up" "$root/log" || echo "idle-cost.sh: mixcore-sim logged no hang-up" >&2
fi

# The bridge's request count so far, from `gsv show` on the world socket.
bridge_requests() {
    perl -MIO::Socket::UNIX -e '
        my $s = IO::Socket::UNIX->new(Peer => $ARGV[0]) or die "world socket: $!\n";
        print $s "gsv show\n";
        while (my $l = <$s>) { print "$1\n" if $l =~ /^requests=(\d+)/; last if $l =~ /^(ok|err)/; }
    ' "$root/world.sock"
}

# Per thread: "tid name voluntary-switches cpu-ticks"; each voluntary
# switch is a wake-up from a sleep.
threads() {
    for t in /proc/"$pid"/task/*; do
        printf '%s %s %s %s\n' "${t##*/}" "$(tr ' ' _ <"$t/comm")" \
            "$(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status")" \
            "$(awk '{print $14+$15}' "$t/stat")"
    done
}
hz=$(getconf CLK_TCK)
w0=$(threads)
r0=$(bridge_requests)
t0=$(awk '{print $14+$15}' "/proc/$pid/stat")
sleep "$secs"
t1=$(awk '{print $14+$15}' "/proc/$pid/stat")
r1=$(bridge_requests)
w1=$(threads)
what="$sources sources, $sinks sinks"
[ "$serial_gone" = 1 ] && what="$what, serial peer gone"
awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$secs" -v w="$what" \
    'BEGIN { printf "mixcore-sim idle, %s: %.2f %% of one core over %d s\n", w, (b-a)*100/hz/s, s }'
awk -v a="$r0" -v b="$r1" -v s="$secs" \
    'BEGIN { printf "  HDMI bridge: %.0f requests a second\n", (b-a)/s }'
# Threads alive through the whole window, in the order they started.
join <(sort <<<"$w0") <(sort <<<"$w1") | sort -n |
    awk -v s="$secs" -v p="$pid" -v hz="$hz" '{
        printf "  thread %s%s: %.1f wake-ups a second, %.2f %% of one core\n",
            $2, ($1 == p ? " (main)" : ""), ($6-$3)/s, ($7-$4)*100/hz/s }'
