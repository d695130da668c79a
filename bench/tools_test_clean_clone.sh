#!/usr/bin/env bash
# Wall time of tools/test on a clean clone of the current main (packages already installed;
# ccache is disabled so the figure is that of a first build).
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d /tmp/nvclone.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
git clone -q . "$tmp/norvaxa"
cd "$tmp/norvaxa"
s=$(date +%s.%N)
CCACHE_DISABLE=1 tools/test >"$tmp/test.log" 2>&1 || { tail -30 "$tmp/test.log"; exit 1; }
e=$(date +%s.%N)
tail -3 "$tmp/test.log"
printf 'tools/test on a clean clone: %.1f s with %d cores\n' "$(awk -v a="$s" -v b="$e" 'BEGIN{print b-a}')" "$(nproc)"
