"""Shared set-up of the web build's tests: where the builds are, temporary folders, running programs."""
import os
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DESKTOP_BUILD = os.path.join(ROOT, os.environ.get("BUILD_DIR", "build"))
WEB_BUILD = os.path.abspath(os.environ.get("WEB_BUILD_DIR", os.path.join(ROOT, "build-web")))
DESKTOP_EXE = os.path.join(DESKTOP_BUILD, "game", "app", "fightgame")
NODE_JS = os.path.join(WEB_BUILD, "node", "fightgame.js")
SITE = os.path.join(WEB_BUILD, "site")
RESOURCES = os.path.join(DESKTOP_BUILD, "Resources")
SCENARIOS = os.path.join(ROOT, "tests", "scenarios")


class TempDirTest(unittest.TestCase):
    """A test case with a fresh temporary folder in self.tmp, removed afterwards."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="fightgame-web-")
        self.addCleanup(shutil.rmtree, self.tmp, True)


def run(args, cwd, timeout=300):
    """Runs a program; (exit code, stdout bytes, stderr bytes)."""
    done = subprocess.run(args, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)
    return done.returncode, done.stdout, done.stderr
