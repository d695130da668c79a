#!/usr/bin/env bash
# The local three-node test cluster: its start (a new cluster, then a restart of the stopped one)
# and documents saved per second on one node alone and on three nodes at once (bench_cluster).
#   bench/cluster.sh [documents per workstation]
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-500}
cmake --build build --target bench_cluster >/dev/null
tmp=$(mktemp -d /tmp/nvbench-cluster.XXXXXX)
trap 'tools/dbserver cluster stop "$tmp" >/dev/null 2>&1 || true; rm -rf "$tmp"' EXIT
t() { local s e; s=$(date +%s.%N); "$@" >/dev/null; e=$(date +%s.%N); awk -v a="$s" -v b="$e" 'BEGIN{printf "%.1f", b-a}'; }
fresh=$(t tools/dbserver cluster start "$tmp" --fast)
stop=$(t tools/dbserver cluster stop "$tmp")
warm=$(t tools/dbserver cluster start "$tmp" --fast)
echo "cluster of 3 nodes: new ${fresh} s, restart ${warm} s, stop ${stop} s"
build/bench/bench_cluster "$(paste -sd: "$tmp/sockets")" "$n"
