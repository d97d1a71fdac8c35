#!/usr/bin/env bash
# Include circles that span two folders. A module is a header and its
# source (core/fan.h and core/fan.cpp are one); module A reaches module B
# when a file of A includes B's header. A circle inside one folder is that
# folder's business; one across folders means two floors lean on each other.
# Prints each such circle and exits 1 when there is one.
#
#   tools/include-circles.sh [folder ...]   (default: mixcore's and the board's)
#   SRC=<tree> to look at another checkout.
set -euo pipefail
cd "${SRC:-$(dirname "$0")/..}"
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(board core hdmi audio video control app sim)

for d in "${folders[@]}"; do
    [ -d "$d" ] || continue
    find "$d" -name '*.h' -o -name '*.cpp'
done | sort | while read -r f; do
    from=${f%.*}
    sed -n 's/^#include "\([^"]*\)\.h".*/\1/p' "$f" | while read -r to; do
        if [ "$to" != "$from" ]; then echo "$from $to"; fi
    done
done | sort -u | awk '
    { out[$1] = out[$1] " " $2; edge[NR] = $0 }
    function folder(m) { sub(/\/.*/, "", m); return m }
    # Breadth-first from `start`; the path to `goal` as text, or "".
    function path(start, goal,    q, head, tail, seen, prev, u, n, i, v, k, p) {
        delete seen; delete prev
        head = tail = 1; q[1] = start; seen[start] = 1
        while (head <= tail) {
            u = q[head++]
            if (u == goal) {
                p = u
                while (u != start) { u = prev[u]; p = u " -> " p }
                return p
            }
            n = split(out[u], v, " ")
            for (i = 1; i <= n; i++)
                if (!(v[i] in seen)) { seen[v[i]] = 1; prev[v[i]] = u; q[++tail] = v[i] }
        }
        return ""
    }
    END {
        for (k = 1; k <= NR; k++) {
            split(edge[k], e, " ")
            if (folder(e[1]) == folder(e[2])) continue
            p = path(e[2], e[1])
            if (p == "") continue
            circle = e[1] " -> " p
            if (!(circle in shown)) { shown[circle] = 1; print "circle: " circle; found++ }
        }
        if (found) exit 1
        print "no include circle spans two folders"
    }'
