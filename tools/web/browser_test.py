#!/usr/bin/env python3
"""The web build in headless Chromium over the DevTools protocol, on loopback only.

usage: browser_test.py PAGE_DIR [--desktop PLAYER] [--figures]

Checks that the page reaches the title, that a tap starts a game and swipes play moves on the board
(read back from the page), that a lost WebGL context comes back with the same picture, that a reload
keeps a finished game's points and the language, and that every text has its glyphs in each language.
With --desktop (the desktop player) the tour's screens up to the first game's menu are compared with
the player's English tour.
--figures prints the page's weight, times to the first frame and to the title, frame rate and memory.
Exits 0 when all pass, 1 when one fails, and 77 (ctest's skip code) when no Chromium is installed.
"""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import pictures  # noqa: E402
import serve  # noqa: E402

SKIP = 77
# The desktop tour's seed: the same boards as its screens.
SEED = 20261225


class Failure(Exception):
    pass


def state(browser, glyphs=False):
    """glyphs: also count the shown labels' characters without a glyph, which takes a while."""
    # Null until the runtime is up: the exported function exists before the module it calls.
    text = browser.evaluate("(() => { try { return UTF8ToString(Module._kobaruPageState(%d)); } catch (e) { return null; } })()" %
                            glyphs)
    return json.loads(text) if text else {}


def wait_for(browser, what, test, timeout, glyphs=False):
    deadline = time.time() + timeout
    last = {}
    while time.time() < deadline:
        last = state(browser, glyphs)
        if test(last):
            return last
        browser.pump(0.2)
    raise Failure("%s: not within %d s (last state %s; console tail %s)" % (what, timeout, last, browser.console[-8:]))


def mouse(browser, kind, x, y):
    browser.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", buttons=1 if kind != "mouseReleased" else 0,
                 clickCount=1)


def tap(browser, x, y):
    mouse(browser, "mousePressed", x, y)
    browser.pump(0.05)
    mouse(browser, "mouseReleased", x, y)


def swipe(browser, start, delta, steps=6):
    """A finger's stroke: touch events, as a phone's browser sends them."""
    x, y = start
    browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y, "id": 1}])
    for step in range(1, steps + 1):
        browser.call("Input.dispatchTouchEvent", type="touchMove",
                     touchPoints=[{"x": x + delta[0] * step / steps, "y": y + delta[1] * step / steps, "id": 1}])
        browser.pump(0.016)
    browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


# Before the page's own script: the page time of the first WebGL draw, the game's first frame.
FIRST_DRAW_WATCH = """
(() => { window.kobaruFirstDraw = null;
  for (const name of ['drawArrays', 'drawElements']) {
    const draw = WebGLRenderingContext.prototype[name];
    WebGLRenderingContext.prototype[name] = function() {
      if (window.kobaruFirstDraw === null) { window.kobaruFirstDraw = performance.now(); }
      return draw.apply(this, arguments); };
  }
})();
"""


def first_frame_seconds(browser):
    """From navigation (the page's time origin) to the first frame drawn."""
    return (browser.evaluate("window.kobaruFirstDraw") or 0) / 1000


def print_figures(browser, page_dir, time_to_title):
    import gzip
    print("figures:")
    total = total_gzip = 0
    for name in ("index.html", "kobaru.js", "kobaru.wasm", "kobaru.data"):
        data = open(os.path.join(page_dir, name), "rb").read()
        packed = len(gzip.compress(data, 9))
        total += len(data)
        total_gzip += packed
        print("  %-12s %8.2f MB  (gzip %6.2f MB)" % (name, len(data) / 1e6, packed / 1e6))
    print("  %-12s %8.2f MB  (gzip %6.2f MB)" % ("page", total / 1e6, total_gzip / 1e6))
    print("  navigation to first frame %.2f s" % first_frame_seconds(browser))
    print("  navigation to title      %.1f s" % time_to_title)
    frames = browser.evaluate("new Promise(done => { let n = 0; const t0 = performance.now();"
                              " function f(t) { n++; if (t - t0 < 3000) requestAnimationFrame(f);"
                              " else done(n * 1000 / (t - t0)); } requestAnimationFrame(f); })")
    print("  frames per second in play %.0f" % frames)
    memory = browser.evaluate("({wasm: Module.HEAPU8.length, js: performance.memory ? performance.memory.usedJSHeapSize : 0})")
    print("  WebAssembly memory %.0f MB, JavaScript heap %.0f MB" % (memory["wasm"] / 1e6, memory["js"] / 1e6))


