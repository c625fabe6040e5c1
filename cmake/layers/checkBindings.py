#!/usr/bin/env python3
"""Refuses a script binding declared anywhere but a *Bindings.cpp file, so the
engine code of a class reads, and unit-tests, without its console half.

usage: checkBindings.py ENGINE_DIR

A binding is declared by one of the forms of console/scriptBinding.h
(SCRIPT_FUNCTION, SCRIPT_METHOD and the group records), by a macro built on
one of them (found here by reading every #define of the engine, so a new
wrapper such as K2D_SCRIPT_GETTER counts without being named), by a
ScriptBindingRecord built directly, or by registering a routine at run time
(Con::add*Command, addCommand). A macro's definition only names a form; its
use declares bindings where it stands. The binding machinery itself, which
turns records into namespace entries, is the one place outside the binding
files that registers. Comments and texts are not read, so a comment naming a
form is no binding. Prints each refused file with the line and form, and exits
with 1 when there is one.
"""
import os
import re
import sys

BASE_FORMS = {"SCRIPT_FUNCTION", "SCRIPT_METHOD", "SCRIPT_GROUP_BEGIN", "SCRIPT_GROUP_END",
              "SCRIPT_CLASS_GROUP_BEGIN", "SCRIPT_CLASS_GROUP_END"}
# Registration written out rather than through a form macro.
DIRECT_FORMS = [
    ("ScriptBindingRecord", re.compile(r"\bScriptBindingRecord\s+[\w#]+\s*[({]|\bnew\s+ScriptBindingRecord\b")),
    ("Con::add*Command", re.compile(r"\bCon::add(?:String|Int|Float|Void|Bool)Command\s*\(|\bCon::addCommandGroup\s*\(")),
    ("addCommand", re.compile(r"(?:->|\.)\s*addCommand\s*\(")),
]
# The machinery: where records become namespace entries and the run-time
# registration is defined.
MACHINERY = {"console/scriptBinding.cpp", "console/namespace.cpp"}
SOURCE_SUFFIXES = (".h", ".cpp", ".c")


# Comments, raw texts, texts and characters, in the order the compiler sees them.
LEXEMES = re.compile(r'//[^\n]*|/\*.*?\*/|\bR"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                     re.DOTALL)


def blanked(match):
    lexeme = match.group(0)
    newlines = "\n" * lexeme.count("\n")
    if lexeme.startswith("/"):
        return " " + newlines
    return lexeme[-1] * 2 + newlines


def code_only(text):
    """The text with comments blanked and string and character literals
    emptied, keeping every newline so line numbers stay."""
    return LEXEMES.sub(blanked, text)


def logical_lines(code):
    """(first line number, text) of each line with its backslash
    continuations joined."""
    lines = code.split("\n")
    joined = []
    i = 0
    while i < len(lines):
        start = i
        text = lines[i]
        while text.endswith("\\") and i + 1 < len(lines):
            i += 1
            text = text[:-1] + " " + lines[i]
        joined.append((start + 1, text))
        i += 1
    return joined


DEFINE = re.compile(r"^\s*#\s*define\s+(\w+)(.*)$")


def read_sources(engine_dir):
    sources = {}
    for folder, _, names in os.walk(engine_dir):
        for name in names:
            if name.endswith(SOURCE_SUFFIXES):
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, engine_dir).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as source:
                    sources[relative] = logical_lines(code_only(source.read()))
    return sources


def form_pattern(forms):
    return re.compile(r"\b(" + "|".join(sorted(forms)) + r")\s*\(")


def form_used(text, pattern):
    """The first form text declares bindings with, or None; pattern matches
    the form macros."""
    match = pattern.search(text)
    if match:
        return match.group(1)
    for name, pattern in DIRECT_FORMS:
        if pattern.search(text):
            return name
    return None


def binding_forms(sources):
    """The base forms and every macro whose definition uses one, to a fixed point."""
    definitions = {}
    for relative, lines in sources.items():
        if relative in MACHINERY:
            continue
        for _, text in lines:
            match = DEFINE.match(text)
            if match:
                definitions[match.group(1)] = match.group(2)
    forms = set(BASE_FORMS)
    grown = True
    while grown:
        grown = False
        pattern = form_pattern(forms)
        for name, body in definitions.items():
            if name not in forms and form_used(body, pattern):
                forms.add(name)
                grown = True
    return form_pattern(forms)


def refusals(engine_dir):
    sources = read_sources(engine_dir)
    pattern = binding_forms(sources)
    refused = []
    for relative in sorted(sources):
        if relative.endswith("Bindings.cpp") or relative in MACHINERY:
            continue
        for number, text in sources[relative]:
            if DEFINE.match(text):
                continue
            form = form_used(text, pattern)
            if form:
                refused.append("engine/%s:%d: %s declares a script binding outside a *Bindings.cpp file"
                               % (relative, number, form))
                break
    return refused


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    refused = refusals(sys.argv[1])
    for line in refused:
        print(line)
    if refused:
        print("Script bindings go in a *Bindings.cpp file beside the code they bind (console/scriptBinding.h).")
        sys.exit(1)
    print("Every script binding stands in a *Bindings.cpp file.")


if __name__ == "__main__":
    main()
