"""Runs each script benchmark of a folder under korval, Lua 5.4 and Python 3,
interleaved (every round runs every case once under each), and prints the
median times less each interpreter's start-up, the ratios korval/lua and
korval/python with the worst of each, and the peak memory of each process.

Usage: compareScripts.py FOLDER ROUNDS KORVAL [BEFORE_KORVAL]

FOLDER holds NAME.cs with its twins NAME.lua and NAME.py, which must print the
same value (korval's last line). With BEFORE_KORVAL, an older korval runs in
the same rounds and gets columns of its own.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def measure(argv, env):
    """Wall time of one run, its peak resident memory in KB (from GNU time,
    whose own small footprint is the floor) and its output."""
    with tempfile.TemporaryFile() as out, tempfile.NamedTemporaryFile("r") as rusage:
        start = time.perf_counter()
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", rusage.name] + argv, stdout=out,
                       stderr=subprocess.DEVNULL, env=env, check=True)
        elapsed = time.perf_counter() - start
        out.seek(0)
        text = out.read().decode(errors="replace")
        return elapsed, int(rusage.read().split()[-1]), text


def last_line(text):
    lines = text.strip().splitlines()
    return lines[-1].strip() if lines else ""


def spread(times):
    """Range of the runs as a share of their median."""
    middle = statistics.median(times)
    return (max(times) - min(times)) / middle if middle > 0 else 0.0


def main():
    folder, rounds, korval = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    before = sys.argv[4] if len(sys.argv) > 4 else None
    os.chdir(folder)
    env = dict(os.environ, KORVAL_HEADLESS="1")
    cases = sorted(name[:-3] for name in os.listdir(".")
                   if name.endswith(".cs") and name != "empty.cs"
                   and os.path.exists(name[:-3] + ".lua") and os.path.exists(name[:-3] + ".py"))

    runners = {"korval": lambda case: [korval, case + ".cs"],
               "lua": lambda case: ["lua5.4", case + ".lua"],
               "python": lambda case: ["/usr/bin/python3", case + ".py"]}
    if before:
        runners["before"] = lambda case: [before, case + ".cs"]
    times = {(who, case): [] for who in runners for case in cases + ["empty"]}
    memory = {(who, case): 0 for who in runners for case in cases}
    values = {}
    for _ in range(rounds):
        for case in ["empty"] + cases:
            for who, argv in runners.items():
                elapsed, peak, text = measure(argv(case), env)
                times[(who, case)].append(elapsed)
                if case != "empty":
                    memory[(who, case)] = max(memory[(who, case)], peak)
                    values.setdefault(case, {})[who] = last_line(text)

    status = 0
    for case in cases:
        printed = values[case]
        if len(set(printed.values())) != 1:
            print(f"{case}: the versions printed different values: {printed}", file=sys.stderr)
            status = 1

    def net(who, case):
        return max(statistics.median(times[(who, case)]) - statistics.median(times[(who, "empty")]), 1e-4)

    print(f"median of {rounds} interleaved runs, start-up subtracted "
          f"(korval {statistics.median(times[('korval', 'empty')]) * 1000:.1f} ms, "
          f"lua {statistics.median(times[('lua', 'empty')]) * 1000:.1f} ms, "
          f"python {statistics.median(times[('python', 'empty')]) * 1000:.1f} ms)")
    columns = (["case"] + (["before s", "b/lua", "b/py"] if before else []) +
               ["korval s", "lua s", "python s", "k/lua", "k/py", "spread", "korval MB", "lua MB", "python MB"])
    print(("{:<11}" + " {:>9}" * (len(columns) - 1)).format(*columns))
    worst_lua = worst_python = 0.0
    for case in cases:
        k, lua, py = net("korval", case), net("lua", case), net("python", case)
        worst_lua, worst_python = max(worst_lua, k / lua), max(worst_python, k / py)
        widest = max(spread(times[(who, case)]) for who in runners)
        b = net("before", case) if before else 0.0
        row = [case] + ([f"{b:.4f}", f"{b / lua:.2f}", f"{b / py:.2f}"] if before else []) + [
            f"{k:.4f}", f"{lua:.4f}", f"{py:.4f}", f"{k / lua:.2f}", f"{k / py:.2f}", f"{widest * 100:.0f}%",
            f"{memory[('korval', case)] / 1024:.1f}", f"{memory[('lua', case)] / 1024:.1f}",
            f"{memory[('python', case)] / 1024:.1f}"]
        print(("{:<11}" + " {:>9}" * (len(row) - 1)).format(*row))
    print(f"worst korval/lua {worst_lua:.2f}, worst korval/python {worst_python:.2f}")
    print("spread: the widest range of a case's runs (any interpreter) as a share of its median")
    return status


if __name__ == "__main__":
    sys.exit(main())
