#!/usr/bin/env python3
"""Runs one script test: tests/scripts/<area>/NAME.cs against NAME.out.

The folder holding the script is copied to a fresh scratch folder in the build
tree, so compiled files and saved files never land in the source tree. korval
then runs headless inside that copy, with XDG_DATA_HOME inside it too, and its
standard output is compared with NAME.out after the scratch folder's absolute
path has been replaced with the token <testdir>.

The comparison of standard output starts at the script's own first line: the
lines korval prints before the entry script runs (tests/scripts/startUpLines.txt)
are dropped from the actual output, so a new start-up line changes that file
and the one test that checks them (game/startUpLines), not every expected
output. An expected output that itself begins with the start-up lines (or
with one of them) is compared whole; a run that prints no start-up lines (the
console window off) is compared as it is.

Optional files beside the script change the run:
  NAME.args   the command line (one argument per line) instead of "NAME.cs";
              <testdir> in an argument stands for the scratch folder
  NAME.stdin  fed to korval's standard input (otherwise it is empty)
  NAME.err    expected standard error (otherwise standard error is not compared)
  NAME.exit   expected exit code (otherwise 0)
  NAME.setup  a shell script run in the scratch folder before korval starts;
              $KORVAL_SOUND_FIXTURE is the tool that writes sound files,
              $KORVAL_SHAPE_FIXTURE the one that writes shape files,
              $KORVAL_IMAGE_SHEET the one that writes picture sheets, and
              $KORVAL_TEST_SUPPORT the folder of the shared test helpers
  NAME.env    extra environment variables, one NAME=VALUE per line
  NAME.display  korval runs on the display tests' Xvfb server that ctest gave
              the test (--xvfb-state names the folder where server N left its
              display, in N/display), with Mesa's software renderer
              and SDL's x11 driver; without that display the test skips (exit
              code 77)

A run is limited by the processor time korval spends (--cpu-limit), which a
busy machine hardly changes, so a script that works too long fails whatever
the load. The wall clock (--wall-limit) only catches a run that waits forever,
and is far longer.
"""
import argparse
import difflib
import os
import resource
import shutil
import signal
import subprocess
import sys

TOKEN = "<testdir>"
SKIPPED = 77
SUPPORT_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support")
START_UP_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "startUpLines.txt")
CHANGED_START_UP_HINT = ("(korval printed start-up lines other than those of tests/scripts/startUpLines.txt:"
                         " if start-up has changed, update that file and tests/scripts/game/startUpLines.out)")
STALE_EXPECTED_HINT = ("(the expected output begins with start-up lines other than those of"
                       " tests/scripts/startUpLines.txt)")


def read_optional(path, mode="r"):
    if os.path.exists(path):
        with open(path, mode) as f:
            return f.read()
    return None


def make_scratch(source_dir, work):
    """A fresh copy of source_dir at work, with its per-user folder inside."""
    work = os.path.abspath(work)
    if os.path.exists(work):
        shutil.rmtree(work)
    shutil.copytree(source_dir, work, symlinks=True)
    os.makedirs(os.path.join(work, ".xdg"), exist_ok=True)
    return work


def korval_environment(work, extra_env=None):
    """The environment of a headless run in the scratch folder work."""
    env = dict(os.environ)
    env["KORVAL_HEADLESS"] = "1"
    env["XDG_DATA_HOME"] = os.path.join(work, ".xdg")
    env["TMPDIR"] = work
    env["LC_ALL"] = env.get("LC_ALL", "C.UTF-8")
    env.pop("DISPLAY", None)
    # A test's own OpenAL Soft configuration (ALSOFT_CONF) picks the back end.
    env.pop("ALSOFT_DRIVERS", None)
    if extra_env:
        for line in extra_env.splitlines():
            if "=" in line:
                key, value = line.split("=", 1)
                env[key.strip()] = value.replace(TOKEN, work)
    return env


def decode_output(data, work):
    return data.decode("utf-8", errors="surrogateescape").replace(work, TOKEN)


def compare_text(kind, expected, actual):
    """True when the texts match; otherwise prints the difference."""
    if actual == expected:
        return True
    print(f"--- {kind} differs from the expected text:")
    sys.stdout.writelines(difflib.unified_diff(
        expected.splitlines(keepends=True), actual.splitlines(keepends=True),
        fromfile="expected", tofile="actual"))
    print()
    return False


def checks_start_up(expected, start_up):
    """Whether an expected output holds start-up lines itself: it begins with
    them, or with one of them (written before start-up last changed)."""
    first_line = expected.split("\n", 1)[0]
    return expected.startswith(start_up) or (expected != "" and first_line in start_up.splitlines())


def start_up_hint(expected, actual, start_up):
    """A line saying how a mismatch may come from changed start-up lines, or
    None. Lines before the script's own output that share some start-up lines
    without being exactly those of startUpLines.txt mean start-up changed."""
    if checks_start_up(expected, start_up):
        if actual.startswith(start_up):
            return None if expected.startswith(start_up) else STALE_EXPECTED_HINT
        return CHANGED_START_UP_HINT
    if not actual.endswith(expected):
        return None
    head = actual[:len(actual) - len(expected)]
    if not (head == "" or head.endswith("\n")):
        return None
    return CHANGED_START_UP_HINT if set(head.splitlines()) & set(start_up.splitlines()) else None


