#!/usr/bin/env python3
"""Fails when a source file of engine/ or game/ includes a header of a layer above its own.

Every folder belongs to one layer; a layer may include its own headers and those of the layers it
sits on (directly or further down), never one above or beside it. The table below is the same
order as the libraries of the top CMakeLists.txt (each library links only what it may include).

  python3 scripts/check_layers.py [--root DIR]   check the tree (default: this checkout)
  python3 scripts/check_layers.py --self-test    plant breaches in a temporary tree and expect
                                                 each one to be named

Exit status 0 when every include points down, 1 when any points up (each named as
"file:line: ..."), 2 on bad usage.
"""
import argparse
import os
import re
import sys
import tempfile

# Layer -> the layers it sits directly on. A layer is a folder prefix; the longest prefix that
# matches a path names its layer.
LAYERS = {
    "engine": [],
    "engine/backend/sdl": ["engine"],
    "game/rules": [],
    "game/sorter": ["game/rules"],
    "game/profile": ["engine"],
    "game/localization": ["engine"],
    "game/config": ["engine", "game/rules"],
    "game/economy": ["game/config", "game/profile", "game/localization"],
    "game/model": ["game/config", "game/profile", "game/economy", "game/localization", "game/sorter"],
    "game/flow": ["game/model"],
    "game/players": ["game/flow"],
    "game/services": ["game/players"],
    "game/menu": ["game/services"],
    "game/scenes": ["game/menu"],
}

CHECKED_ROOTS = ("engine", "game")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]((?:engine|game)/[^">]+)[">]')


def below(layer, seen=None):
    """Every layer `layer` may include, itself included."""
    if seen is None:
        seen = set()
    if layer in seen:
        return seen
    seen.add(layer)
    for lower in LAYERS[layer]:
        below(lower, seen)
    return seen


def layer_of(path):
    """The layer of a path relative to the root ("game/model/Tile.h"), or None."""
    best = None
    for layer in LAYERS:
        if path == layer or path.startswith(layer + "/"):
            if best is None or len(layer) > len(best):
                best = layer
    return best


def check(root):
    """Returns the list of breaches as "file:line: message" strings."""
    allowed = {layer: below(layer) for layer in LAYERS}
    problems = []
    for top in CHECKED_ROOTS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(folder, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                own = layer_of(rel)
                if own is None:
                    problems.append(f"{rel}:1: folder has no layer; add it to LAYERS in {__file__}")
                    continue
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        theirs = layer_of(target)
                        if theirs is None:
                            problems.append(f"{rel}:{number}: includes {target}, which is in no layer")
                        elif theirs not in allowed[own]:
                            problems.append(f"{rel}:{number}: {own} includes {target} ({theirs}), "
                                            f"which is not below it")
    return problems


def self_test():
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
        found = {p.split(": ", 1)[0] for p in check(root)}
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
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    problems = check(args.root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) point up the layer order", file=sys.stderr)
        return 1
    print("every include points down the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
