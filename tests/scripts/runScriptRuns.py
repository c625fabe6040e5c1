#!/usr/bin/env python3
"""Runs a sequence of korval runs on one scratch folder: tests/scripts/<area>/NAME.runs.

The folder holding NAME.runs is copied to a fresh scratch folder (as for a
single script test: XDG_DATA_HOME inside it, headless, the scratch path written
<testdir> in compared output). Each line of NAME.runs is one step, in order:
  $ COMMAND                  a bash command run in the scratch folder (with
                             $KORVAL naming the executable); it must exit 0
  env NAME=VALUE             sets the variable for the later steps
  run EXPECTED [exit=N] [stdout=any] ARG...
                             korval with the arguments; its standard output
                             must equal the file EXPECTED (unless stdout=any)
                             and its exit code N (default 0). Its standard
                             output and error are left in the scratch folder
                             as EXPECTED.stdout and EXPECTED.stderr for later
                             steps to inspect.
  compare EXPECTED FILE      FILE, korval's standard output that a $ step
                             wrote into the scratch folder, must equal the
                             file EXPECTED
Standard output is compared as runScriptTest.py compares it, from the
script's own first line (tests/scripts/startUpLines.txt).
Blank lines and lines starting with '#' are skipped.
"""
import argparse
import os
import shlex
import subprocess
import sys

from runScriptTest import (TOKEN, add_limit_arguments, compare_output, korval_environment, make_scratch,
                           read_optional, run_korval)


def run_step(words, korval, work, env, source_dir, limits):
    expected_name = words[0]
    expected_exit = 0
    compare_stdout = True
    args = words[1:]
    while args and (args[0].startswith("exit=") or args[0] == "stdout=any"):
        if args[0] == "stdout=any":
            compare_stdout = False
        else:
            expected_exit = int(args[0][len("exit="):])
        args = args[1:]
    args = [arg.replace(TOKEN, work) for arg in args]
    result = run_korval(korval, args, work, env, b"", limits)
    if result is None:
        return False
    for suffix, data in ((".stdout", result.stdout), (".stderr", result.stderr)):
        with open(os.path.join(work, expected_name + suffix), "wb") as f:
            f.write(data)
    ok = not compare_stdout or compare_output(f"standard output of the run {expected_name}",
                                              read_optional(os.path.join(source_dir, expected_name)) or "",
                                              result.stdout, work)
    if result.returncode != expected_exit:
        print(f"the run {expected_name} ended with code {result.returncode}, expected {expected_exit}")
        ok = False
    if not ok and result.stderr:
        print("--- standard error:")
        print(result.stderr.decode("utf-8", errors="replace").replace(work, TOKEN))
    return ok


def compare_step(words, work, source_dir):
    if len(words) != 2:
        print("compare needs the expected file and the file holding the output")
        return False
    expected = read_optional(os.path.join(source_dir, words[0]))
    written = read_optional(os.path.join(work, words[1]), "rb")
    if expected is None or written is None:
        print(f"{words[0] if expected is None else words[1]} does not exist")
        return False
    return compare_output(f"the output in {words[1]}", expected, written, work)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--korval", required=True)
    parser.add_argument("--runs", required=True)
    parser.add_argument("--work", required=True)
    add_limit_arguments(parser)
    args = parser.parse_args()

    source_dir = os.path.dirname(os.path.abspath(args.runs))
    work = make_scratch(source_dir, args.work)
    env = korval_environment(work)
    # Shell steps may run korval themselves (under another program, say).
    env["KORVAL"] = os.path.abspath(args.korval)
    with open(args.runs) as f:
        steps = [line.rstrip("\n") for line in f]

    for number, line in enumerate(steps, 1):
        stripped = line.strip()
        if not stripped or stripped.startswith("#"):
            continue
        if stripped.startswith("$"):
            command = stripped[1:].strip()
            result = subprocess.run(["/bin/bash", "-c", command], cwd=work, env=env)
            if result.returncode != 0:
                print(f"line {number}: '{command}' failed with code {result.returncode}")
                return 1
        elif stripped.startswith("env "):
            name, _, value = stripped[4:].strip().partition("=")
            env[name] = value.replace(TOKEN, work)
        elif stripped.startswith("compare "):
            if not compare_step(shlex.split(stripped[len("compare "):]), work, source_dir):
                print(f"line {number}: {stripped}")
                return 1
        elif stripped.startswith("run "):
            if not run_step(shlex.split(stripped[4:]), args.korval, work, env, source_dir, args):
                print(f"line {number}: {stripped}")
                return 1
        else:
            print(f"line {number}: unknown step '{stripped}'")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