def compare_output(kind, expected, actual_bytes, work):
    """compare_text for korval's standard output, from the script's own first
    line: the start-up lines are left out unless the expected text holds them."""
    actual = decode_output(actual_bytes, work)
    with open(START_UP_FILE) as f:
        start_up = f.read()
    compared = actual
    if start_up and not checks_start_up(expected, start_up) and actual.startswith(start_up):
        compared = actual[len(start_up):]
    if compare_text(kind, expected, compared):
        return True
    hint = start_up_hint(expected, actual, start_up)
    if hint:
        print(hint)
    return False


def add_limit_arguments(parser):
    parser.add_argument("--cpu-limit", type=int, default=60,
                        help="seconds of processor time a korval run may spend")
    parser.add_argument("--wall-limit", type=float, default=240,
                        help="seconds a korval run may last, waiting included")


def run_korval(korval, command_args, work, env, stdin_bytes, limits):
    """The finished run (output captured), or None when it went past a limit."""
    def limit_processor_time():
        resource.setrlimit(resource.RLIMIT_CPU, (limits.cpu_limit, limits.cpu_limit + 5))

    command = f"korval {' '.join(command_args)}"
    try:
        result = subprocess.run([korval] + command_args, cwd=work, env=env, input=stdin_bytes,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=limits.wall_limit,
                                preexec_fn=limit_processor_time)
    except subprocess.TimeoutExpired:
        print(f"{command} did not finish within {limits.wall_limit} s")
        return None
    if result.returncode in (-signal.SIGXCPU, -signal.SIGKILL):
        print(f"{command} was stopped after {limits.cpu_limit} s of processor time")
        return None
    return result


def given_display_server():
    """The number of the Xvfb server that ctest gave the test, from
    CTEST_RESOURCE_GROUP_0_DISPLAYS ("id:N,slots:1"); server 0 when the test
    runs without ctest."""
    allocation = os.environ.get("CTEST_RESOURCE_GROUP_0_DISPLAYS", "")
    if not allocation.startswith("id:"):
        return "0"
    return allocation[len("id:"):].split(",")[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--korval", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--work", required=True)
    add_limit_arguments(parser)
    parser.add_argument("--sound-fixture", default="")
    parser.add_argument("--shape-fixture", default="")
    parser.add_argument("--image-sheet", default="")
    parser.add_argument("--xvfb-state", default="")
    args = parser.parse_args()

    source_dir = os.path.dirname(os.path.abspath(args.script))
    name = os.path.splitext(os.path.basename(args.script))[0]
    base = os.path.join(source_dir, name)

    work = make_scratch(source_dir, args.work)
    env = korval_environment(work, read_optional(base + ".env"))
    if os.path.exists(base + ".display"):
        server = given_display_server()
        display = read_optional(os.path.join(args.xvfb_state, server, "display")) if args.xvfb_state else None
        if not display or not display.strip():
            print("No display for the test: skipped.")
            return SKIPPED
        env.update(DISPLAY=display.strip(), LIBGL_ALWAYS_SOFTWARE="1", SDL_VIDEODRIVER="x11")

    setup = base + ".setup"
    if os.path.exists(setup):
        setup_env = dict(env, KORVAL_SOUND_FIXTURE=args.sound_fixture,
                         KORVAL_SHAPE_FIXTURE=args.shape_fixture,
                         KORVAL_IMAGE_SHEET=args.image_sheet, KORVAL_TEST_SUPPORT=SUPPORT_DIR)
        result = subprocess.run(["bash", setup], cwd=work, env=setup_env)
        if result.returncode != 0:
            print(f"setup script failed with code {result.returncode}")
            return 1

    arg_text = read_optional(base + ".args")
    if arg_text is None:
        command_args = [name + ".cs"]
    else:
        command_args = [line.replace(TOKEN, work) for line in arg_text.splitlines() if line != ""]

    stdin_bytes = read_optional(base + ".stdin", "rb") or b""
    result = run_korval(args.korval, command_args, work, env, stdin_bytes, args)
    if result is None:
        return 1

    failed = not compare_output("standard output", read_optional(base + ".out"), result.stdout, work)
    expected_err = read_optional(base + ".err")
    if expected_err is not None:
        failed = not compare_text("standard error", expected_err, decode_output(result.stderr, work)) or failed

    expected_exit = int((read_optional(base + ".exit") or "0").strip())
    if result.returncode != expected_exit:
        failed = True
        print(f"exit code {result.returncode}, expected {expected_exit}")

    if failed:
        if result.stderr and expected_err is None:
            print("--- standard error:")
            print(result.stderr.decode("utf-8", errors="replace").replace(work, TOKEN))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
