"""The Node build plays exactly like the desktop build: the headless demo and every scenario script give
the same exit code, output and trace, byte for byte."""
import os
import unittest
from concurrent.futures import ThreadPoolExecutor

from webtest import DESKTOP_EXE, NODE_JS, RESOURCES, SCENARIOS, TempDirTest, run


def both(tmp, name, args):
    """Runs args through the desktop and the Node program, each in a folder of its own with its own data
    folder and trace; returns {side: (exit code, stdout, trace bytes, stderr)}."""
    results = {}
    for side, program in (("desktop", [DESKTOP_EXE]), ("node", ["node", NODE_JS])):
        work = os.path.join(tmp, name, side)
        os.makedirs(work)
        trace = os.path.join(work, "trace.jsonl")
        full = program + ["--headless", "--data", os.path.join(work, "data"), "--assets", RESOURCES,
                          "--trace", trace] + args
        code, out, err = run(full, work)
        text = b"(no trace written)"
        if os.path.exists(trace):
            with open(trace, "rb") as f:
                text = f.read()
        results[side] = (code, out, text, err)
    return results


def first_difference(a, b):
    lines_a, lines_b = a.splitlines(), b.splitlines()
    for number, (x, y) in enumerate(zip(lines_a, lines_b), 1):
        if x != y:
            return f"line {number}:\n  desktop: {x[:300]!r}\n  node:    {y[:300]!r}"
    return f"desktop has {len(lines_a)} lines, node {len(lines_b)}"


class NodeMatchesDesktop(TempDirTest):
    def check_same(self, label, results):
        desk, node = results["desktop"], results["node"]
        self.assertEqual(desk[0], node[0], f"{label}: exit codes differ; node stderr:\n{node[3].decode()[-2000:]}")
        self.assertEqual(desk[1], node[1], f"{label}: standard output differs:\n{desk[1]!r}\n{node[1]!r}")
        self.assertGreater(len(desk[2]), 0, f"{label}: the desktop wrote no trace")
        if desk[2] != node[2]:
            self.fail(f"{label}: traces differ at {first_difference(desk[2], node[2])}")

    def test_headless_demo_summary_and_trace(self):
        results = both(self.tmp, "demo", ["--demo", "--frames", "12000"])
        self.assertIn(b"demo: fights ", results["desktop"][1])
        self.check_same("demo", results)

    def test_every_scenario_script(self):
        scripts = sorted(f for f in os.listdir(SCENARIOS) if f.endswith(".txt") and f != "CMakeLists.txt")
        self.assertGreater(len(scripts), 0, "no scenario scripts found")
        with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            runs = {s: pool.submit(both, self.tmp, s[:-4], ["--script", os.path.join(SCENARIOS, s)])
                    for s in scripts}
        for script, future in runs.items():
            with self.subTest(script=script):
                self.check_same(script, future.result())


if __name__ == "__main__":
    unittest.main()
