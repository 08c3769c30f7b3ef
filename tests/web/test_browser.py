"""The site in headless Chromium, served from 127.0.0.1: played by touch into the training hall, saved
progress kept over a reload, a picture equal to the desktop's, 60 steps a second of wall time, a second
tab that plays without saving, a phone's screen in landscape and upright, sound after the first touch,
leaving the tab, mouse and keys, the bridge on the console, and an offline start from the service
worker."""
import json
import os
import shutil
import time
import unittest

from browser import Chromium, SiteServer, decode_png, mean_difference
from webtest import DESKTOP_EXE, RESOURCES, SITE, TempDirTest, run

# The training hall's picture is compared this many frames after the hall was set up (its page turn has
# ended by then).
HALL_FRAMES = 120
# Frames the select screen needs before it takes touches (its transition), as the scenario scripts wait.
SELECT_FRAMES = 70


def desktop(tmp, data, script_text, *extra):
    script = os.path.join(tmp, "script.txt")
    with open(script, "w") as f:
        f.write(script_text)
    code, _, err = run([DESKTOP_EXE, "--headless", "--data", data, "--assets", RESOURCES, "--script", script]
                       + list(extra), tmp)
    assert code == 0, f"the desktop run failed ({code}): {err.decode()[-2000:]}"


def desktop_hall_picture(tmp):
    """The desktop's headless screenshot of a second visit of the training hall, HALL_FRAMES frames after
    it was set up (the first visit, which blinks its hint, is played before in the same data folder)."""
    data = os.path.join(tmp, "desktop-data")
    to_hall = f"tap start\nframes {SELECT_FRAMES}\ntap hero0\ntap play\n"
    to_hall_frames = 2 + SELECT_FRAMES + 2 + 2
    desktop(tmp, data, to_hall + "frames 90\n")
    # The frame the hall is set up in on the second visit (in a copy of the data folder)...
    probe = os.path.join(tmp, "probe-data")
    shutil.copytree(data, probe)
    trace = os.path.join(tmp, "probe.jsonl")
    desktop(tmp, probe, to_hall + "frames 10\n", "--trace", trace)
    with open(trace) as f:
        events = [json.loads(line) for line in f]
    hall = [e["frame"] for e in events if e.get("ev") == "screen" and e.get("name") == "TrainingScene"]
    assert hall, "the desktop run never reached the training hall"
    # ...and its picture HALL_FRAMES frames later.
    shot = os.path.join(tmp, "hall.png")
    desktop(tmp, data, to_hall + f"frames {hall[0] + HALL_FRAMES - to_hall_frames}\nscreenshot {shot}\n")
    with open(shot, "rb") as f:
        return decode_png(f.read())


