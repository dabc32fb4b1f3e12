#!/usr/bin/env python3
"""Tests of the layer check itself: it must see every fault it is for."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402


def graph(**targets):
    """graph(flow=("flow", ["cutting"]), ...) -> the link_graph.json shape."""
    return {name: {"dir": d, "type": "STATIC_LIBRARY", "links": links} for name, (d, links) in targets.items()}


class IncludeRules(unittest.TestCase):
    def test_lines(self):
        cases = [
            # (line, forbidden)
            ("#include <sqlite3.h>", True),
            ('#include "sqlite3.h"', True),
            ("  #  include <GLES3/gl3.h>", True),
            ("#include <GL/gl.h>", True),
            ("#include <EGL/egl.h>", True),
            ("#include <SDL.h>", True),
            ("#include <SDL_events.h>", True),
            ("#include <SDL2/SDL.h>", True),
            ("#include <btBulletDynamicsCommon.h>", True),
            ("#include <bullet/btBulletCollisionCommon.h>", True),
            ("#include <LinearMath/btVector3.h>", True),
            ("#include <curl/curl.h>", True),
            ("#include <openssl/evp.h>", True),
            ('#include "platform/gles/gl.h"', True),
            ('#include "platform/core/engine_internal.h"', True),
            ('#include "platform/sqlite/statement.h"', True),
            ('#include "platform/whatever_new_backend/x.h"', True),
            ('#include "platform/engine.h"', False),
            ('#include "platform/ui.h"', False),
            ('#include "flow/game_controller.h"', False),
            ('#include "cutting/testing/stone_mesh.h"', False),
            ("#include <vector>", False),
            ("#include <nlohmann/json.hpp>", False),
            ("// #include <sqlite3.h>", False),
            ("int sqlite3 = 0;  // <sqlite3.h>", False),
        ]
        for line, forbidden in cases:
            with self.subTest(line=line):
                self.assertEqual(check_layers.include_problem(line) is not None, forbidden)

    def test_every_game_folder_is_checked_and_nothing_else(self):
        with tempfile.TemporaryDirectory() as root:
            files = {
                "flow/a.cpp": "#include <sqlite3.h>\n",
                "melting/deep/b.h": "#include <vector>\n#include \"platform/sdl/event_mapping.h\"\n",
                "newgame/c.cpp": "#include <SDL.h>\n",
                "platform/sqlite/d.cpp": "#include <sqlite3.h>\n",
                "app/main.cpp": "#include \"platform/desktop/desktop_analytics.h\"\n",
                "tests/platform/gles/e.cpp": "#include \"platform/sdl/event_mapping.h\"\n",
                "content/data/readme.txt": "#include <sqlite3.h>\n",
            }
            for path, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as f:
                    f.write(text)
            problems, folders, _ = check_layers.include_problems(root)
            self.assertEqual(folders, ["flow", "melting", "newgame"])
            where = sorted(p.split(": ")[0] for p in problems)
            self.assertEqual(where, ["flow/a.cpp:1", "melting/deep/b.h:2", "newgame/c.cpp:1"])


class GraphRules(unittest.TestCase):
    def test_cycles(self):
        cases = [
            # (graph, has a cycle)
            (graph(a=("flow", ["b"]), b=("cutting", ["c"]), c=("player", [])), False),
            (graph(a=("flow", ["b", "c"]), b=("cutting", ["c"]), c=("player", [])), False),
            (graph(a=("flow", ["b"]), b=("cutting", ["a"])), True),
            (graph(a=("flow", ["b"]), b=("polishing", ["c"]), c=("cutting", ["a"])), True),
            (graph(a=("flow", ["a"])), True),
        ]
        for g, cyclic in cases:
            with self.subTest(graph=g):
                problems = check_layers.graph_problems(g)
                self.assertEqual(any(p.startswith("link cycle: ") for p in problems), cyclic, problems)

    def test_links_go_down_the_layers(self):
        cases = [
            # (from folder, to folder, allowed)
            ("flow", "platform/core", True),
            ("tests/flow", "flow", True),
            ("app", "content", True),
            ("bench/render", "tests/support", True),
            ("platform/core", "player", False),
            ("platform/fakes", "analytics", False),
            ("cutting", "app", False),
            ("content", "tests/support", False),
            ("app", "tests/support", False),
        ]
        for source, target, allowed in cases:
            with self.subTest(source=source, target=target):
                problems = check_layers.graph_problems(graph(a=(source, ["b"]), b=(target, [])))
                self.assertEqual(problems == [], allowed, problems)


if __name__ == "__main__":
    unittest.main()
