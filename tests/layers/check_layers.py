#!/usr/bin/env python3
"""The layer check: the build's link graph and the game's includes.

    check_layers.py --source REPO --graph BUILD/link_graph.json

Fails (exit 1, one line per problem) when
  * the targets' link graph has a cycle;
  * a target links a later layer: platform/ < game folders < app/ and the
    libraries of tools/ < tests/, bench/ and the programs of tools/ (the
    engine knows nothing of the game, no game target links the runner,
    nothing ships linked to test code). A tools/ library (the loopback
    rotation server) is something the desktop game may run in-process, so
    it ranks with the app: the app may link it, game and platform code may
    not, and it may not link test code; a tools/ program stays in the last
    layer with the tests and benchmarks;
  * a file in a game folder includes a device library (SQLite, GL/GLES/EGL,
    SDL, Bullet, curl, OpenSSL) or a header of a platform implementation
    (platform/<backend>/...). Game folders are every top-level folder with
    C++ sources except platform/, app/, tests/, bench/ and tools/, so a new
    one is checked from the start.
"""
import argparse
import json
import os
import re
import sys

NOT_GAME = {"platform", "app", "tests", "bench", "tools", "cmake", "scripts", "docs", "build"}
SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".inl", ".cpp", ".cc", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

# (pattern of the included path, what it is)
FORBIDDEN = [
    (re.compile(r"^sqlite3(ext)?\.h$"), "SQLite (only platform/sqlite may use it)"),
    (re.compile(r"^(GL|GLES|GLES2|GLES3|EGL|KHR)/"), "GL/GLES/EGL (only the renderer may use it)"),
    (re.compile(r"^SDL2?/|^SDL(_\w+)?\.h$"), "SDL (only platform/sdl and app/ may use it)"),
    (re.compile(r"^(bullet|BulletCollision|BulletDynamics|BulletSoftBody|LinearMath)/|^bt\w+\.h$"),
     "Bullet (only platform/physics may use it)"),
    (re.compile(r"^curl/"), "curl (only the platform may use it)"),
    (re.compile(r"^openssl/"), "OpenSSL (only the platform may use it)"),
    (re.compile(r"^platform/[^/]+/"), "a platform implementation header (game code sees platform/*.h only)"),
]

LAYER_NAMES = ["platform", "game", "app", "tests"]


def layer_of(folder, kind="STATIC_LIBRARY"):
    """Rank of a target from its source folder (relative to the repository)
    and its CMake type (tools/ libraries rank with the app, see above)."""
    top = folder.split("/", 1)[0]
    if top == "platform":
        return 0
    if top == "app":
        return 2
    if top == "tools":
        return 2 if kind.endswith("_LIBRARY") else 3
    if top in ("tests", "bench"):
        return 3
    return 1


def find_cycle(links):
    """One cycle of the graph {target: [targets]} as a list, or None."""
    state = {}  # 1: on the path, 2: done
    path = []

    def visit(node):
        state[node] = 1
        path.append(node)
        for nxt in links.get(node, []):
            if state.get(nxt) == 1:
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        path.pop()
        state[node] = 2
        return None

    for node in sorted(links):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def graph_problems(graph):
    links = {name: entry["links"] for name, entry in graph.items()}
    problems = []
    cycle = find_cycle(links)
    if cycle:
        problems.append("link cycle: " + " -> ".join(cycle))
    for name, entry in sorted(graph.items()):
        mine = layer_of(entry["dir"], entry.get("type", ""))
        for lib in entry["links"]:
            theirs = layer_of(graph[lib]["dir"], graph[lib].get("type", "")) if lib in graph else mine
            if theirs > mine:
                problems.append(f"{name} ({entry['dir']}, {LAYER_NAMES[mine]} layer) links {lib} "
                                f"({graph[lib]['dir']}, {LAYER_NAMES[theirs]} layer)")
    return problems


def include_problem(line):
    """What is wrong with one source line of a game folder, or None."""
    m = INCLUDE.match(line)
    if not m:
        return None
    opening, path = m.group(1), m.group(2).strip()
    closing = ">" if opening == "<" else '"'
    for pattern, what in FORBIDDEN:
        if pattern.search(path):
            return f"includes {opening}{path}{closing}: {what}"
    return None


def game_folders(source):
    folders = []
    for name in sorted(os.listdir(source)):
        full = os.path.join(source, name)
        if name.startswith(".") or name in NOT_GAME or name.startswith("build") or not os.path.isdir(full):
            continue
        if any(f.endswith(SOURCE_SUFFIXES) for _, _, files in os.walk(full) for f in files):
            folders.append(name)
    return folders


def include_problems(source):
    problems = []
    checked = 0
    folders = game_folders(source)
    for folder in folders:
        for root, _, files in os.walk(os.path.join(source, folder)):
            for f in sorted(files):
                if not f.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(root, f)
                checked += 1
                with open(path, encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        problem = include_problem(line)
                        if problem:
                            problems.append(f"{os.path.relpath(path, source)}:{number}: {problem}")
    return problems, folders, checked


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--source", required=True, help="the repository")
    parser.add_argument("--graph", required=True, help="link_graph.json written by the configure")
    args = parser.parse_args(argv)
    with open(args.graph, encoding="utf-8") as f:
        graph = json.load(f)
    problems = graph_problems(graph)
    found, folders, checked = include_problems(args.source)
    problems += found
    for p in problems:
        print(p)
    if problems:
        print(f"layer check failed: {len(problems)} problem(s)")
        return 1
    print(f"layer check passed: {len(graph)} targets without a cycle or a link up; "
          f"{checked} files in {len(folders)} game folders ({' '.join(folders)}) include no device library "
          "or platform implementation header")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