class BrowserTest(TempDirTest):
    def setUp(self):
        super().setUp()
        self.server = SiteServer(SITE)
        self.addCleanup(self.server.stop)

    def browser(self, **kw):
        chromium = Chromium(**kw)
        self.addCleanup(chromium.close)
        return chromium

    def start(self, chromium, url=None):
        chromium.open(url or self.server.url)
        chromium.wait_for("window.fightgame && fightgame.screen() === 'HelloWorld'", 60, "the main menu")

    def touch_node(self, chromium, name):
        point = chromium.wait_for(f"fightgame.nodeCentre({name!r})", 10, f"a node called {name}")
        chromium.touch_tap(*point)

    def wait_screen(self, chromium, name, frames=0):
        chromium.wait_for(f"fightgame.screen() === {name!r} && fightgame.frame() - fightgame.screenFrame() >= {frames}",
                          60, f"{frames} frames of {name}")

    def play_to_hall(self, chromium):
        self.touch_node(chromium, "start")
        # The first touch takes the page full screen; the test leaves it again to keep its window size.
        self.assertTrue(chromium.wait_for("document.fullscreenElement !== null", 5, "full screen on the first touch"))
        chromium.js("document.exitFullscreen()")
        chromium.wait_for("document.fullscreenElement === null", 5, "the end of full screen")
        chromium.set_viewport(800, 480)
        self.wait_screen(chromium, "SelectScene", SELECT_FRAMES)
        self.touch_node(chromium, "hero0")
        self.touch_node(chromium, "play")
        self.wait_screen(chromium, "TrainingScene")

    def settings_text(self, chromium):
        return chromium.js("try { return FS.readFile('/data/settings.txt', {encoding: 'utf8'}); }"
                           " catch (e) { return null; }")

    def test_touch_to_the_hall_progress_kept_and_the_picture_matches_the_desktop(self):
        chromium = self.browser()
        self.start(chromium)
        self.assertIsNone(self.settings_text(chromium), "a fresh profile has no saved progress")
        self.play_to_hall(chromium)
        # The hall's first visit is saved, and written to IndexedDB.
        chromium.wait_for("fightgame.persisted() > 0 && !fightgame.persisting()", 20, "the save to IndexedDB")
        self.assertIn("bool isFirstTime false", self.settings_text(chromium))

        # A reload reads it back before the menu starts: the hall no longer blinks its first-visit hint.
        chromium.js("fightgame.hold('TrainingScene', arguments[0])", HALL_FRAMES)
        self.start(chromium)
        self.assertIn("bool isFirstTime false", self.settings_text(chromium) or "",
                      "the saved progress did not survive the reload")
        chromium.js("fightgame.hold('TrainingScene', arguments[0])", HALL_FRAMES)
        self.play_to_hall(chromium)
        self.wait_screen(chromium, "TrainingScene", HALL_FRAMES)
        time.sleep(0.3)  # the held frame has been shown
        shot = chromium.screenshot_png()
        with open(os.path.join(os.environ.get("WEB_TEST_OUT", self.tmp), "page-hall.png"), "wb") as f:
            f.write(shot)
        page = decode_png(shot)
        desktop = desktop_hall_picture(self.tmp)
        difference = mean_difference(page, desktop)
        self.assertLessEqual(difference, 2, f"the page's training hall differs from the desktop's by a mean "
                                            f"of {difference:.2f} per channel")

    def test_sixty_steps_a_second_of_wall_time(self):
        chromium = self.browser()
        self.start(chromium)
        first = chromium.js("return [performance.now(), fightgame.frame()]")
        time.sleep(10)
        last = chromium.js("return [performance.now(), fightgame.frame()]")
        seconds = (last[0] - first[0]) / 1000
        steps = (last[1] - first[1]) * 10 / seconds
        self.assertAlmostEqual(steps, 600, delta=6, msg=f"{last[1] - first[1]} steps in {seconds:.3f} s: "
                                                          f"{steps:.1f} per 10 s")

    def test_a_second_tab_plays_without_saving(self):
        chromium = self.browser()
        self.start(chromium)
        self.assertTrue(chromium.js("return fightgame.saving()"), "the first tab saves")
        chromium._session("POST", "/window/new", {"type": "tab"})
        handles = chromium._session("GET", "/window/handles")
        chromium._session("POST", "/window", {"handle": handles[-1]})
        self.start(chromium)
        self.assertFalse(chromium.js("return fightgame.saving()"), "the second tab must not save")
        self.assertIsNotNone(chromium.js("return fightgame.nodeCentre('notSavedBanner')"),
                             "the second tab's main menu should say that progress is not saved")
        self.play_to_hall(chromium)
        time.sleep(1)
        self.assertEqual(chromium.js("return fightgame.persisted()"), 0, "the second tab wrote to IndexedDB")

    def test_a_phone_in_landscape_is_filled_and_upright_asks_to_turn(self):
        chromium = self.browser()
        chromium.emulate_phone(844, 390, 3)
        self.start(chromium)
        page = "var c = document.getElementById('canvas'), r = c.getBoundingClientRect();" \
               " return [r.left, r.top, r.width, r.height, c.width, c.height," \
               " getComputedStyle(document.getElementById('rotate')).display]"
        chromium.wait_for("document.getElementById('canvas').width === 844 * 3", 10, "the canvas at the pixel ratio")
        self.assertEqual(chromium.js(page), [0, 0, 844, 390, 2532, 1170, "none"],
                         "the picture should fill the page, drawn at the device's pixels, with no prompt")
        # The stretched picture still takes touches where its buttons are.
        self.touch_node(chromium, "start")
        self.wait_screen(chromium, "SelectScene")
        chromium.emulate_phone(390, 844, 3)
        chromium.wait_for("getComputedStyle(document.getElementById('rotate')).display === 'flex'", 10,
                          "the prompt to turn the phone")

    def test_sound_starts_with_the_first_touch_and_leaving_the_tab_pauses_the_game(self):
        chromium = self.browser()
        self.start(chromium)
        audio = "return Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"
        self.assertEqual(chromium.js(audio), "suspended", "browsers start no sound before a gesture")
        self.touch_node(chromium, "start")
        chromium.wait_for("Module.SDL2.audioContext.state === 'running'", 5, "sound after the first touch")

        def visibility(state):
            chromium.js("Object.defineProperty(document, 'visibilityState', {value: arguments[0], configurable: true});"
                        " document.dispatchEvent(new Event('visibilitychange'))", state)

        shown = chromium.js("return fightgame.drawn()")
        time.sleep(0.5)
        self.assertGreater(chromium.js("return fightgame.drawn()"), shown, "the select screen draws while shown")
        visibility("hidden")
        chromium.wait_for("Module.SDL2.audioContext.state === 'suspended'", 5, "the sound paused")
        drawn = chromium.js("return fightgame.drawn()")
        time.sleep(0.5)
        self.assertEqual(chromium.js("return fightgame.drawn()"), drawn, "a game in the background draws nothing")
        visibility("visible")
        chromium.wait_for(f"Module.SDL2.audioContext.state === 'running' && fightgame.drawn() > {drawn}", 5,
                          "the game and its sound back")

    def test_mouse_and_keys_as_on_the_desktop_and_the_bridge_on_the_console(self):
        chromium = self.browser()
        self.start(chromium)
        chromium.mouse_click(*chromium.wait_for("fightgame.nodeCentre('start')", 10, "start"))
        self.wait_screen(chromium, "SelectScene", SELECT_FRAMES)
        self.assertFalse(chromium.js("return document.fullscreenElement !== null"), "only a touch goes full screen")
        chromium.mouse_click(*chromium.wait_for("fightgame.nodeCentre('back')", 10, "back"))
        self.wait_screen(chromium, "HelloWorld", 30)
        chromium.key("\ue00c")  # Escape, the back key: on the main menu it ends the game, as on a phone
        chromium.wait_for("fightgame.ended()", 10, "the end of the game")
        log = "\n".join(entry.get("message", "") for entry in chromium.console_log())
        self.assertIn("bridge: Enter MainMenu (0)", log)
        self.assertIn("bridge: Game Exit (8)", log)

    def test_starts_offline_after_the_first_visit(self):
        chromium = self.browser()
        self.start(chromium)
        chromium.set_timeouts(60000)
        cached = chromium.js_async(
            "var done = arguments[arguments.length - 1];"
            "navigator.serviceWorker.ready.then(function () { return caches.keys(); })"
            ".then(function (names) { return caches.open(names.filter(function (n) { return n.indexOf('fightgame-') === 0; })[0]); })"
            ".then(function (cache) { return cache.keys(); })"
            ".then(function (requests) { done(requests.map(function (r) { return new URL(r.url).pathname; })); })"
            ".catch(function (e) { done('error: ' + e); });")
        self.assertIsInstance(cached, list, cached)
        # The service worker's own script is fetched by the browser itself and is not cached.
        files = sorted(f for f in os.listdir(SITE) if f != "sw.js")
        self.assertEqual(sorted(p.lstrip("/") for p in cached if p != "/"), files,
                         "the service worker's cache must hold every file of the site")
        self.assertIn("/", cached)
        # The server goes away: the page still starts, from the cache.
        url = self.server.url
        self.server.stop()
        self.server.stop = lambda: None  # the clean-up has nothing left to stop
        self.start(chromium, url)
        self.assertEqual(chromium.js("return fightgame.screen()"), "HelloWorld")


if __name__ == "__main__":
    unittest.main()
