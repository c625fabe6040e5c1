#!/usr/bin/env python3
"""The binding-place check (cmake/layers/checkBindings.py) on small engine
trees: each case writes a few files, runs the check and compares what it
refused, line and form, with the case's list.

usage: checkBindingsCases.py CHECKER WORK
"""
import os
import shutil
import subprocess
import sys

SCRIPT_BINDING_H = """\
#pragma once
#define SCRIPT_METHOD(Class, name, Type, minArgs, maxArgs, usage) \\
   static ScriptBindingRecord scriptMethodRecord_##Class##_##name(#Class, #name, usage); \\
   static Type scriptMethodBody_##Class##_##name(Class* object)
#define SCRIPT_FUNCTION(name, Type, minArgs, maxArgs, usage) static Type scriptFunction_##name()
#define SCRIPT_GROUP_BEGIN(group, description) static ScriptBindingRecord scriptGroup_##group(#group)
"""
WRAPPER_H = """\
// WIDGET_METHOD: SCRIPT_METHOD inside a scope.
#pragma once
#include "console/scriptBinding.h"
#define WIDGET_METHOD(Class, name, Type, minArgs, maxArgs, usage)                 \\
   static Type widgetBody_##Class##_##name(Class* object);                        \\
   SCRIPT_METHOD(Class, name, Type, minArgs, maxArgs, usage)                      \\
   {                                                                              \\
      return widgetBody_##Class##_##name(object);                                 \\
   }                                                                              \\
   static Type widgetBody_##Class##_##name(Class* object)
"""
PROPERTY_H = """\
#pragma once
#include "widget/widgetMethod.h"
#define WIDGET_GETTER(Class, name, Type, usage, expression) \\
   WIDGET_METHOD(Class, name, Type, 2, 2, usage) { return expression; }
"""
METHOD = 'SCRIPT_METHOD(Widget, spin, void, 2, 2, "() Spins.")\n{\n   object->spin();\n}\n'
BASE = {"console/scriptBinding.h": SCRIPT_BINDING_H}

CASES = [
    ("a method beside its class's code is refused at its line",
     {"widget/widget.cpp": "#include \"widget/widget.h\"\n\nvoid Widget::spin() {}\n\n" + METHOD},
     ["engine/widget/widget.cpp:5: SCRIPT_METHOD"]),
    ("the same method in the class's binding file stands",
     {"widget/widgetBindings.cpp": METHOD},
     []),
    ("a binding file is a .cpp: a header named so is refused",
     {"widget/widgetBindings.h": METHOD},
     ["engine/widget/widgetBindings.h:1: SCRIPT_METHOD"]),
    ("a function and a group record are bindings too",
     {"widget/widgetTools.cpp": 'int x;\nSCRIPT_FUNCTION(spinAll, void, 1, 1, "()") {}\n',
      "widget/widgetGroups.cpp": 'SCRIPT_GROUP_BEGIN(Widgets, "Widget functions.");\n'},
     ["engine/widget/widgetGroups.cpp:1: SCRIPT_GROUP_BEGIN", "engine/widget/widgetTools.cpp:2: SCRIPT_FUNCTION"]),
    ("a wrapper's definition names a form, its use declares bindings",
     {"widget/widgetMethod.h": WRAPPER_H,
      "widget/widget.cpp": 'WIDGET_METHOD(Widget, spin, void, 2, 2, "()") {}\n',
      "widget/widgetBindings.cpp": 'WIDGET_METHOD(Widget, turn, void, 2, 2, "()") {}\n'},
     ["engine/widget/widget.cpp:1: WIDGET_METHOD"]),
    ("a wrapper of a wrapper, written over continued lines, counts as well",
     {"widget/widgetMethod.h": WRAPPER_H, "widget/widgetProperty.h": PROPERTY_H,
      "widget/widgetSize.cpp": 'int size;\nWIDGET_GETTER(Widget, getSize, S32, "()",\n              size)\n',
      "widget/widgetSizeBindings.cpp": 'WIDGET_GETTER(Widget, getWidth, S32, "()", 1)\n'},
     ["engine/widget/widgetSize.cpp:2: WIDGET_GETTER"]),
    ("a macro that builds its own records, names pasted together, is a form",
     {"widget/widgetBindings.cpp": '#define LOUD_METHOD(name) \\\n'
                                   '   static ScriptBindingRecord loud_##name("Widget", #name)\n'
                                   'LOUD_METHOD(shout);\n',
      "widget/widget.cpp": 'LOUD_METHOD(whisper);\n'},
     ["engine/widget/widget.cpp:1: LOUD_METHOD"]),
    ("records built directly and routines registered at run time are bindings",
     {"widget/widgetRecord.cpp": 'ScriptBindingRecord gSpin("Widget", "spin", &spin, "()", 2, 2, __FILE__);\n',
      "widget/widgetRecords.cpp": 'auto* r = new ScriptBindingRecord("Widget", "spin");\n',
      "widget/widgetRunTime.cpp": 'void start()\n{\n   Con::addVoidCommand("Widget", "spin", &spin, "()", 2, 2);\n}\n',
      "widget/widgetSpace.cpp": 'void start(Namespace* space)\n{\n   space->addCommand(name, &spin, "()", 1, 1);\n}\n'},
     ["engine/widget/widgetRecord.cpp:1: ScriptBindingRecord", "engine/widget/widgetRecords.cpp:1: ScriptBindingRecord",
      "engine/widget/widgetRunTime.cpp:3: Con::add*Command", "engine/widget/widgetSpace.cpp:3: addCommand"]),
    ("forms named in comments and texts, and longer names, are no bindings",
     {"widget/widget.cpp": '// Bound with SCRIPT_METHOD(Widget, spin, ...) in widgetBindings.cpp.\n'
                           '/* SCRIPT_FUNCTION(old, void, 1, 1, "") */\n'
                           'const char* hint = "SCRIPT_METHOD(Widget, spin)";\n'
                           "const char quote = '\"'; int n = COUNT_SCRIPT_METHODS(3);\n"
                           'ScriptBindingRecord* first = nullptr;\n'},
     []),
    ("the machinery that turns records into entries registers where it stands",
     {"console/scriptBinding.cpp": 'void setupOne()\n{\n   Con::addStringCommand(c, n, r, u, 1, 2);\n}\n',
      "console/namespace.cpp": '#define ADD_BY_NAME(f, R) void f() { find()->addCommand(n, r, u, 1, 2); }\n'
                               'ADD_BY_NAME(addStringCommand, StringRoutine)\n'},
     []),
]


def write_tree(root, files):
    for relative, text in {**BASE, **files}.items():
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as out:
            out.write(text)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    checker, work = sys.argv[1], sys.argv[2]
    failures = 0
    for index, (title, files, wanted) in enumerate(CASES):
        root = os.path.join(work, "case%d" % index, "engine")
        shutil.rmtree(os.path.dirname(root), ignore_errors=True)
        write_tree(root, files)
        run = subprocess.run([sys.executable, checker, root], capture_output=True, text=True)
        refused = [line.split(" declares ")[0] for line in run.stdout.splitlines() if " declares " in line]
        wanted_code = 1 if wanted else 0
        if refused != wanted or run.returncode != wanted_code:
            failures += 1
            print("FAIL %s\n  wanted %s (exit %d)\n  got    %s (exit %d)\n%s" %
                  (title, wanted, wanted_code, refused, run.returncode, run.stdout + run.stderr))
        else:
            print("ok   %s" % title)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
