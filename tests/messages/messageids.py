#!/usr/bin/env python3
"""Every message and string id the product's code loads is in the string table of the module
that loads it, with a text.

The manifest (written by the build) names each program or library module, the resource
scripts compiled into it, the source files linked into it and, for a program that links more
than it runs, the folders whose code it runs. The walk finds the calls that
load a string by id in those files: the loaders of the program's messages (the message module
of the running program), LoadString on the program's or the module's own instance, and every
function that hands its first argument on to one of them as the id (found in the sources, to
a fixed point). An id given as a number or as a named constant (an enumerator, a constexpr or
a #define, by the nearest definition of that name) is looked up in the tables: the program's
for a message, the module's own for its own instance. An id given as anything else (a
variable, a sum) is passed over; their number is printed.

Exit status 1, with one line per id missing, when any is missing or empty.
"""
import argparse
import os
import re
import subprocess
import sys

# Loaders of the running program's messages: (name, index of the id argument).
PROGRAM_LOADERS = {
    "LoadProgramString": 0,
    "ShowMessageFmt": 0,
    "ShowFormattedMessage": 0,
    "ShowFormattedMessageV": 0,
    "MessageBoxById": 0,
    "ShowShowError": 0,
}
# LoadString(instance, id, ...): the instances that mean the program, and the module itself.
PROGRAM_INSTANCES = re.compile(
    r"^(foundation::)?GetMessageModule\(\)$|^AfxGetInstanceHandle\(\)$|^s_messageModule$|"
    r"^GetModuleHandle\((nullptr|0|NULL)\)$")
MODULE_INSTANCES = re.compile(r"^platform_ThisModule\(\)$")

INTEGER_TYPES = r"(?:const\s+)?(?:uint16_t|int16_t|UINT|WORD|int|unsigned)"
CONSTANT = re.compile(
    r"(?:^|[{,(\s])([A-Za-z_]\w*)\s*=\s*(0x[0-9A-Fa-f]+|\d+)\b(?!\s*[.\w])")
DEFINE = re.compile(r"^\s*#\s*define\s+([A-Za-z_]\w*)\s+\(?\s*(0x[0-9A-Fa-f]+|\d+)\s*\)?\s*$",
                    re.M)
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
STRING = re.compile(r'"(?:[^"\\\n]|\\.)*"')


def number(text):
    """A C literal's value (0x hexadecimal, a leading 0 octal)."""
    if text.lower().startswith("0x"):
        return int(text, 16)
    return int(text, 8) if len(text) > 1 and text.startswith("0") else int(text)


def strip(text):
    # Comments and string literals go; line breaks stay, so that lines still count.
    text = COMMENT.sub(lambda m: "\n" * m.group(0).count("\n"), text)
    # A literal keeps whether it holds anything (a built-in text given beside an id).
    return STRING.sub(lambda m: '""' if m.group(0) == '""' else '"s"', text)


def arguments(text, at):
    """The arguments of the call whose "(" is at text[at], split at top-level commas."""
    depth, args, start = 0, [], at + 1
    for i in range(at, min(len(text), at + 2000)):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append(text[start:i].strip())
                return args
        elif c == "," and depth == 1:
            args.append(text[start:i].strip())
            start = i + 1
    return None


def table(rescomp, root, scripts):
    ids = {}
    for script in scripts:
        out = subprocess.run([rescomp, "--list-strings", "-I", root, script],
                             capture_output=True, text=True)
        if out.returncode != 0:
            sys.exit(f"messageids: rescomp --list-strings {script}: {out.stderr.strip()}")
        for line in out.stdout.splitlines():
            parts = line.split()
            if len(parts) == 3 and parts[0].isdigit():
                ids[int(parts[0])] = int(parts[2])
    return ids


