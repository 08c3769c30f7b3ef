"""Headless Chromium for the web tests, driven through chromedriver's W3C WebDriver HTTP API with Python's
standard library only; a local HTTP server for the site; PNG decoding for screenshot comparisons."""
import base64
import functools
import http.server
import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import threading
import time
import urllib.error
import urllib.request
import zlib


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                             ".js": "text/javascript"})

    def log_message(self, *args):
        pass

    def end_headers(self):
        # Every visit of a test sees the files as they are now (the service worker keeps its own copies).
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


class SiteServer:
    """Serves a folder on 127.0.0.1 (as python3 -m http.server does) until stop()."""

    def __init__(self, folder):
        self.port = free_port()
        handler = functools.partial(QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), handler)
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        self.url = f"http://127.0.0.1:{self.port}/"

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class WebDriverError(RuntimeError):
    pass


class Chromium:
    """One headless Chromium with a fresh profile, started by chromedriver."""

    def __init__(self, width=800, height=480, profile=None):
        self.port = free_port()
        self.driver = subprocess.Popen(["chromedriver", f"--port={self.port}"], stdin=subprocess.DEVNULL,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.profile = profile or tempfile.mkdtemp(prefix="fightgame-chromium-")
        self.own_profile = profile is None
        self.base = f"http://127.0.0.1:{self.port}"
        args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--enable-unsafe-swiftshader", "--disable-dev-shm-usage", "--hide-scrollbars",
                f"--window-size={width},{height}", f"--user-data-dir={self.profile}"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        deadline = time.time() + 30
        while True:
            try:
                caps = {"capabilities": {"alwaysMatch": {
                    "browserName": "chrome",
                    "goog:chromeOptions": {"binary": shutil.which("chromium") or "/usr/bin/chromium",
                                           "args": args},
                    "goog:loggingPrefs": {"browser": "ALL"}}}}
                self.session = self._request("POST", "/session", caps)["sessionId"]
                break
            except (urllib.error.URLError, ConnectionError):
                if time.time() > deadline:
                    self.close()
                    raise
                time.sleep(0.2)
        self.set_viewport(width, height)

    def _request(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=120) as response:
                return json.loads(response.read())["value"]
        except urllib.error.HTTPError as error:
            detail = error.read().decode(errors="replace")
            raise WebDriverError(f"{method} {path}: {error.code} {detail[:1000]}") from None

    def _session(self, method, path, body=None):
        return self._request(method, f"/session/{self.session}{path}", body)

    def set_viewport(self, width, height):
        """Makes the page's inner size exactly width x height (the window adds its frame)."""
        self._session("POST", "/window/rect", {"width": width, "height": height})
        inner = self.js("return [window.innerWidth, window.innerHeight]")
        self._session("POST", "/window/rect", {"width": 2 * width - inner[0], "height": 2 * height - inner[1]})

    def open(self, url):
        self._session("POST", "/url", {"url": url})

    def js(self, script, *args):
        return self._session("POST", "/execute/sync", {"script": script, "args": list(args)})

    def js_async(self, script, *args):
        """Runs script with a callback as its last argument (arguments[arguments.length - 1])."""
        return self._session("POST", "/execute/async", {"script": script, "args": list(args)})

    def set_timeouts(self, script_ms):
        self._session("POST", "/timeouts", {"script": script_ms})

    def wait_for(self, expression, timeout=60, what=None):
        """Polls a JavaScript expression until it is truthy; its value."""
        deadline = time.time() + timeout
        while True:
            value = self.js("return " + expression)
            if value:
                return value
            if time.time() > deadline:
                raise AssertionError(f"timed out after {timeout} s waiting for {what or expression}")
            time.sleep(0.05)

    def touch_tap(self, x, y, finger="finger1"):
        """A touch (pointerType "touch": touchstart/touchend, no mouse) at page pixel (x, y)."""
        self._session("POST", "/actions", {"actions": [{
            "type": "pointer", "id": finger, "parameters": {"pointerType": "touch"},
            "actions": [{"type": "pointerMove", "duration": 0, "x": int(x), "y": int(y)},
                        {"type": "pointerDown", "button": 0},
                        {"type": "pause", "duration": 100},
                        {"type": "pointerUp", "button": 0}]}]})
        self._session("DELETE", "/actions")

    def mouse_click(self, x, y):
        """A left click (pointerType "mouse") at page pixel (x, y)."""
        self._session("POST", "/actions", {"actions": [{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": [{"type": "pointerMove", "duration": 0, "x": int(x), "y": int(y)},
                        {"type": "pointerDown", "button": 0},
                        {"type": "pause", "duration": 50},
                        {"type": "pointerUp", "button": 0}]}]})
        self._session("DELETE", "/actions")

    def key(self, value):
        """A key pressed and released; value is the WebDriver key code (e.g. "\ue00c", Escape)."""
        self._session("POST", "/actions", {"actions": [{
            "type": "key", "id": "keyboard",
            "actions": [{"type": "keyDown", "value": value}, {"type": "pause", "duration": 50},
                        {"type": "keyUp", "value": value}]}]})
        self._session("DELETE", "/actions")

    def screenshot_png(self):
        return base64.b64decode(self._session("GET", "/screenshot"))

    def console_log(self):
        try:
            return self._session("POST", "/se/log", {"type": "browser"})
        except WebDriverError:
            return []

    def emulate_phone(self, width, height, pixel_ratio):
        """Makes the page a touch screen of width x height CSS pixels at this device pixel ratio (DevTools
        emulation through chromedriver)."""
        portrait = height > width
        self._session("POST", "/goog/cdp/execute", {"cmd": "Emulation.setDeviceMetricsOverride", "params": {
            "width": width, "height": height, "deviceScaleFactor": pixel_ratio, "mobile": True,
            "screenOrientation": {"type": "portraitPrimary" if portrait else "landscapePrimary",
                                  "angle": 0 if portrait else 90}}})
        self._session("POST", "/goog/cdp/execute", {"cmd": "Emulation.setTouchEmulationEnabled",
                                                    "params": {"enabled": True, "maxTouchPoints": 5}})

    def set_offline(self, offline):
        """Cuts the page off the network (DevTools network conditions through chromedriver)."""
        self._session("POST", "/chromium/network_conditions", {"network_conditions": {
            "offline": offline, "latency": 0, "download_throughput": -1, "upload_throughput": -1}})

    def close(self):
        try:
            if getattr(self, "session", None):
                self._request("DELETE", f"/session/{self.session}")
        except Exception:
            pass
        self.driver.terminate()
        try:
            self.driver.wait(10)
        except subprocess.TimeoutExpired:
            self.driver.kill()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)


def decode_png(data):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA, non-interlaced PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", chunk)
        elif kind == b"IDAT":
            idat += chunk
        elif kind == b"IEND":
            break
    width, height, depth, color, _, _, interlace = header
    if depth != 8 or color not in (2, 6) or interlace:
        raise ValueError(f"unsupported PNG: depth {depth}, colour type {color}, interlace {interlace}")
    channels = 3 if color == 2 else 4
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
        if channels == 4:
            rgb = bytearray(width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[0::4], line[1::4], line[2::4]
            rows.append(bytes(rgb))
        else:
            rows.append(bytes(line))
    return width, height, rows


def mean_difference(a, b):
    """Mean absolute difference per channel of two decoded pictures of the same size."""
    (wa, ha, ra), (wb, hb, rb) = a, b
    if (wa, ha) != (wb, hb):
        raise AssertionError(f"sizes differ: {wa}x{ha} and {wb}x{hb}")
    total = 0
    for x, y in zip(ra, rb):
        total += sum(abs(p - q) for p, q in zip(x, y))
    return total / (wa * ha * 3)