def thumbnail(browser):
    """The canvas as 32 x 32 RGB values, read in the page right after a frame."""
    return browser.evaluate("new Promise(done => requestAnimationFrame(() => {"
                            " const c = document.createElement('canvas'); c.width = 32; c.height = 32;"
                            " const g = c.getContext('2d'); g.drawImage(Module.canvas, 0, 0, 32, 32);"
                            " const d = g.getImageData(0, 0, 32, 32).data; const rgb = [];"
                            " for (let i = 0; i < d.length; i += 4) { rgb.push(d[i], d[i + 1], d[i + 2]); }"
                            " done(rgb); }))")


def audio_state(browser):
    return browser.evaluate("Module.kobaruAudioState ? Module.kobaruAudioState() : null") or {}


def check_audio_before_a_gesture(browser):
    """The title's music is asked for before the player has touched the page: it waits in a
    suspended context, and every sound file of the game has been decoded."""
    audio = audio_state(browser)
    if not audio:
        raise Failure("the page plays no sound: no Web Audio engine is installed")
    if audio["failed"] or audio["decoded"] < 14:
        raise Failure("the game's sound files did not all decode: %s (console tail %s)" % (audio, browser.console[-5:]))
    if audio["sounds"] < 1:
        raise Failure("the title started no music: %s" % audio)
    return audio


def audio_until(browser, what, test):
    deadline = time.time() + 10
    audio = audio_state(browser)
    while not test(audio):
        if time.time() > deadline:
            raise Failure("%s: %s" % (what, audio))
        browser.pump(0.1)
        audio = audio_state(browser)
    return audio


def check_audio_starts_with_a_key(browser, before):
    """A key the game ignores is the player's first gesture: the waiting music starts with it (Chromium
    would also start a context for a sound begun after a gesture, so this key plays none)."""
    browser.call("Input.dispatchKeyEvent", type="keyDown", key="a", code="KeyA", text="a")
    browser.call("Input.dispatchKeyEvent", type="keyUp", key="a", code="KeyA")
    audio = audio_until(browser, "the first key did not start the sound (before it: %s)" % before,
                        lambda a: a["context"] == "running")
    if audio["started"] != before["started"]:
        raise Failure("a key the game ignores started a sound: %s before, %s after" % (before, audio))
    return "the first key starts the waiting music: context %s then %s, %d files decoded" % (
        before["context"], audio["context"], audio["decoded"])


def set_page_hidden(browser, hidden):
    """What a browser does when the tab goes to the background or comes back."""
    browser.evaluate("(() => { for (const [name, value] of [['hidden', %s], ['visibilityState', '%s']]) {"
                     " Object.defineProperty(document, name, {value: value, configurable: true}); }"
                     " document.dispatchEvent(new Event('visibilitychange')); })()" %
                     ("true" if hidden else "false", "hidden" if hidden else "visible"))


def check_audio_pauses_while_hidden(browser):
    """The music stops while the page is hidden and plays on when it is back (the game pauses and
    resumes its sound on background and foreground)."""
    playing = audio_until(browser, "no music plays before the page is hidden", lambda a: a["playing"] >= 1)
    set_page_hidden(browser, True)
    audio_until(browser, "the music plays on while the page is hidden", lambda a: a["playing"] == 0)
    set_page_hidden(browser, False)
    audio = audio_until(browser, "the music does not come back with the page",
                        lambda a: a["playing"] >= playing["playing"])
    return "the music pauses while the page is hidden and plays on when it is back (%d playing)" % audio["playing"]