def read_manifest(path):
    modules, current = {}, None
    with open(path) as f:
        for line in f:
            kind, _, value = line.rstrip("\n").partition(" ")
            if kind == "module":
                name, _, host = value.partition(" ")
                current = modules.setdefault(name, {"rc": [], "files": set(), "host": host})
            elif kind == "rc":
                current["rc"].append(value)
            elif kind == "walk":
                current["walk"] = value.split()
            elif kind == "file":
                current["files"].add(value)
    return modules


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--rescomp", required=True)
    ap.add_argument("--manifest", required=True)
    args = ap.parse_args()
    modules = read_manifest(args.manifest)
    for m in modules.values():
        # A folder takes every file under it; a name without its extension (a folder's
        # file the module runs, beside others it does not) takes that file's source and header.
        walk = [os.path.join(args.root, d) for d in m.get("walk", [])]
        m["files"] = {f for f in m["files"] if f.endswith((".cpp", ".h", ".c")) and
                      "/tests/" not in f and "/fuzz/" not in f and os.path.exists(f) and
                      (not walk or any(f.startswith(d + "/") or os.path.splitext(f)[0] == d
                                       for d in walk))}
    files = sorted({f for m in modules.values() for f in m["files"]})
    texts = {}
    for f in files:
        with open(f, errors="replace") as h:
            texts[f] = strip(h.read())

    # Named constants, by name: (file, value).
    constants = {}
    for f, text in texts.items():
        for m in DEFINE.finditer(text):
            constants.setdefault(m.group(1), []).append((f, number(m.group(2))))
        for m in CONSTANT.finditer(text):
            constants.setdefault(m.group(1), []).append((f, number(m.group(2))))

    def resolve(expr, f):
        expr = expr.strip()
        while True:
            m = re.fullmatch(r"(?:static_cast<\w+>|uint16_t|UINT|WORD|int16_t|int|"
                             r"MAKEINTRESOURCE)\s*\((.*)\)", expr, re.S)
            if not m:
                break
            expr = m.group(1).strip()
        if re.fullmatch(r"0x[0-9A-Fa-f]+|\d+", expr):
            return number(expr)
        # A constant's name (kName, NAME, Name), not a variable's.
        m = re.fullmatch(r"(?:\w+::)*(k[A-Z]\w*|[A-Z]\w*)", expr)
        if not m or m.group(1) not in constants:
            return None
        found = constants[m.group(1)]
        for pick in (lambda c: c[0] == f,
                     lambda c: os.path.dirname(c[0]) == os.path.dirname(f),
                     lambda c: True):
            values = {v for (g, v) in found if pick((g, v))}
            if len(values) == 1:
                return values.pop()
            if len(values) > 1:
                return None
        return None

    # Wrappers: a function, defined once, whose first integer parameter goes on as the id of a
    # loader (a name defined more than once, as HandleEvent, could be any of them).
    definition = re.compile(r"\b(\w+)\s*\(\s*" + INTEGER_TYPES + r"\s+(\w+)\s*[,)]")
    candidates = []
    for f, text in texts.items():
        for m in definition.finditer(text):
            name, parameter = m.group(1), m.group(2)
            close = text.find(")", m.end() - 1)
            body_at = text.find("{", m.end())
            if body_at < 0 or re.search(r"[;{}]", text[m.end():body_at]) or close < 0 or \
                    not re.fullmatch(r"[^;{}]*\)\s*(?:const\s*)?(?:override\s*)?(?::[^;{]*)?",
                                     text[m.end() - 1:body_at], re.S):
                continue
            depth, stop = 0, body_at
            for i in range(body_at, len(text)):
                depth += {"{": 1, "}": -1}.get(text[i], 0)
                if depth == 0:
                    stop = i
                    break
            candidates.append((name, parameter, text[body_at:stop]))
    # Every definition of a name counts, whatever its parameters.
    defined = {}
    for text in texts.values():
        for m in re.finditer(r"\b(\w+)\s*\([^;{}()]*\)\s*(?:const\s*)?(?:override\s*)?\{", text):
            defined[m.group(1)] = defined.get(m.group(1), 0) + 1
        for m in re.finditer(r"^(?:[\w:<>,*&]+[ \t]+)+[*&]?(\w+)\s*\((?![^\n]*;\s*$)", text, re.M):
            defined[m.group(1)] = defined.get(m.group(1), 0) + 1
    loaders = dict(PROGRAM_LOADERS)
    changed = True
    while changed:
        changed = False
        for name, parameter, body in candidates:
            if name in loaders or defined.get(name, 0) != 1 or name == "LoadString":
                continue
            for loader, index in list(loaders.items()) + [("LoadString", 1)]:
                for call in re.finditer(r"\b" + loader + r"\s*\(", body):
                    a = arguments(body, call.end() - 1)
                    if a and len(a) > index and re.fullmatch(
                            r"(?:(?:static_cast<\w+>|uint16_t|UINT|WORD)\s*\(\s*)?" + parameter +
                            r"\s*\)?", a[index]) and (
                            loader != "LoadString" or PROGRAM_INSTANCES.match(a[0])):
                        loaders[name] = 0
                        changed = True
                        break
                if name in loaders:
                    break

    tables = {name: table(args.rescomp, args.root, m["rc"]) for name, m in modules.items()}
    missing, walked, passed, builtin = [], 0, 0, 0
    seen = set()
    for name, module in modules.items():
        program = module["host"] or name
        for f in sorted(module["files"]):
            text = texts.get(f)
            if text is None:
                continue
            calls = [(n, i) for n, i in loaders.items()] + [("LoadString", 1)]
            for loader, index in calls:
                for call in re.finditer(r"(?<![\w.>:])(?:\w+::)*" + loader + r"\s*\(", text):
                    a = arguments(text, call.end() - 1)
                    if not a or len(a) <= index:
                        continue
                    if re.fullmatch(r"(?:const\s+)?[\w:]+[\s*&]+\w+(?:\s*=.*)?", a[index], re.S):
                        continue  # a declaration or definition, not a call
                    if loader == "LoadString":
                        if PROGRAM_INSTANCES.match(a[0]):
                            where = program
                        elif MODULE_INSTANCES.match(a[0]):
                            where = name
                        else:
                            continue
                    else:
                        where = program
                    value = resolve(a[index], f)
                    line = text.count("\n", 0, call.start()) + 1
                    if value is None:
                        passed += 1
                        continue
                    # The program's string with a built-in text beside it never loads empty.
                    if loader == "LoadProgramString" and len(a) > 1 and re.fullmatch(r'("s"\s*)+', a[1]):
                        builtin += 1
                        continue
                    key = (where, value, f, line)
                    if key in seen:
                        continue
                    seen.add(key)
                    walked += 1
                    if tables[where].get(value, 0) == 0:
                        rel = os.path.relpath(f, args.root)
                        why = "empty" if value in tables[where] else "missing"
                        missing.append(f"{rel}:{line}: {loader} id {value} ({a[index]}) is "
                                       f"{why} in the string table of {where}")
    for m in sorted(set(missing)):
        print(m)
    print(f"messageids: {walked} loads of an id walked over {len(modules)} modules, "
          f"{len(set(missing))} missing; {builtin} with a built-in text beside the id; {passed} "
          f"loads of an id given otherwise passed over")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
