#!/usr/bin/env python3
"""The include rule: a folder of the game, the engine or a platform may include
its own layer and the layers below it, never one above; the folders of one
layer stand apart unless cmake/Layers.cmake allows a pair. Prints every
include that breaks it as FILE:LINE and exits 1.

    include_rule.py [ROOT]       check the tree at ROOT (default: this repo)
    include_rule.py --self-test  check that a planted climb is caught
"""
import os
import re
import sys
import tempfile

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s*<([^>]+)>')


def is_standard(header):
    """The C++ standard library's headers have no extension and no folder."""
    return "." not in header and "/" not in header


def read_layers(root):
    """[(layer, [dirs])] bottom to top, and the allowed (from, to) folder pairs."""
    text = open(os.path.join(root, "cmake", "Layers.cmake"), encoding="utf-8").read()
    sets = {}
    for name, value in re.findall(r"^\s*set\((\w+)\s+([^)]*)\)", text, re.M):
        sets[name] = value.split()
    layers = [(name, sets.get("TESS_LAYER_%s_DIRS" % name, [])) for name in sets["TESS_LAYERS"]]
    allowed = set()
    # Folders that may include nothing from outside the tree but the standard library.
    std_only = set(sets.get("TESS_STD_ONLY", []))
    for name, _ in layers:
        for pair in sets.get("TESS_LAYER_%s_ALLOW" % name, []):
            a, b = pair.split(">")
            allowed.add((a, b))
    return layers, allowed, std_only


class Rule:
    def __init__(self, root):
        self.root = root
        self.layers, self.allowed, self.std_only = read_layers(root)
        self.rank = {}
        for i, (name, dirs) in enumerate(self.layers):
            for d in dirs:
                self.rank[d] = (i, name)

    def folder_of(self, path):
        """The longest layer folder that holds `path` (root-relative), or None."""
        best = None
        for d in self.rank:
            if path.startswith(d + "/") and (best is None or len(d) > len(best)):
                best = d
        return best

    def resolve(self, source, target):
        """Root-relative path of an include, or None for one outside the tree."""
        if os.path.exists(os.path.join(self.root, target)) or self.folder_of(target):
            return os.path.normpath(target)
        beside = os.path.normpath(os.path.join(os.path.dirname(source), target))
        if os.path.exists(os.path.join(self.root, beside)):
            return beside
        return None

    def problem(self, source, target):
        here = self.folder_of(source)
        there = self.folder_of(target)
        if there is None:
            return "reaches %s, which belongs to no layer" % target
        if there == here:
            return None
        (i, layer), (j, other) = self.rank[here], self.rank[there]
        if j > i:
            return "climbs from layer %s (%s/) to layer %s (%s/)" % (layer, here, other, there)
        if j == i and (here, there) not in self.allowed:
            return "reaches %s/ from %s/: folders of layer %s stand apart" % (there, here, layer)
        return None

    def check(self):
        faults = []
        for d in sorted(self.rank):
            top = os.path.join(self.root, d)
            for base, dirs, files in os.walk(top):
                dirs.sort()
                for f in sorted(files):
                    if not f.endswith(SOURCE_SUFFIXES):
                        continue
                    path = os.path.relpath(os.path.join(base, f), self.root)
                    if self.folder_of(path) != d:
                        continue   # a deeper layer's folder checks it
                    with open(os.path.join(base, f), encoding="utf-8", errors="replace") as src:
                        for n, line in enumerate(src, 1):
                            sm = SYSTEM_INCLUDE.match(line)
                            if sm and d in self.std_only and not is_standard(sm.group(1)):
                                faults.append("%s:%d: #include <%s> is not the standard library, all %s/ may use"
                                              % (path, n, sm.group(1), d))
                                continue
                            m = INCLUDE.match(line)
                            if not m:
                                continue
                            target = self.resolve(path, m.group(1))
                            why = target and self.problem(path, target)
                            if why:
                                faults.append('%s:%d: #include "%s" %s' % (path, n, m.group(1), why))
        return faults


def self_test(repo):
    """A planted tree with two faults and one allowed include."""
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "cmake"))
        with open(os.path.join(repo, "cmake", "Layers.cmake"), encoding="utf-8") as f:
            layers = f.read()
        with open(os.path.join(root, "cmake", "Layers.cmake"), "w", encoding="utf-8") as f:
            f.write(layers)
        files = {
            "board/GameScene.h": "#pragma once\n#include \"ui/SBLayer.h\"\n",
            "ui/SBLayer.h": "#pragma once\n#include \"engine/Node.h\"\n",
            "engine/Node.h": "#pragma once\n",
            "services/PlayerInfo.cpp": "#include \"services/PlayerInfo.h\"\n\n#include \"board/GameScene.h\"\n",
            "menus/MainScene.cpp": "#include <vector>\n#include \"board/GameScene.h\"\n",
            "stage/StageMissions.cpp": "#include \"board/GameScene.h\"\n",
            "bridge/dispatch/HostDispatch.cpp": "#include \"board/GameScene.h\"\n#include \"bridge/Adapter.h\"\n",
            "board/model/BoardState.cpp": "#include <array>\n#include \"board/model/BoardState.h\"\n#include <SDL.h>\n"
                                          "#include \"engine/Node.h\"\n",
            "board/model/BoardState.h": "#pragma once\n",
        }
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w", encoding="utf-8") as f:
                f.write(text)
        faults = Rule(root).check()
        want = [
            'board/model/BoardState.cpp:3: #include <SDL.h> is not the standard library, all board/model/ may use',
            'board/model/BoardState.cpp:4: #include "engine/Node.h" climbs from layer boardmodel (board/model/) to layer engine (engine/)',
            'menus/MainScene.cpp:2: #include "board/GameScene.h" reaches board/ from menus/: folders of layer screens stand apart',
            'services/PlayerInfo.cpp:3: #include "board/GameScene.h" climbs from layer services (services/) to layer screens (board/)',
        ]
        if faults != want:
            print("FAIL: the planted tree gave\n  " + "\n  ".join(faults) + "\nwanted\n  " + "\n  ".join(want))
            return 1
        print("ok: every planted fault named with file and line, the allowed includes passed")
        return 0


def main(argv):
    repo = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    if argv[1:] == ["--self-test"]:
        return self_test(repo)
    root = argv[1] if len(argv) > 1 else repo
    faults = Rule(root).check()
    for fault in faults:
        print(fault)
    if faults:
        print("%d include(s) break the layering (cmake/Layers.cmake, docs/LAYERS.md)" % len(faults))
        return 1
    print("ok: every include stays in its layer or below")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