def check_audio_after_a_tap(browser, before):
    """A tap on a button plays its sound, which finishes by itself."""
    audio = audio_until(browser, "a tap on the title played no button sound (before it: %s)" % before,
                        lambda a: a["started"] > before["started"] and a["sounds"] <= before["sounds"])
    return "a tap plays its button sound, which ends by itself (%d sounds started)" % audio["started"]


def page_boxes(browser):
    """The page's own boxes over the canvas: their text and their buttons' centres in CSS pixels."""
    return browser.evaluate(
        "Array.from(document.querySelectorAll('[data-kobaru-box]')).map(box => ({text: box.innerText,"
        " buttons: Array.from(box.querySelectorAll('[data-kobaru-button]')).map(button => {"
        " const r = button.getBoundingClientRect();"
        " return {label: button.textContent, at: [r.x + r.width / 2, r.y + r.height / 2]}; })}))")


def check_share_as_download(browser):
    """The result page's share: the screenshot arrives as a PNG download, and a box over the page shows
    the share's text and link until the player closes it; then the result page is back."""
    folder = tempfile.mkdtemp(prefix="kobaru-downloads-")
    try:
        browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=folder)
        picture = os.path.join(folder, "kobaru-share.png")
        # The result page takes no tap while it slides in: a player taps again.
        for attempt in range(3):
            page = wait_for(browser, "the result page's share button", lambda s: "shareButton" in s, 20)
            browser.pump(1.0)
            tap(browser, *page["shareButton"])
            deadline = time.time() + 4
            while not page_boxes(browser) and time.time() < deadline:
                browser.pump(0.2)
            if page_boxes(browser):
                break
        deadline = time.time() + 20
        while not (os.path.exists(picture) and page_boxes(browser)):
            if time.time() > deadline:
                raise Failure("a tap on share gave no download and box (downloads %s; boxes %s; console tail %s)" %
                              (os.listdir(folder), page_boxes(browser), browser.console[-5:]))
            browser.pump(0.2)
        with open(picture, "rb") as data:
            head = data.read(8)
        size = os.path.getsize(picture)
        if head != b"\x89PNG\r\n\x1a\n" or size < 1000:
            raise Failure("the shared picture is no screenshot: %d bytes beginning %r" % (size, head))
        box = page_boxes(browser)[0]
        if "kobaru-share.png" not in box["text"] or "http" not in box["text"]:
            raise Failure("the share's box lacks its link or the picture's name: %r" % box["text"])
        tap(browser, *box["buttons"][-1]["at"])
        wait_for(browser, "the result page after the share's box closed",
                 lambda s: s.get("result") and not page_boxes(browser), 10)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return "share downloads the screenshot (%d bytes) and shows its text in a box the player closes" % size


