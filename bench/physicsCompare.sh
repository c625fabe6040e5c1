#!/usr/bin/env bash
# Runs the 2-D physics pair benchmarks of bench/k2dPhysicsBench.cpp in a release
# build (build-release/) and the same shapes and motions through Box2D 2.4.1
# (libbox2d-dev, installed here when missing). The Box2D anchor is compiled
# here on its own, outside the engine's build, and links nothing of it.
# Prints per pair kind korval's time, Box2D's and their ratio (target: at
# most 3), korval's heap allocations per pair and the record's size, then
# Box2D's whole-world step for both shared scenes at 1,000 and 4,000 bodies
# and how it grows with the body count.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

build=${KORVAL_BENCH_BUILD:-$root/build-release}
if ! pkg-config --exists box2d 2>/dev/null || ! pkg-config --exists benchmark 2>/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends libbox2d-dev libbenchmark-dev pkg-config
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVAL_BUILD_TESTS=OFF -DKORVAL_BUILD_BENCH=ON \
  > /dev/null
cmake --build "$build" --target korval_bench -j "${KORVAL_BUILD_JOBS:-2}"
anchor="$build/korval_box2d_anchor_bench"
# shellcheck disable=SC2046
"${CXX:-c++}" -std=c++17 -O2 -DNDEBUG -I"$root/bench" \
  "$root/bench/anchors/box2dBench.cpp" "$root/bench/physicsScenes.cpp" \
  $(pkg-config --cflags --libs box2d) -lbenchmark_main -lbenchmark -lpthread -o "$anchor"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=json)
"$build/korval_bench" --benchmark_filter='BM_PhysicsPair/' "${runs[@]}" > "$work/korval.json"
"$anchor" --benchmark_filter='BM_PhysicsPair/' "${runs[@]}" > "$work/box2d.json"
"$anchor" --benchmark_filter='BM_PhysicsSceneStep/' --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true --benchmark_format=json > "$work/box2dScenes.json"

python3 - "$work/korval.json" "$work/box2d.json" "$work/box2dScenes.json" <<'PY'
import json, math, sys

def medians(path):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    return {r["run_name"]: r for r in runs if r.get("aggregate_name") == "median"}

def nanoseconds(run):
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[run["time_unit"]]
    return run["cpu_time"] * scale

korval, box2d, scenes = medians(sys.argv[1]), medians(sys.argv[2]), medians(sys.argv[3])
print(f"{'pair':<24} {'korval ns':>10} {'Box2D ns':>9} {'ratio':>6} {'allocs/pair':>12}")
worst = {}
for name in sorted(box2d, key=list(box2d).index):
    k, a = korval.get(name), box2d[name]
    case = name.split("/", 1)[1]
    if k is None:
        print(f"{case:<24} {'-':>10} {nanoseconds(a):9.1f} {'-':>6}")
        continue
    ratio = nanoseconds(k) / nanoseconds(a)
    kind = case.split("/")[0]
    worst[kind] = max(worst.get(kind, 0.0), ratio)
    print(f"{case:<24} {nanoseconds(k):10.1f} {nanoseconds(a):9.1f} {ratio:6.2f} {k.get('allocsPerPair', 0):12.2f}")
for kind, ratio in worst.items():
    print(f"worst ratio {kind:<12} {ratio:6.2f}  (target 3)")
sizes = {int(r["recordBytes"]) for r in korval.values() if "recordBytes" in r}
if sizes:
    print(f"sizeof(k2dPhysics) {sizes.pop()} bytes")

print()
print(f"{'Box2D world step':<24} {'1000 ms':>9} {'4000 ms':>9} {'growth':>7} {'exponent':>9}")
for scene in ("dropped", "arena"):
    small = scenes[f"BM_PhysicsSceneStep/{scene}/1000/iterations:150"]
    large = scenes[f"BM_PhysicsSceneStep/{scene}/4000/iterations:150"]
    growth = nanoseconds(large) / nanoseconds(small)
    print(f"{scene:<24} {nanoseconds(small) / 1e6:9.3f} {nanoseconds(large) / 1e6:9.3f} {growth:7.2f} "
          f"{math.log(growth) / math.log(4):9.2f}")
PY
