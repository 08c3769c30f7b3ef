"""Benchmarks of the web build in headless Chromium (software WebGL), served from 127.0.0.1:
  web_first_menu_frame  from the start of the page's navigation to the main menu's first drawn frame, each
                        load in a fresh browser profile (nothing cached); reference: the page's own load
                        event (HTML, scripts, .wasm and .data fetched)
  web_fight             a fight (the computer against an idle player): game steps and drawn frames per
                        second of wall time, in 2 s windows; reference: the main menu's drawn frames per second
One JSON line per figure on standard output, as scripts/bench.sh collects them.
Usage: python3 bench/web/web_bench.py [--runs N]; needs scripts/web.sh to have built build-web/site."""
import argparse
import json
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
from browser import Chromium, SiteServer  # noqa: E402
from webtest import SITE  # noqa: E402


def summary(values):
    ordered = sorted(values)
    if not ordered:
        return {"min": None, "median": None, "p99": None, "runs": 0}
    p99 = ordered[min(len(ordered) - 1, int(round(0.99 * (len(ordered) - 1))))]
    return {"min": round(ordered[0], 2), "median": round(ordered[len(ordered) // 2], 2), "p99": round(p99, 2),
            "runs": len(ordered)}


def start(chromium, url):
    chromium.open(url)
    chromium.wait_for("window.fightgame && fightgame.firstFrameMs() !== null && fightgame.screen() === 'HelloWorld'",
                      120, "the main menu")


def touch(chromium, name):
    point = chromium.wait_for(f"fightgame.nodeCentre({name!r})", 20, name)
    chromium.touch_tap(*point)


def wait_screen(chromium, name, frames=0):
    chromium.wait_for(f"fightgame.screen() === {name!r} && fightgame.frame() - fightgame.screenFrame() >= {frames}",
                      120, name)


def rates(chromium, seconds, windows):
    steps, drawn = [], []
    for _ in range(windows):
        a = chromium.js("return [performance.now(), fightgame.frame(), fightgame.drawn()]")
        time.sleep(seconds)
        b = chromium.js("return [performance.now(), fightgame.frame(), fightgame.drawn()]")
        wall = (b[0] - a[0]) / 1000
        steps.append((b[1] - a[1]) / wall)
        drawn.append((b[2] - a[2]) / wall)
    return steps, drawn


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()
    if not os.path.exists(os.path.join(SITE, "index.html")):
        print(json.dumps({"figure": "web_first_menu_frame", "skipped": "no site: run scripts/web.sh"}))
        return 0
    server = SiteServer(SITE)
    try:
        first, loaded = [], []
        for _ in range(options.runs):
            chromium = Chromium()
            try:
                start(chromium, server.url)
                first.append(chromium.js("return fightgame.firstFrameMs()"))
                loaded.append(chromium.js("var t = performance.getEntriesByType('navigation')[0];"
                                          " return t ? t.loadEventEnd : null") or 0)
            finally:
                chromium.close()
        line = {"figure": "web_first_menu_frame", "unit": "ms"}
        line.update(summary(first))
        line["target"] = "<= 3000 ms"
        line["ok"] = bool(first) and line["p99"] <= 3000
        line["reference"] = dict({"name": "the page's load event"}, **summary(loaded))
        print(json.dumps(line), flush=True)

        chromium = Chromium()
        try:
            start(chromium, server.url)
            time.sleep(1)
            menu_steps, menu_drawn = rates(chromium, 2, 2)
            touch(chromium, "start")
            wait_screen(chromium, "SelectScene", 70)
            touch(chromium, "hero0")
            touch(chromium, "play")
            wait_screen(chromium, "TrainingScene", 90)
            touch(chromium, "fight")
            wait_screen(chromium, "FightScene", 240)  # past the intro
            steps, drawn = rates(chromium, 2, 5)
            still = chromium.js("return fightgame.screen()")
        finally:
            chromium.close()
        line = {"figure": "web_fight", "unit": "per second", "steps": summary(steps), "drawn": summary(drawn),
                "still_fighting": still == "FightScene", "target": "60 steps a second",
                "ok": bool(steps) and abs(summary(steps)["median"] - 60) <= 0.6,
                "reference": {"name": "main menu", "steps": summary(menu_steps), "drawn": summary(menu_drawn)}}
        print(json.dumps(line), flush=True)
    finally:
        server.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
