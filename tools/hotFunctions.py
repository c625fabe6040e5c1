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


def defined_functions(korval):
    """The names of the functions korval defines."""
    listing = subprocess.run(["nm", "--defined-only", korval], capture_output=True, text=True, check=True).stdout
    return {fields[2] for fields in (line.split() for line in listing.splitlines())
            if len(fields) == 3 and fields[1] in "tTwW"}


def executed_functions(korval, script, folder, defined):
    """The korval functions a run of the script executes, by their symbol names.
    callgrind gives code in the hot section of an already ordered korval no
    object, so a function is korval's when korval defines its name."""
    profile = os.path.join(folder, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + profile,
                    korval, script], cwd=folder, env=dict(os.environ, KORVAL_HEADLESS="1"),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    functions, found = {}, set()
    with open(profile) as lines:
        for line in lines:
            match = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if match:
                if match.group(3):
                    functions[match.group(2)] = match.group(3)
                if match.group(1) == "fn":
                    # "name'2" is callgrind's mark for a recursion level.
                    found.add(functions[match.group(2)].split("'")[0])
    os.remove(profile)
    return found & defined


def section_names(name):
    """The names whose sections hold the function: GCC emits a complete-object
    constructor or destructor (C1, D1) as an alias of the base-object one."""
    return [name] + ([re.sub(r"([CD])1(E|I)", r"\g<1>2\2", name)] if re.search(r"[CD]1[EI]", name) else [])


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    korval = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build-release", "korval"))
    benchmarks = os.path.join(root, "bench", "script")
    ordered, seen = [], set()
    defined = defined_functions(korval)
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "empty.cs"), "w") as script:
            script.write("quit();\n")
        cases = ["empty.cs"] + sorted(name for name in os.listdir(benchmarks) if name.endswith(".cs"))
        for case in cases:
            if case != "empty.cs":
                with open(os.path.join(benchmarks, case)) as source, open(os.path.join(folder, case), "w") as copy:
                    copy.write(source.read())
            # Start-up's functions first, then what each case adds.
            for name in sorted(executed_functions(korval, case, folder, defined)):
                for section in section_names(name):
                    if section not in seen:
                        seen.add(section)
                        ordered.append(section)
    with open(os.path.join(root, "cmake", "hotFunctions.txt"), "w") as out:
        out.write("\n".join(ordered) + "\n")
    print(f"{len(ordered)} names written to cmake/hotFunctions.txt")


if __name__ == "__main__":
    main()
