#!/usr/bin/env python3
"""Tests of the layer check itself: it must see every fault it is for."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402


def graph(**targets):
    """graph(flow=("flow", ["cutting"]), tool=("tools/x", [], "EXECUTABLE"), ...)
    -> the link_graph.json shape; the type is a static library unless given."""
    return {name: {"dir": t[0], "type": t[2] if len(t) > 2 else "STATIC_LIBRARY", "links": t[1]}
            for name, t in targets.items()}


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
        lib, exe = "STATIC_LIBRARY", "EXECUTABLE"
        cases = [
            # (from folder, its type, to folder, its type, allowed)
            ("flow", lib, "platform/core", lib, True),
            ("tests/flow", exe, "flow", lib, True),
            ("app", lib, "content", lib, True),
            ("bench/render", exe, "tests/support", lib, True),
            ("platform/core", lib, "player", lib, False),
            ("platform/fakes", lib, "analytics", lib, False),
            ("cutting", lib, "app", lib, False),
            ("content", lib, "tests/support", lib, False),
            ("app", lib, "tests/support", lib, False),
            # A tools/ library ranks with the app; a tools/ program with the tests.
            ("app", lib, "tools/rotation_server", lib, True),
            ("app", exe, "tools/rotation_server", "SHARED_LIBRARY", True),
            ("tools/rotation_server", lib, "platform/crypto", lib, True),
            ("tools/rotation_server", lib, "app", lib, True),
            ("tools/rotation_server", exe, "tools/rotation_server", lib, True),
            ("tools/rotation_server", exe, "tests/support", lib, True),
            ("tests/tools/rotation_server", exe, "tools/rotation_server", lib, True),
            ("flow", lib, "tools/rotation_server", lib, False),
            ("platform/net", lib, "tools/rotation_server", lib, False),
            ("tools/rotation_server", lib, "tests/support", lib, False),
            ("app", lib, "tools/rotation_server", exe, False),
        ]
        for source, source_type, target, target_type, allowed in cases:
            with self.subTest(source=source, source_type=source_type, target=target, target_type=target_type):
                g = graph(a=(source, ["b"], source_type), b=(target, [], target_type))
                problems = check_layers.graph_problems(g)
                self.assertEqual(problems == [], allowed, problems)


if __name__ == "__main__":
    unittest.main()
