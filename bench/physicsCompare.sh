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
# (target: at most 1.2 x). Then the 2-D scene's tick with collisions beside
# Box2D's world step, both on the shared container and arena scenes at 250,
# 1,000, 4,000 and 16,000 bodies (60 warm-up and 300 timed ticks; mean, median
# and 99th percentile per tick; target: at most 3 x Box2D), the growth from
# 1,000 to 4,000 bodies, the scene's counters, ns per potential collision,
# heap requests per tick (target 0) and a hash of every position at the end;
# and the cost of a script "onCollision" against a bare call of the same
# method with ready-made texts (target: at most 2 x). Last, the scene's tick
# with one trigger holding 5,000 moving objects and with 1,000 triggers
# holding five each, beside Box2D's step of sensor fixtures over the same
# bodies (target: at most 2 x). Last, the pile: 500, 2,000 and 8,000 circles
# of radius 1 poured into an open box (bench/physicsScenes.h) for 600 ticks,
# each run alone and pinned to one processor, korval and Box2D with its
# discrete solver (continuous collision off, no sleeping) and with its
# defaults (continuous collision and sleeping on) taking turns over 5 rounds:
# the median tick's processor time, and the end state of each side (bodies
# inside the box, below its floor, at rest, the pile's height). Worlds that
# differ (a body lost, fewer than 95% at rest, heights more than a third
# apart) print so and no ratio. Targets at 2,000 and 8,000: korval at most
# 1.5 x Box2D's discrete solver, its cost growing at most as N^1.1 from 500
# to 8,000. Last, the deep piles (bench/physicsScenes.h: 40 columns 50 high,
# twice as deep in half the width, 8,000 in the same box, and a narrower box
# whose bodies fall in no columns) for 1,200 ticks, the sides taking turns
# over 3 rounds (KORVAL_DEEP_PILE_ROUNDS), Box2D with its discrete solver
# only (its continuous collision takes minutes a run there): the median
# tick, and each side's end state halfway and at the end (inside, below the
# floor, at rest, the deepest overlap of two bodies, the mean of each
# body's deepest, the mean height); worlds that differ as above print so
# and no ratio. Target:
# korval at most 2 x Box2D's discrete solver, every body inside, 95% at
# rest at the end, and in the columns the deepest overlap at most 0.1 and
# the mean of each body's deepest at most 0.06.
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

collide=(--benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=json)
"$build/korval_bench" --benchmark_filter='BM_SceneCollide/|BM_SceneCallback' "${collide[@]}" \
  > "$work/korvalCollide.json"
"$anchor" --benchmark_filter='BM_SceneCollide/' "${collide[@]}" > "$work/box2dCollide.json"

python3 - "$work/korval.json" "$work/box2d.json" "$work/box2dScenes.json" "$work/korvalScene.json" \
  "$work/box2dTick.json" "$work/korvalCollide.json" "$work/box2dCollide.json" <<'PY'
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

collide, box2dCollide = medians(sys.argv[6]), medians(sys.argv[7])
print()
print("scene tick with collisions, us per tick (mean / p50 / p99); ratio of means (target 3)")
print(f"{'scene':<14} {'korval':>26} {'Box2D':>26} {'ratio':>6} {'potential':>10} {'actual':>8} "
      f"{'contacts':>9} {'binSearch':>9} {'binColl':>8} {'tests':>8} {'ns/pot':>7} {'allocs':>7} {'hash':>11}")
means = {}
for scene in ("dropped", "arena"):
    for count in (250, 1000, 4000, 16000):
        name = f"BM_SceneCollide/{scene}/{count}/iterations:300"
        k, a = collide.get(name), box2dCollide.get(name)
        if k is None or a is None:
            continue
        means[(scene, count)] = (k["meanUs"], a["meanUs"])
        times = lambda r: f"{r['meanUs']:8.0f} {r['p50Us']:8.0f} {r['p99Us']:8.0f}"
        print(f"{scene + '/' + str(count):<14} {times(k):>26} {times(a):>26} {k['meanUs'] / a['meanUs']:6.2f} "
              f"{k['potentialPerTick']:10.0f} {k['actualPerTick']:8.0f} {k['contactsPerTick']:9.0f} "
              f"{k['binSearchesPerTick']:9.0f} {k['binCollisionsPerTick']:8.0f} "
              f"{k['calculateCollisionPerTick']:8.0f} {k['nsPerPotential']:7.0f} {k['allocsPerTick']:7.2f} "
              f"{int(k['positionHash']):>11}")