class ServiceStandIn:
    """The game's web services on loopback, each route answering as the test sets it. Another port than
    the page's is another origin, so every answer carries CORS headers, as a real service's must."""

    HUGE_BYTES = 4 * 1024 * 1024 + 1

    def __init__(self):
        self.routes = {}
        self.requests = []
        stand_in = self

        class Handler(BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def allow(self):
                self.send_header("Access-Control-Allow-Origin", self.headers.get("Origin") or "*")
                self.send_header("Access-Control-Allow-Headers", "*")
                self.send_header("Access-Control-Allow-Methods", "GET, POST")

            def do_OPTIONS(self):
                self.send_response(204)
                self.allow()
                self.end_headers()

            def answer(self):
                length = int(self.headers.get("Content-Length") or 0)
                stand_in.requests.append((self.command, self.path, self.rfile.read(length) if length else b""))
                route = "date" if self.path.startswith("/date") else "report" if self.path.startswith("/plova/") else ""
                how = "ok:moved!" if self.path == "/moved" else stand_in.routes.get(route, "status:404")
                kind, _, value = how.partition(":")
                if kind == "silent":
                    time.sleep(15)
                    return
                status = int(value) if kind == "status" else 302 if kind in ("away", "moved") else 200
                self.send_response(status)
                self.allow()
                if kind in ("away", "moved"):
                    # localhost is another origin than 127.0.0.1: the same server, answering in another name.
                    host = "localhost" if kind == "away" else "127.0.0.1"
                    self.send_header("Location", "http://%s:%d/moved" % (host, stand_in.port))
                if kind == "huge":
                    # No length announced: the client must cut the reply off as it streams in.
                    self.end_headers()
                    block = b"x" * 65536
                    for _ in range(stand_in.HUGE_BYTES // len(block) + 1):
                        try:
                            self.wfile.write(block)
                        except OSError:
                            return
                    return
                body = value.encode() if kind == "ok" else b"busy"
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            do_GET = answer
            do_POST = answer

        self.server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.server.block_on_close = False
        self.port = self.server.server_address[1]
        self.address = "http://127.0.0.1:%d" % self.port
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


# Each load of the page sends the server-time request and the sign-in report; the routes decide how
# they end, the console lines say how the game heard it.
WEB_SERVICE_CASES = [
    ({"date": "huge", "report": "ok:not json"},
     ["failed: reply larger than 4194304 bytes", "no server time (status 200)",
      "report reply of 8 bytes is no JSON object"]),
    ({"date": "silent", "report": "away"},
     ["failed: no reply within 10000 ms", "failed: a redirect away from http://127.0.0.1:%(port)d refused"]),
    ({"date": "status:500", "report": "moved"},
     ["failed: HTTP status 500", "no server time (status 500)", "report reply of 6 bytes is no JSON object"]),
]


def wait_for_title_after_navigation(browser, services):
    # The page's state may be asked for while the new page is still starting, which then throws.
    deadline = time.time() + 90
    while True:
        try:
            return wait_for(browser, "the title with services at %s" % services, lambda s: s.get("scene") == "title",
                            max(1, deadline - time.time()))
        except RuntimeError:
            if time.time() > deadline:
                raise
            time.sleep(0.2)


def check_web_services(browser, page_address):
    """The game's own requests go out through fetch to services on loopback (?server=), with the native
    client's limits: a body cut off past its limit, a silent service timed out, a redirect followed
    only within the origin, a status other than 2xx a failure that keeps its status."""
    services = ServiceStandIn()
    try:
        for routes, expected in WEB_SERVICE_CASES:
            services.routes = routes
            services.requests = []
            seen = len(browser.console)
            browser.call("Page.navigate", url=page_address + "?seed=%d&server=%s" % (SEED, services.address))
            wait_for_title_after_navigation(browser, services.address)
            wanted = [line % {"port": services.port} for line in expected]
            deadline = time.time() + 30
            while True:
                lines = browser.console[seen:]
                missing = [w for w in wanted if not any(w in line for line in lines)]
                if not missing:
                    break
                if time.time() > deadline:
                    raise Failure("with the services answering %s the game did not log %s (requests %s; console %s)" %
                                  (routes, missing, services.requests, [l for l in lines if "/http" in l or "/Time" in l]))
                browser.pump(0.3)
            sent = [(method, path.split("?")[0]) for method, path, _ in services.requests]
            if ("GET", "/date") not in sent or ("POST", "/plova/post/post_android.php") not in sent:
                raise Failure("the game's requests did not all arrive: %s" % services.requests)
            report = next(body for method, path, body in services.requests if method == "POST")
            if not report.startswith(b"pn=com.velmora.kobaru&"):
                raise Failure("the report's form arrived as %r" % report[:80])
    finally:
        services.close()
    return "the game's requests reach loopback services through fetch; %d answers end as on the desktop" % (
        sum(len(routes) for routes, _ in WEB_SERVICE_CASES))


def start_a_game(browser):
    """From the title through the game select page and the loading scene to the board."""
    tap_button(browser, "start")
    for scene in ("title", "loading"):
        wait_for(browser, "the %s's start button" % scene, lambda s: s.get("scene") == scene and "startButton" in s, 30)
        browser.pump(0.5)
        tap(browser, *state(browser)["startButton"])
    return wait_for(browser, "a game", lambda s: s.get("scene") == "game" and "boardCentre" in s, 30)


def check_failed_video(browser, page_address):
    """With the stand-in's videos failing (?ads=fail), a game played until no move is left offers a
    video to play on; the failed video shows the game's notice in a box over the page, and its OK
    closes it and leaves the offer standing."""
    browser.call("Page.navigate", url=page_address + "?seed=%d&ads=fail" % SEED)
    wait_for(browser, "the title with failing videos", lambda s: s.get("scene") == "title", 90)
    start_a_game(browser)
    # A game played to its end takes a few hundred swipes; a loaded machine draws them slowly.
    deadline = time.time() + 480
    swipes = 0
    while "continue" not in state(browser).get("buttons", {}):
        if time.time() > deadline:
            raise Failure("no game over after %d swipes (state %s)" % (swipes, state(browser)))
        swipe(browser, state(browser)["boardCentre"], TOUR_STROKES[swipes % len(TOUR_STROKES)], steps=3)
        swipes += 1
        browser.pump(0.2)
    tap_button(browser, "continue")
    deadline = time.time() + 10
    while not page_boxes(browser):
        if time.time() > deadline:
            raise Failure("a failed video showed no box (console tail %s)" % browser.console[-5:])
        browser.pump(0.2)
    box = page_boxes(browser)[0]
    if "could not be played" not in box["text"] or [b["label"] for b in box["buttons"]] != ["OK"]:
        raise Failure("the failed video's box reads %r with buttons %s" % (box["text"], box["buttons"]))
    tap(browser, *box["buttons"][0]["at"])
    wait_for(browser, "the video offer after the box closed",
             lambda s: not page_boxes(browser) and "continue" in s.get("buttons", {}), 10)
    return "a failed video shows the game's notice in a box whose OK closes it (game over after %d swipes)" % swipes


def tap_button(browser, name):
    """Taps one of the scene's buttons once it shows and its page has slid in."""
    wait_for(browser, "the %s button" % name, lambda s: name in s.get("buttons", {}), 20)
    browser.pump(0.5)
    tap(browser, *state(browser)["buttons"][name])


# The language page's buttons and the language each one sets.
LANGUAGES = [("japanese", "ja"), ("simplified", "zh-Hans"), ("traditional", "zh-Hant"), ("english", "en")]


def check_languages(browser):
    """Each language chosen on the title's language page: the achievement page's texts all draw."""
    seen = []
    for button, language in LANGUAGES:
        for step in ("menu", "language", button):
            tap_button(browser, step)
        wait_for(browser, "the title in %s" % language,
                 lambda s: s.get("language") == language and "language" not in s.get("buttons", {}), 20)
        tap_button(browser, "achievement")
        shown = wait_for(browser, "the achievement page's texts in %s" % language, lambda s: s.get("labels", 0) >= 10, 20,
                         glyphs=True)
        if shown["missingGlyphs"]:
            raise Failure("in %s %d characters of %d labels have no glyph (%s)" %
                          (language, shown["missingGlyphs"], shown["labels"], shown["missingSample"]))
        seen.append("%s %d labels" % (language, shown["labels"]))
        tap_button(browser, "achievementClose")
        wait_for(browser, "the achievement page closed", lambda s: "achievementClose" not in s.get("buttons", {}), 20)
    return "every character has a glyph after a switch to each language (%s)" % ", ".join(seen)


# Reads an image's or the canvas's pixels as base64 RGB; the canvas right after a frame.
_PIXELS_JS = ("(source => { const c = document.createElement('canvas'); c.width = source.width; c.height = source.height;"
              " const g = c.getContext('2d'); g.drawImage(source, 0, 0); const d = g.getImageData(0, 0, c.width, c.height).data;"
              " const rgb = new Uint8Array(d.length / 4 * 3); for (let i = 0, j = 0; i < d.length; i += 4) {"
              " rgb[j++] = d[i]; rgb[j++] = d[i + 1]; rgb[j++] = d[i + 2]; } let text = '';"
              " for (let i = 0; i < rgb.length; i += 32768) { text += String.fromCharCode.apply(null, rgb.subarray(i, i + 32768)); }"
              " return [c.width, c.height, btoa(text)]; })")


def _picture(answer):
    width, height, rgb = answer
    return pictures.Picture(width, height, base64.b64decode(rgb))


def canvas_picture(browser):
    return _picture(browser.evaluate("new Promise(done => requestAnimationFrame(() => done(%s(Module.canvas))))" % _PIXELS_JS))


def png_picture(browser, path):
    """A PNG decoded by the browser itself."""
    with open(path, "rb") as png:
        data = base64.b64encode(png.read()).decode()
    return _picture(browser.evaluate("new Promise((done, fail) => { const image = new Image();"
                                     " image.onload = () => done(%s(image)); image.onerror = fail;"
                                     " image.src = 'data:image/png;base64,%s'; })" % (_PIXELS_JS, data)))


# The desktop tour's frame, which the page is shown at.
TOUR_FRAME = (720, 1280)
# The title's pages that hold still, each reached by taps on the title's buttons.
TITLE_PAGES = [("menu", ["menu"]), ("language", ["language"]), ("achievement", ["languageClose", "menuClose", "achievement"])]
# The title's rows that move on a loop of their own: the lunch box sign's wipe and the foods hopping under
# it. The tour shoots them at one moment of its manual clock, the page at whatever moment the browser's
# frame clock has reached, so those rows are left out of the title's comparison.
TITLE_MOVING_ROWS = (712, 920)
# The game select page's tabs and the shop's, in the tour's order: (button, screen).
SELECT_TABS = [("selectCloths", "game-select-cloths"), ("selectBoxes", None)]
# The tour's strokes in the order it tries them, in CSS pixels.
TOUR_STROKES = [(-150, 0), (0, 150), (150, 0), (0, -150)]
SHOP_TABS = [("shopCloths", "shop-cloths"), ("shopToppings", "shop-toppings"), ("shopFoods", "shop-foods")]


def desktop_tour(player, out_dir):
    """The desktop player's English tour on its software renderer, one PNG per screen in out_dir."""
    done = subprocess.run([player, "--tour", out_dir, "--lang", "en", "--software"], capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure("the desktop tour failed (%d): %s" % (done.returncode, done.stderr[-500:]))


class TourScreens:
    """The page's screens against the desktop tour's, within the display tests' tolerance. The canvas is
    read as the walk goes and compared at the end (a comparison takes longer than the board stays still
    in the tour), and every screen's share of pixels off is kept, so one report names all that differ."""

    def __init__(self, browser, tour_dir):
        self.browser = browser
        self.tour_dir = tour_dir
        self.drawn = []

    def shoot(self, screen, rows=None):
        """rows: (top, bottom) left out of the comparison, as canvas pixel rows."""
        self.drawn.append((screen, canvas_picture(self.browser), rows))

    def settled(self, screen, seconds=1.0, rows=None):
        self.browser.pump(seconds)
        self.shoot(screen, rows)

    def check(self):
        seen, failed = [], []
        for screen, drawn, rows in self.drawn:
            tour = png_picture(self.browser, os.path.join(self.tour_dir, screen + "-en.png"))
            if rows is not None:
                drawn, tour = (pictures.without_rows(picture, *rows) for picture in (drawn, tour))
            share = pictures.pixels_off(drawn, tour) / (drawn.width * drawn.height)
            seen.append("%s %.2f %%" % (screen, share * 100))
            if share > pictures.SHARE_OFF:
                failed.append(screen)
        if failed:
            raise Failure("%s differ from the desktop's in more than %.0f %% of their pixels (pixels off: %s)" %
                          (", ".join(failed), pictures.SHARE_OFF * 100, ", ".join(seen)))
        return "the tour's screens match the desktop's (pixels off: %s)" % ", ".join(seen)


def walk_the_title_pages(tour):
    """The title and its pages, as the tour walks them before its first tap on the title."""
    tour.shoot("title", TITLE_MOVING_ROWS)
    for screen, taps in TITLE_PAGES:
        for step in taps:
            tap_button(tour.browser, step)
        tour.settled(screen)
    tap_button(tour.browser, "achievementClose")
    wait_for(tour.browser, "the achievement page closed", lambda s: "achievementClose" not in s.get("buttons", {}), 20)


def walk_the_select_page(tour):
    """The game select page, its cloth tab, then the shop from its button: its first tab and the others."""
    browser = tour.browser
    tour.settled("game-select")
    for button, screen in SELECT_TABS:
        tap_button(browser, button)
        if screen:
            tour.settled(screen, 0.3)
    tap_button(browser, "selectShop")
    wait_for(browser, "the shop from the game select page", lambda s: "shopClose" in s.get("buttons", {}), 20)
    tour.settled("shop-boxes")
    for button, screen in SHOP_TABS:
        tap_button(browser, button)
        tour.settled(screen, 0.3)
    tap_button(browser, "shopClose")
    wait_for(browser, "the shop closed", lambda s: "shopClose" not in s.get("buttons", {}), 20)


def run(page_dir, figures, player):
    executable = cdp.find_chromium()
    if executable is None:
        print("SKIP: no Chromium (apt-get install chromium); the web tests did not run")
        return SKIP
    server, address = serve.start(page_dir, 0)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.argv.append("--quiet")
    browser = cdp.Browser(executable)
    checks = []
    tour_dir = None
    try:
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        browser.call("Emulation.setDeviceMetricsOverride", width=TOUR_FRAME[0], height=TOUR_FRAME[1], deviceScaleFactor=1,
                     mobile=False)
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=FIRST_DRAW_WATCH)
        # A fixed seed: the same games on every run.
        browser.call("Page.navigate", url=address + "?seed=%d" % SEED)
        title = wait_for(browser, "the title", lambda s: s.get("scene") == "title", 90)
        # From navigation, the page's time origin.
        time_to_title = browser.evaluate("performance.now()") / 1000
        checks.append("the page reaches the title in %.1f s" % time_to_title)
        # Before the tour's taps: the first gesture must be the test's own key.
        audio_before = check_audio_before_a_gesture(browser)
        checks.append(check_audio_starts_with_a_key(browser, audio_before))
        tour = None
        if player:
            tour_dir = tempfile.mkdtemp(prefix="kobaru-tour-")
            desktop_tour(player, tour_dir)
            tour = TourScreens(browser, tour_dir)
            walk_the_title_pages(tour)

        tap_button(browser, "start")
        wait_for(browser, "the game select page after a tap on the title", lambda s: "startButton" in s, 30)
        checks.append(check_audio_after_a_tap(browser, audio_before))
        if tour:
            walk_the_select_page(tour)
        browser.pump(0.5)
        tap(browser, *state(browser)["startButton"])
        # The loading scene's gauge fills in 7 s, then its own start button shows.
        wait_for(browser, "the loading scene's start button",
                 lambda s: s.get("scene") == "loading" and "startButton" in s, 30)
        browser.pump(0.5)
        if tour:
            tour.shoot("loading")
        tap(browser, *state(browser)["startButton"])
        opened = time.time()
        game = wait_for(browser, "a game after a tap on the title", lambda s: s.get("scene") == "game" and "boardCentre" in s, 30)
        if tour:
            # The tour shoots the board as the box has opened, 1.8 s after the loading scene's start.
            # Screens after the first moves are not compared: a board left still for 3 s plays an idle
            # animation on a piece drawn from the game's random source, which moves every later spawn,
            # and the page's swipes cannot keep the tour's pace on a loaded machine.
            tour.settled("tutorial", max(0.0, 1.8 - (time.time() - opened)))
            checks.append(tour.check())
        # After the tour's screens: the page's background draws from the game's random source.
        checks.append(check_audio_pauses_while_hidden(browser))
        checks.append("a tap on the title starts a game")

        moved = 0
        boards = [game["board"]]
        for stroke in [(-150, 0), (0, 150), (150, 0), (0, -150)] * 4:
            before = state(browser)
            swipe(browser, before["boardCentre"], stroke)
            browser.pump(0.6)
            after = state(browser)
            if after.get("board") != before.get("board"):
                moved += 1
                boards.append(after["board"])
        if moved < 2:
            raise Failure("swipes did not move the board (%d of 16 changed it; boards %s)" % (moved, boards))
        checks.append("swipes play moves (%d of 16 changed the board)" % moved)
        if figures:
            print_figures(browser, page_dir, time_to_title)

        # A lost WebGL context (a phone's GPU reset, a tab in the background) comes back with its art.
        before_loss = thumbnail(browser)
        browser.evaluate("(() => { const ext = Module.canvas.getContext('webgl').getExtension('WEBGL_lose_context');"
                         " ext.loseContext(); setTimeout(() => ext.restoreContext(), 300); })()")
        deadline = time.time() + 20
        while not any("WebGL context restored" in line for line in browser.console):
            if time.time() > deadline:
                raise Failure("the WebGL context did not come back (console tail %s; exceptions %s)" %
                              (browser.console[-5:], browser.exceptions[:2]))
            browser.pump(0.2)
        # The board's own animations go on meanwhile, so one frame may differ more than a restored one
        # should: the restore passes once some frame within a few seconds is close to the one before.
        deadline = time.time() + 5
        while True:
            browser.pump(0.5)
            after_loss = thumbnail(browser)
            off = sum(abs(a - b) for a, b in zip(before_loss, after_loss)) / len(before_loss)
            if off <= 8:
                break
            if time.time() > deadline:
                raise Failure("after a lost context the picture differs by %.1f per channel on average" % off)
        checks.append("a lost WebGL context comes back, its picture within %.1f per channel (%s)" %
                      (off, next(line for line in browser.console if "WebGL context restored" in line)))

        shot = browser.call("Page.captureScreenshot", format="png")
        shot_path = os.path.join(page_dir, "..", "web-play.png")
        with open(shot_path, "wb") as out:
            out.write(base64.b64decode(shot["data"]))

        # Finishing the game ends it with its points, which the game saves.
        deadline = time.time() + 60
        while not state(browser).get("result"):
            step = state(browser).get("toTheResult")
            if time.time() > deadline:
                raise Failure("the game did not reach its result page (state %s; console tail %s; exceptions %s)" %
                              (state(browser), browser.console[-6:], browser.exceptions[:2]))
            if step:
                tap(browser, *step)
            browser.pump(0.7)
        kept = state(browser)
        if kept.get("gamesEnded", 0) < 1 or kept.get("highestScore", 0) <= 0:
            raise Failure("a finished game left no points: %s" % kept)
        checks.append("finishing the game gives points (best score %d, coins %d)" % (kept["highestScore"], kept["coin"]))
        checks.append(check_share_as_download(browser))
        browser.pump(1.0)
        browser.call("Page.reload")
        again = wait_for(browser, "the title after a reload", lambda s: s.get("scene") == "title", 90)
        for key in ("coin", "highestScore", "gamesEnded", "language"):
            if again.get(key) != kept.get(key):
                raise Failure("a reload lost %s: %s before, %s after" % (key, kept.get(key), again.get(key)))
        checks.append("a reload keeps the points and the language (%s)" %
                      ", ".join("%s %s" % (k, again.get(k)) for k in ("coin", "highestScore", "language")))
        checks.append(check_web_services(browser, address))
        checks.append(check_languages(browser))
        checks.append(check_failed_video(browser, address))
        if browser.exceptions:
            raise Failure("the page threw: %s" % browser.exceptions[:3])
    except Failure as failure:
        for check in checks:
            print("ok: " + check)
        print("FAILED: %s" % failure)
        return 1
    finally:
        browser.close()
        server.shutdown()
        if tour_dir:
            shutil.rmtree(tour_dir, ignore_errors=True)
    for check in checks:
        print("ok: " + check)
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    player = sys.argv[sys.argv.index("--desktop") + 1] if "--desktop" in sys.argv[:-1] else None
    sys.exit(run(sys.argv[1], "--figures" in sys.argv, player))
