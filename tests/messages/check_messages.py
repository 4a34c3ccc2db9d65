#!/usr/bin/env python3
"""Every message number a program or module asks for exists in each message file it reads.

The sources are read for calls of the message lookups (and of the small functions that only
pass a number on to one of them): a number written in the call, either number of a
"c ? N : M" argument, or a named integer constant of the module. Numbers that a program
computes at run time are not seen here. Each number must have a text in every file of its
family: in a language file (.lng, .msg with [N] sections) an English text, which every other
language falls back to; in a module's message file (N: "text") its line.

usage: check_messages.py SOURCE_DIR
"""

import os
import re
import sys

# Tables of numbers that a program looks up in a loop: (family, the file they lie in, a pattern
# whose group is a number or a constant).
TABLES = [
    ("beam program messages", "calc/beam/src/captions.cpp", r"From::Program(?:Plain)?,\s*(\w+)"),
    ("calculation messages", "calc/beam/src/captions.cpp", r"From::Calc,\s*(\w+)"),
    ("shaft program messages", "calc/shaft/src/window/captions.cpp", r"\bc\.Cap\([^;]*?,\s*(\w+)\)\s*;"),
    ("shaft program messages", "calc/shaft/src/window/captions.cpp", r"\{\"\w+\",\s*(\w+)\}"),
]

# How a module asks for a message of its own file.
MODULE = ["app->getMessage", "app.getMessage", "getMessage", "messages->getMessage", "tqOptbarApp().getMessage"]

# (name, source folders, lookups, message files under data/bin)
FAMILIES = [
    ("shaft program messages", ["calc/shaft"], ["MultiMsg::GetProgramMessage", "GetProgramMessage"], ["rotacalc.lng"]),
    ("beam program messages", ["calc/beam"], ["MultiMsg::GetProgramMessage", "GetProgramMessage"], ["beam.lng"]),
    ("shared program messages", ["calc/shell/src", "calc/assistant/src", "calc/materials/src"],
     ["MultiMsg::GetProgramMessage", "GetProgramMessage"], ["rotacalc.lng", "beam.lng"]),
    ("calculation messages", ["calc"], ["MultiMsg::GetCalcMessage", "GetCalcMessage"], ["calc.lng"]),
    ("report messages", ["calc"], ["MultiMsg::GetReportMessage", "GetReportMessage"], ["Report/Reports.lng"]),
    ("material database messages", ["calc"], ["MatDB::GetMessage"], ["matdb.lng"]),
    ("core messages", ["core", "common", "plugins"], ["tqKernel().getMessage", "kernel.getMessage"], ["torqvane.msg"]),
    ("draftkit messages", ["plugins/drafting"], MODULE, ["draftkit.msg"]),
    ("measura messages", ["plugins/dimensioning"], MODULE, ["measura.msg"]),
    ("itemroll messages", ["plugins/partslist"], MODULE, ["itemroll.msg"]),
    ("auxgeom messages", ["plugins/constructionlines"], MODULE, ["auxgeom.msg"]),
    ("pointaid messages", ["plugins/tracking"], MODULE, ["pointaid.msg"]),
    ("optbar messages", ["plugins/optionbar"], MODULE, ["optbar.msg"]),
    ("popsel messages", ["plugins/contextmenus"], MODULE, ["popsel.msg"]),
    ("svcadapt messages", ["plugins/adapter"], MODULE, ["svcadapt.msg"]),
    ("solidlink messages", ["plugins/assemblylinks"], MODULE, ["solidlink.msg"]),
]

# Numbers a file lacks on purpose, with the reason.
NOT_NEEDED = {
    ("beam.lng", 34): "the shell's calculation servers (calc_ole.cpp), which the beam program never starts",
    ("beam.lng", 35): "the same",
    ("beam.lng", 36): "the same",
    ("beam.lng", 64): "the mark of a Japanese message file, compared with \"JP\"",
}

NUMBER = r"(\d+)"
# Named numbers: "constexpr int kA = 1, kB = 2;" (also const, and enumerators kC = 3).
CONSTANT = re.compile(r"\b(k\w+)\s*=\s*(\d+)\s*[,;}\n]")
# A function that only hands its number to a lookup: NAME(int n) { ... LOOKUP(n) ... } with
# nothing else to compute.
PASS_ON = re.compile(r"\b(\w+)\s*\(\s*int\s+(\w+)\s*\)\s*(?:const\s*)?\{([^{}]*)\}")


