#!/usr/bin/env bash
# Time to bring up the private server: a fresh data folder (first start, includes creating the
# system tables) and a warm restart, each repeated N times (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-5}
tmp=$(mktemp -d /tmp/nvbench.XXXXXX)
trap 'tools/dbserver stop "$tmp/srv" >/dev/null 2>&1 || true; rm -rf "$tmp"' EXIT
t() { local s e; s=$(date +%s.%N); "$@" >/dev/null; e=$(date +%s.%N); awk -v a="$s" -v b="$e" "BEGIN{print b-a}"; }
for i in $(seq 1 "$n"); do
  rm -rf "$tmp/srv"
  fresh=$(t tools/dbserver start "$tmp/srv" --fast)
  tools/dbserver stop "$tmp/srv"
  warm=$(t tools/dbserver start "$tmp/srv" --fast)
  stop=$(t tools/dbserver stop "$tmp/srv")
  printf 'run %d: fresh start %.2f s, warm start %.2f s, stop %.2f s\n' "$i" "$fresh" "$warm" "$stop"
done
