#!/usr/bin/env python3
"""Fails when an #include of the runtime or its neighbours runs against the layer graph.

    tools/check-layers.py [source root]

Each layer may include its own headers, the headers of the layers below it and
runtime/common/ (byte layouts, the build switch, the function codes). A lower layer that must
call up declares an interface of its own that the higher layer installs at start-up. Tests,
benchmarks, samples and tools may include anything.
"""
import os
import re
import sys

# The layers, lowest first. A layer sees every layer before it in this list, except that the
# neighbours above the runtime (editor, converse_layer, print) do not see each other.
LAYERS = ["os", "panelfile", "model", "window", "converse", "api", "editor", "converse_layer", "print", "entry"]
NEIGHBOURS = {"editor", "converse_layer", "print"}

# Where each layer's files are: the longest matching path prefix decides.
PLACES = {
    "runtime/os/": "os",
    "runtime/panelfile/": "panelfile",
    "runtime/memory/": "panelfile",
    "runtime/text/": "panelfile",
    "runtime/config/": "panelfile",
    "runtime/model/": "model",
    "runtime/window/": "window",
    "runtime/converse/": "converse",
    "runtime/api/": "api",
    "editor/": "editor",
    "converse_layer/": "converse_layer",
    "print/": "print",
    "runtime/entry/": "entry",
    "runtime/common/": "common",
}

CHECKED_FOLDERS = ["runtime", "editor", "converse_layer", "print"]
SOURCE_SUFFIXES = (".h", ".cpp", ".def")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    best = None
    for prefix, layer in PLACES.items():
        if path.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, layer)
    return best[1] if best else None


def may_include(source, target):
    if target in ("common", source):
        return True
    if source == "common":
        return False
    if source in NEIGHBOURS and target in NEIGHBOURS:
        return False
    return LAYERS.index(target) < LAYERS.index(source)


def allowed_list(source):
    return ", ".join(["common"] + [layer for layer in LAYERS if layer != source and may_include(source, layer)])


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    failures = []
    for folder in CHECKED_FOLDERS:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")
                source = layer_of(path)
                if source is None:
                    failures.append(f"{path}: belongs to no layer (tools/check-layers.py PLACES)")
                    continue
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        included = match.group(1)
                        target = layer_of(included)
                        if target is None:
                            continue  # not a file of the runtime or its neighbours
                        if not may_include(source, target):
                            failures.append(f"{path}:{number}: includes {included}: {source} may not include "
                                            f"{target} (allowed: {allowed_list(source)})")
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        print(f"check-layers: {len(failures)} include(s) against the layer graph", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