for scene in ("dropped", "arena"):
    if (scene, 1000) in means and (scene, 4000) in means:
        small, large = means[(scene, 1000)], means[(scene, 4000)]
        print(f"growth 1,000 -> 4,000 {scene}: korval {large[0] / small[0]:.2f} x, Box2D {large[1] / small[1]:.2f} x"
              f"  (4 x is linear)")

off, single, dual = (collide.get(f"BM_SceneCallbacks/{mode}/iterations:300") for mode in ("off", "single", "dual"))
floor = collide.get("BM_SceneCallbackFloor")
if off and single and dual and floor:
    floorUs = nanoseconds(floor) / 1e3
    for label, run in (("one-sided", single), ("dual", dual)):
        perCallback = (run["meanUs"] - off["meanUs"]) / run["callbacksPerTick"]
        print(f"onCollision {label}: {run['callbacksPerTick']:.0f} per tick, {perCallback:.3f} us each; "
              f"bare call {floorUs:.3f} us; ratio {perCallback / floorUs:.2f}  (target 2)")
PY

"$build/korval_bench" --benchmark_filter='BM_TriggerTick' "${runs[@]}" > "$work/korvalTrigger.json"
"$anchor" --benchmark_filter='BM_TriggerTick' "${runs[@]}" > "$work/box2dTrigger.json"
python3 - "$work/korvalTrigger.json" "$work/box2dTrigger.json" <<'PY'
import json, sys

def medians(path):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    return {r["run_name"]: r for r in runs if r.get("aggregate_name") == "median"}

korval, box2d = medians(sys.argv[1]), medians(sys.argv[2])
for name in sorted(korval):
    if name in box2d:
        k, b = korval[name]["cpu_time"], box2d[name]["cpu_time"]
        print(f"{name}: korval {k:.3f} {korval[name]['time_unit']}, Box2D sensors {b:.3f} "
              f"{box2d[name]['time_unit']}, ratio {k / b:.2f}  (target 2)")
PY

# The piles, one simulation a process, pinned, the sides taking turns.
cpu=${KORVAL_BENCH_CPU:-$(( $(nproc) - 1 ))}
# One round of a pile: korval's, then Box2D's in each mode given (discrete,
# defaults), each into $work/PREFIX-SIDE-CASE-ROUND.json.
pileRound() {
  local benchmark=$1 prefix=$2 case=$3 round=$4
  shift 4
  taskset -c "$cpu" "$build/korval_bench" --benchmark_filter="$benchmark/$case/" --benchmark_format=json \
    > "$work/$prefix-korval-$case-$round.json"
  for mode in "$@"; do
    taskset -c "$cpu" "$anchor" --benchmark_filter="$benchmark/$mode/$case/" --benchmark_format=json \
      > "$work/$prefix-$mode-$case-$round.json"
  done
}
rounds=${KORVAL_PILE_ROUNDS:-5}
deepRounds=${KORVAL_DEEP_PILE_ROUNDS:-3}
deepPiles=(columns narrow tall scattered)
echo
echo "piles of circles, pinned to processor $cpu, $rounds rounds (deep piles $deepRounds); load average:" \
  "$(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq 1 "$rounds"); do
  for count in 500 2000 8000; do
    pileRound BM_PhysicsPile pile "$count" "$round" discrete defaults
  done
done
for round in $(seq 1 "$deepRounds"); do
  for pile in "${deepPiles[@]}"; do
    # Box2D's continuous collision takes minutes a run on a deep pile: its
    # discrete solver only.
    pileRound BM_PhysicsDeepPile deep "$pile" "$round" discrete
  done
