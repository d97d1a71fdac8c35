#!/usr/bin/env bash
# The layering check: lists every symbol a floor takes from a floor above
# it (or from the other library of its own floor) and fails on any of them
# but the one the system needs: the dispatcher's power command (104 sub 16)
# runs the power-on sequence again.
#
#   tools/check-floors.sh core=<libmixcore_core.a> hdmi=<...> ... app=<...>
#
# Floors, bottom up: core 1, hdmi and audio 2, video 3, control 4, app 5.
# The board seam (floor 0) and the simulated board are no floor library.
set -euo pipefail
export LC_ALL=C
NM=${NM:-nm}

# The one call up the stack: "<floor> <symbol> <floor it is taken from>".
ALLOWED='control|Sys_PowerOn()|app'

declare -A rank=([core]=1 [hdmi]=2 [audio]=2 [video]=3 [control]=4 [app]=5)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for arg in "$@"; do
    floor=${arg%%=*}
    lib=${arg#*=}
    [ -n "${rank[$floor]:-}" ] || { echo "unknown floor: $floor" >&2; exit 2; }
    [ -r "$lib" ] || { echo "no library for floor $floor: $lib" >&2; exit 2; }
    # member<TAB>symbol, demangled; -A prefixes "archive:member:".
    "$NM" -A -C --defined-only "$lib" 2>/dev/null |
        awk -v fl="$floor" '{
            split($0, p, ":"); m = p[2]
            line = substr($0, length(p[1]) + length(p[2]) + 3)
            if (!match(line, /^[0-9a-fA-F]+ [TDBRVWGSiu] /)) next
            print substr(line, RLENGTH + 1) "\t" fl "\t" m
        }' >>"$tmp/defs"
    "$NM" -A -C -u "$lib" 2>/dev/null |
        awk -v fl="$floor" '{
            split($0, p, ":"); m = p[2]
            line = substr($0, length(p[1]) + length(p[2]) + 3)
            sub(/^ *U /, "", line)
            print line "\t" fl "\t" m
        }' >>"$tmp/undefs"
done

[ -s "$tmp/defs" ] || { echo "no symbols read from the floor libraries" >&2; exit 2; }

ranks=""
for f in "${!rank[@]}"; do ranks="$ranks $f=${rank[$f]}"; done

# A symbol also defined on the user's own floor or below (an inline
# function's weak copy, say) is no call up.
awk -F'\t' -v ranks="$ranks" -v allowed="$ALLOWED" '
    BEGIN { n = split(ranks, r, " "); for (i = 1; i <= n; i++) { split(r[i], kv, "="); rk[kv[1]] = kv[2] } }
    FNR == NR {
        sym = $1; fl = $2
        defs[sym, fl] = 1
        if (!(sym in low) || rk[fl] < low[sym]) { low[sym] = rk[fl]; where[sym] = fl "/" $3 }
        next
    }
    {
        sym = $1; uf = $2; um = $3
        if (!(sym in low) || (sym, uf) in defs || low[sym] < rk[uf]) next
        df = where[sym]; sub(/\/.*/, "", df)
        side = rk[df] == rk[uf] ? "beside it" : "above it"
        if (uf "|" sym "|" df == allowed) {
            printf "allowed: %s/%s takes %s from %s (the power command re-runs power-on)\n", uf, um, sym, where[sym]
        } else {
            printf "LAYERING: %s/%s takes %s from %s, a floor %s\n", uf, um, sym, where[sym], side
            bad++
        }
    }
    END {
        if (bad) { printf "%d symbol(s) taken from a floor above or beside\n", bad; exit 1 }
        print "layering: no floor takes a call from above but the one named"
    }' "$tmp/defs" "$tmp/undefs"
