#!/usr/bin/env bash
# Time from starting the program to the login dialog on screen, with the database server already
# running. NV_MEDIR_INICIO makes the dialog print the moment it is shown and close itself, so the
# program ends there. Each run is repeated N times (default 5); the first one of a fresh user
# folder also writes the profiles file.
#   bench/bench_inicio.sh [PROGRAM] [N]        (PROGRAM defaults to build/core/norvaxa)
# Uses a scratch user folder, so no settings or profiles of the real user are read or changed.
# The goal is under 1 s.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/core/norvaxa}")
n=${2:-5}
[ -x "$program" ] || { echo "bench_inicio: $program not found (build it first)" >&2; exit 1; }

tmp=$(mktemp -d /tmp/nvbench.XXXXXX)
started=0
cleanup() {
  [ $started -eq 1 ] && tools/dbserver stop "$tmp/srv" >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap cleanup EXIT
if [ -z "${NV_DB_SOCKET:-}" ]; then
  NV_DB_SOCKET=$(tools/dbserver start "$tmp/srv" --fast)
  started=1
fi
export NV_DB_SOCKET HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" XDG_CONFIG_HOME="$tmp/home/config"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} NV_MEDIR_INICIO=1
mkdir -p "$HOME"

total=0
for i in $(seq 1 "$n"); do
  inicio=$(date +%s%3N)
  salida=$("$program" 2>/dev/null || true)
  fin=$(date +%s%3N)
  mostrado=$(printf '%s\n' "$salida" | awk '/^dialogo-login /{print $2; exit}')
  if [ -z "$mostrado" ]; then
    echo "run $i: the login dialog was not shown (is the program built with the login dialog?)" >&2
    exit 1
  fi
  ms=$((mostrado - inicio))
  total=$((total + ms))
  printf 'run %d: login dialog shown after %d ms (program ended after %d ms)\n' "$i" "$ms" "$((fin - inicio))"
done
printf 'mean: %d ms over %d runs\n' "$((total / n))" "$n"