done
python3 - "$work" "$rounds" "$deepRounds" "${deepPiles[@]}" <<'PY'
import json, math, statistics, sys

work, rounds, deepRounds, piles = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
sides = ("korval", "discrete", "defaults")
deepSides = ("korval", "discrete")
labels = {"korval": "korval", "discrete": "Box2D discrete", "defaults": "Box2D defaults"}
ticks, ends = {}, {}

# Each side's median tick over its rounds, and its last round's end state.
def gather(prefix, case, rounds_, sides_):
    for side in sides_:
        runs = []
        for round_ in range(1, rounds_ + 1):
            with open(f"{work}/{prefix}-{side}-{case}-{round_}.json") as f:
                runs.append(json.load(f)["benchmarks"][0])
        ticks[(side, case)] = statistics.median(r["tickCpuUs"] for r in runs)
        ends[(side, case)] = runs[-1]

# Both sides kept every body inside, at least 95% at rest, and piles of
# heights no more than a third apart.
def agree(case, side):
    k, b = ends[("korval", case)], ends[(side, case)]
    count = k["bodies"]
    for end in (k, b):
        if end["inside"] != count or end["atRest"] < 0.95 * count:
            return False
    return abs(k["height"] - b["height"]) <= max(k["height"], b["height"]) / 3

def ratios(case, target, sides_):
    for side in sides_[1:]:
        if agree(case, side):
            print(f"{case}: korval / {labels[side]} {ticks[('korval', case)] / ticks[(side, case)]:.2f}"
                  + (f"  (target {target})" if side == "discrete" else ""))
        else:
            print(f"{case}: the worlds differ from {labels[side]}'s: no ratio")

print(f"{'N':>6} {'side':<15} {'tick us':>9} {'inside':>7} {'below':>6} {'at rest':>8} {'height':>7}")
for count in (500, 2000, 8000):
    gather("pile", count, rounds, sides)
    for side in sides:
        end = ends[(side, count)]
        print(f"{count:>6} {labels[side]:<15} {ticks[(side, count)]:9.0f} {end['inside']:7.0f} {end['belowFloor']:6.0f} "
              f"{end['atRest']:8.0f} {end['height']:7.1f}")
for count in (2000, 8000):
    ratios(count, 1.5, sides)
for side in sides:
    growth = ticks[(side, 8000)] / ticks[(side, 500)]
    print(f"{labels[side]}: cost from 500 to 8,000 grows {growth:.1f} x, as N^{math.log(growth) / math.log(16):.2f}"
          + ("  (target N^1.1)" if side == "korval" else ""))

print()
print(f"{'pile':<10} {'side':<15} {'tick us':>9} {'inside':>13} {'below':>9} {'at rest':>11} {'deepest':>13} "
      f"{'mean deepest':>15} {'mean height':>13}")
print(f"{'':<10} {'':<15} {'':>9} {'(600 / 1,200 ticks)':>13}")
for pile in piles:
    gather("deep", pile, deepRounds, deepSides)
    for side in deepSides:
        end = ends[(side, pile)]
        both = lambda name, form: f"{form.format(end[name + 'Mid'])} / {form.format(end[name])}"
        print(f"{pile:<10} {labels[side]:<15} {ticks[(side, pile)]:9.0f} {both('inside', '{:.0f}'):>13} "
              f"{both('belowFloor', '{:.0f}'):>9} {both('atRest', '{:.0f}'):>11} {both('deepest', '{:.3f}'):>13} "
              f"{both('meanDeepest', '{:.4f}'):>15} {both('meanHeight', '{:.1f}'):>13}")
for pile in piles:
    ratios(pile, 2, deepSides)
if "columns" in piles:
    columns = ends[("korval", "columns")]
    print(f"columns: korval's deepest overlap {columns['deepest']:.3f} (target 0.1), mean of each body's deepest "
          f"{columns['meanDeepest']:.4f} (target 0.06)")
PY
