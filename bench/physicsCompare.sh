#!/usr/bin/env bash
# Runs the 2-D physics pair benchmarks of bench/k2dPhysicsBench.cpp in a release
# build (build-release/) and the same shapes and motions through Box2D 2.4.1
# (libbox2d-dev, installed here when missing). The Box2D anchor is compiled
# here on its own, outside the engine's build, and links nothing of it.
# Prints per pair kind korval's time, Box2D's and their ratio (target: at
# most 3), korval's heap allocations per pair and the record's size, then
# Box2D's whole-world step for both shared scenes at 1,000 and 4,000 bodies
# and how it grows with the body count. Last, the 2-D scene's tick of 1,000,
# 10,000 and 50,000 moving bodies beside Box2D's step over the same bodies
# with every contact filtered out (target: at most 2 x Box2D, under 0.5 us
# per object at 10,000, linear in the count; 0 heap requests per tick),
# spawning beside its floor (target: at most 3 x) and an area query over a
# tenth of 50,000 objects beside the same query over only what it finds
# (target: at most 1.2 x).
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
"$build/korval_bench" --benchmark_filter='BM_Scene(Tick|Spawn|FindObjects)' "${runs[@]}" > "$work/korvalScene.json"
"$anchor" --benchmark_filter='BM_SceneTick/' "${runs[@]}" > "$work/box2dTick.json"

python3 - "$work/korval.json" "$work/box2d.json" "$work/box2dScenes.json" "$work/korvalScene.json" \
  "$work/box2dTick.json" <<'PY'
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

scene, tick = medians(sys.argv[4]), medians(sys.argv[5])
print()
print(f"{'scene tick':<12} {'korval us':>10} {'Box2D us':>9} {'ratio':>6} {'ns/object':>10} {'allocs/tick':>12}")
perObject = {}
for count in (1000, 10000, 50000):
    name = f"BM_SceneTick/arena/{count}"
    k, a = scene[name], tick[name]
    perObject[count] = nanoseconds(k) / count
    print(f"{count:<12} {nanoseconds(k) / 1e3:10.1f} {nanoseconds(a) / 1e3:9.1f} "
          f"{nanoseconds(k) / nanoseconds(a):6.2f} {perObject[count]:10.1f} {k.get('allocsPerTick', 0):12.2f}")
print(f"per-object cost 10,000 / 1,000: {perObject[10000] / perObject[1000]:.2f}, "
      f"50,000 / 10,000: {perObject[50000] / perObject[10000]:.2f}  (linear: about 1)")
spawn, floor = scene["BM_SceneSpawn"], scene["BM_SceneSpawnFloor"]
print(f"spawning {spawn['items_per_second']:.0f} objects/s, {spawn['bytesPerObject']:.0f} bytes each; "
      f"floor {floor['items_per_second']:.0f}/s; ratio {floor['items_per_second'] / spawn['items_per_second']:.2f}"
      f"  (target 3)")
tenth, only = scene["BM_SceneFindObjects/tenthOf50000"], scene["BM_SceneFindObjects/onlyTheFound"]
print(f"findObjects over a tenth of 50,000: {nanoseconds(tenth) / 1e3:.1f} us, over only the "
      f"{only['found']:.0f} found: {nanoseconds(only) / 1e3:.1f} us; ratio "
      f"{nanoseconds(tenth) / nanoseconds(only):.2f}  (target 1.2)")
PY
