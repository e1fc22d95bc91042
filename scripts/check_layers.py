#!/usr/bin/env python3
"""Fails when a source file of engine/ or game/ includes a header of a layer above its own.

Every folder belongs to one layer; a layer may include its own headers and those of the layers it
sits on (directly or further down), never one above or beside it. The layers are the libraries of
the top CMakeLists.txt: each okey_module(NAME DIRS folders... LINK libraries...) is one layer made
of its folders, sitting on the okey_* libraries it links. The table is read from there, so the
build and this check cannot disagree.

The test programs are held to the same: tests/CMakeLists.txt lists each test folder with the layer
libraries its program links (OKEY_TEST_LAYERS), and the folder's files, with the test headers they
include from tests/, may include only those layers and the ones below them.

docs/architecture.md carries the table as --print prints it, between the lines
"<!-- layer table -->" and "<!-- end of layer table -->"; a copy that differs is a failure too.

  python3 scripts/check_layers.py [--root DIR]   check the tree (default: this checkout)
  python3 scripts/check_layers.py --self-test    plant breaches in a temporary tree and expect
                                                 each one to be named
  python3 scripts/check_layers.py --print        print the layer table as read

Exit status 0 when every include points down, 1 when any points up (each named as
"file:line: ..."), 2 on bad usage or a CMakeLists.txt without the layer libraries.
"""
import argparse
import os
import re
import sys
import tempfile

MODULE = re.compile(r"\bokey_module\s*\(")
LIBRARY = re.compile(r"\bokey_\w+")


def read_layers(root):
    """The layer table of root/CMakeLists.txt: {layer: (folders, [layers it sits directly on])}."""
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
        text = "\n".join(line.split("#", 1)[0] for line in f)
    layers = {}
    for m in MODULE.finditer(text):
        depth, end = 1, m.end()
        while end < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[end], 0)
            end += 1
        words = text[m.end():end - 1].split()
        if not words:
            continue
        name, folders, links, part = words[0], [], [], None
        for word in words[1:]:
            if word in ("DIRS", "LINK"):
                part = word
            elif part == "DIRS":
                folders.append(word.rstrip("/"))
            elif part == "LINK":
                links += LIBRARY.findall(word)
        layers[name] = (folders, links)
    for name, (_, links) in layers.items():
        layers[name] = (layers[name][0], [l for l in links if l in layers and l != name])
    return layers


