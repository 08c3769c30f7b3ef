#!/usr/bin/env python3
"""Fails on an include cycle in game/ (between files or between folders) and on a folder that includes one
above it in the layer order. Prints each cycle or upward include with the lines that make it."""
import os
import re
import sys

# Bottom to top: a folder may include its own files and those of the folders before it.
LAYERS = ["assets", "rules", "replay", "net", "core", "fighters", "fight", "screens", "flow", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"(game/[^"]+)"', re.M)


def scan(root):
    edges = {}  # file -> {included file: line number}
    for folder, _, names in os.walk(os.path.join(root, "game")):
        for name in names:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(folder, name), root)
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                text = f.read()
            found = {}
            for m in INCLUDE.finditer(text):
                found.setdefault(m.group(1), text.count("\n", 0, m.start()) + 1)
            edges[path] = found
    return edges


def cycles(graph):
    """Strongly connected components with more than one node (Tarjan), each as a sorted list."""
    index, low, stack, on, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in graph.get(v, ()):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return out


def folder_of(path):
    parts = path.split("/")
    return parts[1] if len(parts) > 2 else ""


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    edges = scan(root)
    problems = []
    files = {f: set(inc for inc in incs if inc in edges) for f, incs in edges.items()}
    for comp in cycles(files):
        problems.append("include cycle between files: " + " -> ".join(comp))
    folders = {}
    for f, incs in files.items():
        for inc in incs:
            a, b = folder_of(f), folder_of(inc)
            if a != b:
                folders.setdefault(a, set()).add(b)
    for comp in cycles(folders):
        lines = [f"  {f}:{edges[f][inc]} includes {inc}" for f in sorted(files) for inc in sorted(files[f])
                 if folder_of(f) in comp and folder_of(inc) in comp and folder_of(f) != folder_of(inc)]
        problems.append("include cycle between folders " + ", ".join(comp) + ":\n" + "\n".join(lines))
    for f in sorted(files):
        a = folder_of(f)
        for inc in sorted(files[f]):
            b = folder_of(inc)
            if a == b:
                continue
            if a not in LAYERS or b not in LAYERS:
                problems.append(f"{f}: folder game/{a if a not in LAYERS else b}/ is in no layer")
            elif LAYERS.index(b) > LAYERS.index(a):
                problems.append(f"{f}:{edges[f][inc]} includes {inc}: game/{a}/ lies below game/{b}/")
    for inc in sorted({i for incs in edges.values() for i in incs if i not in edges}):
        pass  # headers outside game/ or generated ones are not checked
    if problems:
        print("\n".join(problems), file=sys.stderr)
        print(f"{len(problems)} include problem(s) in game/ (layers, bottom to top: {' -> '.join(LAYERS)})",
              file=sys.stderr)
        return 1
    print(f"game/: {len(files)} files, no include cycle, every include goes down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
