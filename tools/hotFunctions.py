#!/usr/bin/env python3
"""Writes cmake/hotFunctions.txt: the functions of korval that start-up and the
script benchmarks (bench/script) run, as the linker names them. The build
places them side by side at the head of korval's code (cmake/KorvalEngine.cmake),
so a run maps a few blocks of it instead of touching every part of the file:
start-up alone calls into a thousand functions spread over the whole binary.

Usage: tools/hotFunctions.py [KORVAL]   (default build-release/korval)

Runs each case under valgrind's callgrind, headless. Names that later stop
existing are harmless (they match nothing); run it again after large changes.
"""
import os
import re
import subprocess
import sys
import tempfile


def executed_functions(korval, script, folder):
    """The korval functions a run of the script executes, by their symbol names."""
    profile = os.path.join(folder, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + profile,
                    korval, script], cwd=folder, env=dict(os.environ, KORVAL_HEADLESS="1"),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    objects, functions, current, found = {}, {}, None, set()
    with open(profile) as lines:
        for line in lines:
            match = re.match(r"^(c?ob)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if match:
                if match.group(3):
                    objects[match.group(2)] = match.group(3)
                if match.group(1) == "ob":
                    current = objects.get(match.group(2), "")
                continue
            match = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if match:
                if match.group(3):
                    functions[match.group(2)] = match.group(3)
                if match.group(1) == "fn" and os.path.realpath(current) == os.path.realpath(korval):
                    # "name'2" is callgrind's mark for a recursion level.
                    found.add(functions[match.group(2)].split("'")[0])
    os.remove(profile)
    # Addresses stand for code without a symbol.
    return {name for name in found if not name.startswith("0x") and not name.startswith("(")}


def section_names(name):
    """The names whose sections hold the function: GCC emits a complete-object
    constructor or destructor (C1, D1) as an alias of the base-object one."""
    return [name] + ([re.sub(r"([CD])1(E|I)", r"\g<1>2\2", name)] if re.search(r"[CD]1[EI]", name) else [])


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    korval = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build-release", "korval"))
    benchmarks = os.path.join(root, "bench", "script")
    ordered, seen = [], set()
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "empty.cs"), "w") as script:
            script.write("quit();\n")
        cases = ["empty.cs"] + sorted(name for name in os.listdir(benchmarks) if name.endswith(".cs"))
        for case in cases:
            if case != "empty.cs":
                with open(os.path.join(benchmarks, case)) as source, open(os.path.join(folder, case), "w") as copy:
                    copy.write(source.read())
            # Start-up's functions first, then what each case adds.
            for name in sorted(executed_functions(korval, case, folder)):
                for section in section_names(name):
                    if section not in seen:
                        seen.add(section)
                        ordered.append(section)
    with open(os.path.join(root, "cmake", "hotFunctions.txt"), "w") as out:
        out.write("\n".join(ordered) + "\n")
    print(f"{len(ordered)} names written to cmake/hotFunctions.txt")


if __name__ == "__main__":
    main()
