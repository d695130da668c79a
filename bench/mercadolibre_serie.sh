#!/usr/bin/env bash
# A series of marketplace synchronisations of 1,000 orders, each on a private server started afresh
# (2G buffer pool, as a firm's dedicated one): each run's first-run time and the server's CPU for it,
# then the median and how many runs stayed under the goal of 10 s. The server's CPU for the same
# statements shows how fast the machine was during each run.
#   bench/mercadolibre_serie.sh [runs] [binary]   (default 10 runs of build/bench/bench_mercadolibre)
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-10}
bin=${2:-build/bench/bench_mercadolibre}
[ -x "$bin" ] || { echo "build it first: cmake --build build --target bench_mercadolibre" >&2; exit 1; }
tmp=$(mktemp -d /tmp/nvbench.XXXXXX)
trap 'tools/dbserver stop "$tmp/srv" >/dev/null 2>&1 || true; rm -rf "$tmp"' EXIT
tiempos=()
for i in $(seq 1 "$n"); do
  tools/dbserver stop "$tmp/srv" >/dev/null 2>&1 || true
  sock=$(tools/dbserver start "$tmp/srv" --fast --pool 2G)
  pid=$(cat "$tmp/srv/mariadbd.pid")
  antes=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  linea=$(TZ=America/Argentina/Buenos_Aires NV_DB_SOCKET=$sock "$bin" 1000 2>&1 | grep 'primera' || true)
  despues=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  t=$(sed -E 's/.*: ([0-9.]+) s.*/\1/' <<<"$linea")
  [ -n "$t" ] || { echo "run $i failed" >&2; exit 1; }
  tiempos+=("$t")
  printf '%s run %d: %s s, server CPU %.2f s, load %s\n' "$(date +%H:%M:%S)" "$i" "$t" \
    "$(awk -v a="$antes" -v b="$despues" -v hz="$(getconf CLK_TCK)" 'BEGIN{print (b-a)/hz}')" \
    "$(cut -d' ' -f1 /proc/loadavg)"
done
printf '%s\n' "${tiempos[@]}" | sort -n | awk '{v[NR]=$1; if ($1 < 10) u++} END{
  m = (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2;
  printf "%d runs: median %.2f s, min %.2f s, max %.2f s, under 10 s in %d\n", NR, m, v[1], v[NR], u}'
