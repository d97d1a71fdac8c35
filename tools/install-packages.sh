#!/usr/bin/env bash
# Installs the Debian packages named in the given lists (one a line, # comments)
# that are missing. As root it runs apt-get; otherwise it says what to install.
set -euo pipefail
case "${1:-}" in
    -h | --help)
        echo "usage: tools/install-packages.sh <list>..."
        echo "Installs the Debian packages of the lists (one a line, # comments) that are"
        echo "missing: with apt-get as root, otherwise it prints what to install."
        exit 0 ;;
    -*) echo "install-packages.sh: unknown argument $1" >&2; exit 2 ;;
esac
missing=()
for list in "$@"; do
    [ -f "$list" ] || continue
    while read -r pkg _; do
        case "$pkg" in ''|'#'*) continue ;; esac
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done < "$list"
done
[ ${#missing[@]} -eq 0 ] && exit 0
# Root of a private namespace (unshare -Ur) is not root of the machine.
if [ "$(id -u)" -ne 0 ] || [ ! -w /var/lib/dpkg ]; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them as root: apt-get install ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
