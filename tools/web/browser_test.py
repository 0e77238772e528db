#!/usr/bin/env python3
"""The web build in headless Chromium over the DevTools protocol, on loopback only.

usage: browser_test.py PAGE_DIR [--desktop PLAYER] [--figures]

Checks that the page reaches the title, that a tap starts a game and swipes play moves on the board
(read back from the page), that a lost WebGL context comes back with the same picture, that a reload
keeps a finished game's points and the language, and that every text has its glyphs in each language.
With --desktop (the desktop player) the title's pages are compared with the player's English tour.
--figures prints the page's weight, times to the first frame and to the title, frame rate and memory.
Exits 0 when all pass, 1 when one fails, and 77 (ctest's skip code) when no Chromium is installed.
"""
import base64
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import pictures  # noqa: E402
import serve  # noqa: E402

SKIP = 77
SEED = 7


class Failure(Exception):
    pass


def state(browser):
    # Null until the runtime is up: the exported function exists before the module it calls.
    text = browser.evaluate("(() => { try { return UTF8ToString(Module._kobaruPageState()); } catch (e) { return null; } })()")
    return json.loads(text) if text else {}


def wait_for(browser, what, test, timeout):
    deadline = time.time() + timeout
    last = {}
    while time.time() < deadline:
        last = state(browser)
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


def tap_title_button(browser, name):
    """Taps one of the title's buttons once it shows and its page has slid in."""
    wait_for(browser, "the title's %s button" % name, lambda s: name in s.get("buttons", {}), 20)
    browser.pump(0.5)
    tap(browser, *state(browser)["buttons"][name])


# The language page's buttons and the language each one sets.
LANGUAGES = [("japanese", "ja"), ("simplified", "zh-Hans"), ("traditional", "zh-Hant"), ("english", "en")]


def check_languages(browser):
    """Each language chosen on the title's language page: the achievement page's texts all draw."""
    seen = []
    for button, language in LANGUAGES:
        for step in ("menu", "language", button):
            tap_title_button(browser, step)
        wait_for(browser, "the title in %s" % language,
                 lambda s: s.get("language") == language and "language" not in s.get("buttons", {}), 20)
        tap_title_button(browser, "achievement")
        shown = wait_for(browser, "the achievement page's texts in %s" % language, lambda s: s.get("labels", 0) >= 10, 20)
        if shown["missingGlyphs"]:
            raise Failure("in %s %d characters of %d labels have no glyph (%s)" %
                          (language, shown["missingGlyphs"], shown["labels"], shown["missingSample"]))
        seen.append("%s %d labels" % (language, shown["labels"]))
        tap_title_button(browser, "achievementClose")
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


# The desktop tour's frame, which the page is shown at, and its title-side screens that hold still: the
# title itself is left out, as its banner slides in on a clock of its own.
TOUR_FRAME = (720, 1280)
TOUR_SCREENS = [("menu", ["menu"]), ("language", ["language"]), ("achievement", ["languageClose", "menuClose", "achievement"])]


def desktop_tour(player, out_dir):
    """The desktop player's English tour on its software renderer, one PNG per screen in out_dir."""
    done = subprocess.run([player, "--tour", out_dir, "--lang", "en", "--software"], capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure("the desktop tour failed (%d): %s" % (done.returncode, done.stderr[-500:]))


def check_tour_screens(browser, tour_dir):
    """The title's pages in the browser as the desktop tour draws them, within the display tests' tolerance."""
    seen = []
    for screen, taps in TOUR_SCREENS:
        for step in taps:
            tap_title_button(browser, step)
        browser.pump(1.0)
        drawn = canvas_picture(browser)
        off = pictures.pixels_off(drawn, png_picture(browser, os.path.join(tour_dir, screen + "-en.png")))
        share = off / (drawn.width * drawn.height)
        if share > pictures.SHARE_OFF:
            raise Failure("the %s screen differs from the desktop's in %.1f %% of its pixels (at most %.0f %%)" %
                          (screen, share * 100, pictures.SHARE_OFF * 100))
        seen.append("%s %.2f %%" % (screen, share * 100))
    tap_title_button(browser, "achievementClose")
    wait_for(browser, "the achievement page closed", lambda s: "achievementClose" not in s.get("buttons", {}), 20)
    return "the tour's screens match the desktop's (pixels off: %s)" % ", ".join(seen)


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
        if player:
            with tempfile.TemporaryDirectory(prefix="kobaru-tour-") as tour_dir:
                desktop_tour(player, tour_dir)
                checks.append(check_tour_screens(browser, tour_dir))

        tap_title_button(browser, "start")
        select = wait_for(browser, "the game select page after a tap on the title", lambda s: "startButton" in s, 30)
        browser.pump(0.5)
        tap(browser, *state(browser)["startButton"])
        # The loading scene's gauge fills in 7 s, then its own start button shows.
        wait_for(browser, "the loading scene's start button",
                 lambda s: s.get("scene") == "loading" and "startButton" in s, 30)
        browser.pump(0.5)
        tap(browser, *state(browser)["startButton"])
        game = wait_for(browser, "a game after a tap on the title", lambda s: s.get("scene") == "game" and "boardCentre" in s, 30)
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
        browser.pump(0.5)
        after_loss = thumbnail(browser)
        off = sum(abs(a - b) for a, b in zip(before_loss, after_loss)) / len(before_loss)
        if off > 8:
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
        browser.pump(1.0)
        browser.call("Page.reload")
        again = wait_for(browser, "the title after a reload", lambda s: s.get("scene") == "title", 90)
        for key in ("coin", "highestScore", "gamesEnded", "language"):
            if again.get(key) != kept.get(key):
                raise Failure("a reload lost %s: %s before, %s after" % (key, kept.get(key), again.get(key)))
        checks.append("a reload keeps the points and the language (%s)" %
                      ", ".join("%s %s" % (k, again.get(k)) for k in ("coin", "highestScore", "language")))
        checks.append(check_languages(browser))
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
    for check in checks:
        print("ok: " + check)
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    player = sys.argv[sys.argv.index("--desktop") + 1] if "--desktop" in sys.argv[:-1] else None
    sys.exit(run(sys.argv[1], "--figures" in sys.argv, player))