def sources(root, folders):
    for folder in folders:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs[:] = [d for d in dirs if d not in ("tests", "bench")]
            for f in sorted(files):
                if f.endswith((".cpp", ".h")):
                    path = os.path.join(base, f)
                    with open(path, encoding="utf-8", errors="replace") as text:
                        # Comments left out: they name numbers that no code asks for.
                        code = re.sub(r"//[^\n]*|/\*.*?\*/", "", text.read(), flags=re.S)
                    yield os.path.relpath(path, root), code


def call_pattern(name):
    """A call of the lookup; a plain name only where it is no member of something else."""
    if re.fullmatch(r"\w+", name):
        return re.compile(r"(?<![\w.>:])" + name + r"\s*\(")
    return re.compile(re.escape(name) + r"\s*\(")


def arguments(code, start):
    """The text of the argument list whose "(" ends at start, up to its ")"."""
    depth, i = 1, start
    while i < len(code) and depth:
        depth += {"(": 1, ")": -1}.get(code[i], 0)
        i += 1
    return code[start:i - 1]


def numbers_of(argument, constants):
    """The numbers an argument names: a number, a named one, or both sides of "c ? N : M"."""
    argument = argument.strip()
    if re.fullmatch(NUMBER, argument):
        return [int(argument)]
    if argument in constants:
        return [constants[argument]]
    choice = re.fullmatch(r"[^?]+\?\s*(\w+)\s*:\s*(\w+)", argument)
    if choice:
        found = []
        for side in choice.groups():
            found += numbers_of(side, constants)
        return found
    return []


def asked(root, folders, lookups, tables=()):
    files = list(sources(root, folders))
    # Named numbers of a module (the first two folders of a path); a file's own come first.
    def module(path):
        return "/".join(path.split(os.sep)[:2])
    shared = {}
    for path, code in files:
        shared.setdefault(module(path), {}).update((k, int(v)) for k, v in CONSTANT.findall(code))
    def constants_of(path, code):
        return {**shared.get(module(path), {}), **{k: int(v) for k, v in CONSTANT.findall(code)}}
    # Functions that pass their number on, each known in its module, found until no new one
    # turns up.
    known = {}   # module -> names
    def names_in(path):
        return list(lookups) + known.get(module(path), [])
    while True:
        grew = False
        for path, code in files:
            for m in PASS_ON.finditer(code):
                name, param, body = m.groups()
                if name in names_in(path) or name in ("if", "while", "for", "switch"):
                    continue
                for lookup in names_in(path):
                    if re.search(re.escape(lookup) + r"\s*\(\s*(?:[\w().]+\s*,\s*)?" + param + r"\s*[,)]", body):
                        known.setdefault(module(path), []).append(name)
                        grew = True
                        break
        if not grew:
            break
    result = {}
    for path, code in files:
        constants = constants_of(path, code)
        for name in names_in(path):
            for m in call_pattern(name).finditer(code):
                # "Type name(...)" declares a variable of that name.
                before = code[max(0, m.start() - 40):m.start()]
                if re.search(r"[\w>*&]\s+$", before) and not re.search(r"\b(return|else|case|throw)\s+$", before):
                    continue
                args = arguments(code, m.end())
                # The module service's lookup: (handle, number, &text).
                parts = re.split(r",(?![^(]*\))", args)
                argument = parts[1] if len(parts) == 3 and "&" in parts[2] else parts[0]
                for n in numbers_of(argument, constants):
                    result.setdefault(n, path)
        for where, table in tables:
            if path != os.path.normpath(where):
                continue
            for m in re.finditer(table, code):
                for n in numbers_of(m.group(1), constants):
                    result.setdefault(n, path)
    return result


def texts(path):
    """Message numbers with a text: [N] sections with an EN line, or N: "..." lines."""
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    found, section = set(), None
    if any(re.match(r"\[-?\d+\]", line) for line in lines):
        for line in lines:
            m = re.match(r"\[(-?\d+)\]", line)
            if m:
                section = int(m.group(1))
            elif section is not None and re.match(r"EN=\"", line):
                found.add(section)
        return found
    for line in lines:
        m = re.match(r"(\d+)\s*:", line)
        if m:
            found.add(int(m.group(1)))
    return found


def main():
    root = sys.argv[1]
    failures = checked = 0
    for name, folders, lookups, files in FAMILIES:
        wanted = asked(root, folders, lookups, [(f, t) for family, f, t in TABLES if family == name])
        for f in files:
            have = texts(os.path.join(root, "data", "bin", f))
            for n in sorted(wanted):
                checked += 1
                if n not in have and (f, n) not in NOT_NEEDED:
                    failures += 1
                    print(f"{name}: message {n} (asked in {wanted[n]}) is missing from {f}")
    print(f"messages: {checked - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
