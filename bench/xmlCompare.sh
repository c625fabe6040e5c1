#!/usr/bin/env bash
# Parses and writes the generated 4 MB document of bench/xmlBench.cpp with the
# engine's XML document model and with libxml2 (installed here when missing;
# never linked into the engine), in a release build (build-release/), and
# prints both rates and the ratio of their times (target: at most 2).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

build=${KORVAL_BENCH_BUILD:-$root/build-release}
if ! pkg-config --exists libxml-2.0 2>/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends libxml2-dev pkg-config
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVAL_BUILD_TESTS=OFF -DKORVAL_BUILD_BENCH=ON \
  > /dev/null
cmake --build "$build" --target korval_bench korval_xml_anchor_bench -j "${KORVAL_BUILD_JOBS:-4}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
filter='BM_Xml(Parse|Write)$'
"$build/korval_bench" --benchmark_filter="$filter" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=json > "$work/korval.json"
"$build/korval_xml_anchor_bench" --benchmark_filter="$filter" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=json > "$work/libxml2.json"

python3 - "$work/korval.json" "$work/libxml2.json" <<'PY'
import json, sys

def medians(path):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    return {r["run_name"]: r for r in runs if r.get("aggregate_name") == "median"}

korval, anchor = medians(sys.argv[1]), medians(sys.argv[2])
print(f"{'case':<12} {'korval MB/s':>12} {'libxml2 MB/s':>13} {'time ratio':>11}")
for name in ("BM_XmlParse", "BM_XmlWrite"):
    k, a = korval[name], anchor[name]
    k_rate, a_rate = k["bytes_per_second"] / 1e6, a["bytes_per_second"] / 1e6
    print(f"{name[6:]:<12} {k_rate:12.1f} {a_rate:13.1f} {a_rate / k_rate:11.2f}")
PY