CHECKED_ROOTS = ("engine", "game")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]((?:engine|game)/[^">]+)[">]')


def below(layers, layer, seen=None):
    """Every layer `layer` may include, itself included."""
    if seen is None:
        seen = set()
    if layer in seen:
        return seen
    seen.add(layer)
    for lower in layers[layer][1]:
        below(layers, lower, seen)
    return seen


def layer_of(layers, path):
    """The layer of a path relative to the root ("game/model/Tile.h"): the one whose folder is its
    longest prefix, or None."""
    best, best_len = None, -1
    for layer, (folders, _) in layers.items():
        for folder in folders:
            if (path == folder or path.startswith(folder + "/")) and len(folder) > best_len:
                best, best_len = layer, len(folder)
    return best


def check(root, layers):
    """Returns the list of breaches as "file:line: message" strings."""
    allowed = {layer: below(layers, layer) for layer in layers}
    problems = []
    for top in CHECKED_ROOTS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(folder, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                own = layer_of(layers, rel)
                if own is None:
                    problems.append(f"{rel}:1: folder has no layer; add it to a library's DIRS in CMakeLists.txt")
                    continue
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        theirs = layer_of(layers, target)
                        if theirs is None:
                            problems.append(f"{rel}:{number}: includes {target}, which is in no layer")
                        elif theirs not in allowed[own]:
                            problems.append(f"{rel}:{number}: {own} includes {target} ({theirs}), "
                                            f"which is not below it")
    return problems


TEST_TABLE = re.compile(r"set\(\s*OKEY_TEST_LAYERS\b(.*?)\)", re.S)
TEST_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_test_layers(root):
    """{test folder relative to tests/: [layers its program links]} from root/tests/CMakeLists.txt."""
    path = os.path.join(root, "tests", "CMakeLists.txt")
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        text = "\n".join(line.split("#", 1)[0] for line in f)
    m = TEST_TABLE.search(text)
    if not m:
        return {}
    words = m.group(1).split()
    return {words[i]: words[i + 1].split("+") for i in range(0, len(words) - 1, 2)}


def check_tests(root, layers, test_layers):
    """Breaches of the test folders: an include above the layers the folder's program links, also
    through a test header of tests/ that a file of the folder includes."""
    problems = []
    tests = os.path.join(root, "tests")

    def includes(path, seen):
        # (file, line, target) of every engine/ or game/ include of path and the test headers it pulls.
        if path in seen:
            return
        seen.add(path)
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = list(f)
        for number, line in enumerate(lines, 1):
            m = TEST_INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            if target.startswith(("engine/", "game/")):
                yield path, number, target
            elif os.path.isfile(os.path.join(tests, target)):
                yield from includes(os.path.join(tests, target), seen)
            elif os.path.isfile(os.path.join(os.path.dirname(path), target)):
                yield from includes(os.path.join(os.path.dirname(path), target), seen)

    for folder, links in sorted(test_layers.items()):
        unknown = [l for l in links if l not in layers]
        if unknown:
            problems.append(f"tests/CMakeLists.txt:1: {folder} links {', '.join(unknown)}, which is no layer")
            continue
        allowed = set()
        for l in links:
            allowed |= below(layers, l)
        for base, dirs, files in os.walk(os.path.join(tests, folder)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                reported = set()
                for path, number, target in includes(os.path.join(base, name), set()):
                    theirs = layer_of(layers, target)
                    rel = os.path.relpath(path, root).replace(os.sep, "/")
                    if theirs is None:
                        problem = f"{rel}:{number}: includes {target}, which is in no layer"
                    elif theirs not in allowed:
                        problem = (f"{rel}:{number}: tests/{folder} (linking {' '.join(links)}) includes "
                                   f"{target} ({theirs}), which is not below it")
                    else:
                        continue
                    if problem not in reported:
                        reported.add(problem)
                        problems.append(problem)
    return sorted(set(problems), key=problems.index)


def side_by_side(layers):
    """Pairs of layers of which neither sits on the other, in table order."""
    names = list(layers)
    pairs = []
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            if a not in below(layers, b) and b not in below(layers, a):
                pairs.append((a, b))
    return pairs


def table_text(layers):
    """The layer table as docs/architecture.md carries it: each layer, its folders and the layers it
    sits on directly, then the layers that sit side by side."""
    lines = ["| layer | folders | sits on |", "|---|---|---|"]
    for name, (folders, links) in layers.items():
        lines.append(f"| `{name}` | {' '.join(folders)} | {' '.join(links) or '(nothing of ours)'} |")
    beside = {}
    for a, b in side_by_side(layers):
        beside.setdefault(a, []).append(b)
    lines.append("")
    lines.append("Side by side (neither may include the other):")
    lines.append("")
    game = [name for name in layers if any(f.startswith("game/") for f in layers[name][0])]
    for a, bs in beside.items():
        if set(game) <= set(bs):
            shown = "every layer of game/" + "".join(f", {b}" for b in bs if b not in game)
        else:
            shown = ", ".join(bs)
        lines.append(f"- {a}: {shown}")
    return "\n".join(lines) + "\n"


DOC = os.path.join("docs", "architecture.md")
DOC_BEGIN = "<!-- layer table -->"
DOC_END = "<!-- end of layer table -->"


def check_doc(root, layers):
    path = os.path.join(root, DOC)
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if DOC_BEGIN not in text or DOC_END not in text:
        return [f"{DOC}:1: has no layer table between {DOC_BEGIN} and {DOC_END}"]
    start = text.index(DOC_BEGIN) + len(DOC_BEGIN)
    copy = text[start:text.index(DOC_END, start)].strip("\n") + "\n"
    if copy != table_text(layers):
        line = text[:start].count("\n") + 1
        return [f"{DOC}:{line}: the layer table differs from the build's; paste the output of "
                "python3 scripts/check_layers.py --print"]
    return []


def self_test(layers):
    """Plants one breach of each kind and checks that exactly those are reported."""
    plants = {
        "engine/core/A.h": '#include "game/model/Tile.h"\n',
        "engine/core/B.cpp": '#include "engine/backend/sdl/SdlBackend.h"\n',
        "game/model/C.h": '#pragma once\n#include "game/players/Draggable2D.h"\n',
        "game/flow/D.cpp": '#include "game/flow/D.h"\n  #  include <game/scenes/SceneRegistry.h>\n',
        "game/config/E.h": '#include "game/economy/BotInfo.h"\n',
        "game/profile/F.h": '#include "game/localization/LocalizationManager.h"\n',
        "game/newfolder/G.h": "\n",
    }
    fine = {
        "engine/backend/sdl/H.cpp": '#include "engine/core/Engine.h"\n',
        "game/scenes/I.cpp": '#include "game/menu/X.h"\n#include "game/rules/Y.h"\n#include "engine/ui/Z.h"\n',
        "game/model/J.cpp": '#include "game/sorter/S.h"\n// #include "game/flow/GameManager.h" is a comment\n',
        "game/economy/K.cpp": '#include "game/config/DataContainer.h"\n#include "game/profile/P.h"\n',
    }
    expected = {
        "engine/core/A.h:1",
        "engine/core/B.cpp:1",
        "game/model/C.h:2",
        "game/flow/D.cpp:2",
        "game/config/E.h:1",
        "game/profile/F.h:1",
        "game/newfolder/G.h:1",
    }
    with tempfile.TemporaryDirectory() as root:
        for rel, text in {**plants, **fine}.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        tests = {
            "tests/unit/rules/R.cpp": '#include "game/rules/Y.h"\n#include "unit/common/Helper.h"\n',
            "tests/unit/common/Helper.h": '#pragma once\n#include "engine/core/Engine.h"\n',
            "tests/unit/model/M.cpp": '#include "game/model/Tile.h"\n#include "game/flow/GameManager.h"\n',
            "tests/unit/model/N.cpp": '#include "unit/common/Helper.h"\n#include "game/scenes/X.h"\n',
        }
        for rel, text in tests.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        test_layers = {"unit/rules": ["okey_rules"], "unit/model": ["okey_flow"]}
        found = {p.split(": ", 1)[0] for p in check(root, layers) + check_tests(root, layers, test_layers)}
        expected = expected | {"tests/unit/common/Helper.h:2", "tests/unit/model/N.cpp:2"}
        # The notes' copy of the table: a current copy passes, a stale one is named.
        os.makedirs(os.path.join(root, "docs"))
        doc = os.path.join(root, DOC)
        with open(doc, "w", encoding="utf-8") as f:
            f.write(f"# Notes\n\n{DOC_BEGIN}\n{table_text(layers)}{DOC_END}\n")
        found |= {p.split(": ", 1)[0] for p in check_doc(root, layers)}
        with open(doc, "w", encoding="utf-8") as f:
            f.write(f"# Notes\n\n{DOC_BEGIN}\n| `okey_rules` | game/rules | okey_engine |\n{DOC_END}\n")
        found |= {p.split(": ", 1)[0] for p in check_doc(root, layers)}
        expected = expected | {DOC + ":3"}
    if found != expected:
        print("self-test failed", file=sys.stderr)
        print("  missed:     " + ", ".join(sorted(expected - found)), file=sys.stderr)
        print("  unexpected: " + ", ".join(sorted(found - expected)), file=sys.stderr)
        return 1
    print(f"self-test: all {len(expected)} planted breaches named, no false alarm")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--self-test", action="store_true")
    parser.add_argument("--print", action="store_true")
    args = parser.parse_args()
    try:
        layers = read_layers(args.root)
    except OSError as e:
        print(f"cannot read the layer libraries: {e}", file=sys.stderr)
        return 2
    if "okey_engine" not in layers or "okey_rules" not in layers:
        print("CMakeLists.txt names no okey_module libraries (okey_engine, okey_rules, ...)", file=sys.stderr)
        return 2
    if args.print:
        print(table_text(layers), end="")
        return 0
    if args.self_test:
        return self_test(layers)
    problems = check(args.root, layers) + check_tests(args.root, layers, read_test_layers(args.root))
    problems += check_doc(args.root, layers)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problem(s): includes up the layer order or a stale table", file=sys.stderr)
        return 1
    print("every include points down the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
