#!/usr/bin/env python3
"""Start-up of the page with its whole data preloaded against the files the title needs first and
the rest fetched once the game runs, in headless Chromium on loopback.

usage: startup_figures.py PAGE_DIR [--runs N]

Finds the files the game opens before its title in English (watching the page's file system), cuts
the built kobaru.data into a first package and the rest's with emscripten's file packager (in a
temporary folder; the built page is left as it is) and prints, per page, the bytes loaded before the
game starts and the times from navigation to the first frame and to the title: on loopback as it is
and with the link held to 20 Mbit/s and 40 ms (DevTools' network emulation, still loopback only). Two
first packages: the English title's files only, and those with every language's sheet, face and texts,
as a player whose saved language is another opens them at start-up. Each run has a browser of its
own, so each is a first launch.
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test  # noqa: E402
import cdp  # noqa: E402
import serve  # noqa: E402

FILE_PACKAGER = "/usr/share/emscripten/tools/file_packager.py"
# What a start-up in another language opens instead of the English one's.
LANGUAGE_FILES = ("/pack/artworks/Game/plist/lang_", "/web/fonts/", "/assets/localized_")
LINKS = [("loopback", None), ("20 Mbit/s, 40 ms", {"latency": 40, "downloadThroughput": 20e6 / 8,
                                                   "uploadThroughput": 5e6 / 8})]

# Before the page's own script: every path the game opens.
OPEN_WATCH = """
(() => { let held; window.kobaruOpened = [];
  Object.defineProperty(window, 'Module', { configurable: true, get() { return held; }, set(m) { held = m;
    m.preRun = (m.preRun || []).concat([() => { const fs = m.FS; const open = fs.open;
      fs.open = function(path) { if (typeof path === 'string') { window.kobaruOpened.push(path); }
        return open.apply(this, arguments); }; }]); } });
})();
"""

# The split page: the rest's loader is fetched once the runtime is up, so the game does not wait for it.
REST_LOADER = """<script>
  Module.onRuntimeInitialized = function() {
    var rest = document.createElement("script"); rest.src = "rest.js"; document.body.appendChild(rest);
  };
</script>
<script src="title.js"></script>
"""


def page_files(page_dir):
    """The files kobaru.js preloads from kobaru.data, as (path, start, end), and where its loader ends."""
    with open(os.path.join(page_dir, "kobaru.js"), encoding="utf-8") as script:
        text = script.read()
    start = text.index("loadPackage({") + len("loadPackage(")
    metadata, end = json.JSONDecoder().raw_decode(text, start)
    loader_end = text.index("var moduleOverrides")
    return [(f["filename"], f["start"], f["end"]) for f in metadata["files"]], text, loader_end


def visit(page_url, link):
    """One first launch: (seconds to the first frame, seconds to the title, paths opened before it)."""
    browser = cdp.Browser(cdp.find_chromium())
    try:
        if link:
            browser.call("Network.enable")
            browser.call("Network.emulateNetworkConditions", offline=False, **link)
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=browser_test.FIRST_DRAW_WATCH)
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=OPEN_WATCH)
        browser.call("Page.navigate", url=page_url)
        deadline = time.time() + 120
        while browser_test.state(browser).get("scene") != "title":
            if time.time() > deadline:
                raise RuntimeError("the page did not reach its title")
            browser.pump(0.05)
        title = browser.evaluate("performance.now()") / 1000
        return browser_test.first_frame_seconds(browser), title, browser.evaluate("window.kobaruOpened")
    finally:
        browser.close()


def split_page(page_dir, out_dir, wanted):
    """The page with the title's files in title.data and the others in rest.data; bytes of each."""
    files, script, loader_end = page_files(page_dir)
    data = open(os.path.join(page_dir, "kobaru.data"), "rb").read()
    trees = {"title": os.path.join(out_dir, "title-tree"), "rest": os.path.join(out_dir, "rest-tree")}
    for path, start, end in files:
        target = os.path.join(trees["title" if path in wanted else "rest"], path.lstrip("/"))
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as out:
            out.write(data[start:end])
    sizes = {}
    for name, tree in trees.items():
        subprocess.run([sys.executable, FILE_PACKAGER, os.path.join(out_dir, name + ".data"), "--preload",
                        tree + "@/", "--js-output=" + os.path.join(out_dir, name + ".js"), "--no-node"],
                       check=True, capture_output=True, cwd=out_dir)
        sizes[name] = os.path.getsize(os.path.join(out_dir, name + ".data"))
        shutil.rmtree(tree)
    # kobaru.js without its own package loader; the page's Module is defined before it.
    with open(os.path.join(out_dir, "kobaru.js"), "w", encoding="utf-8") as out:
        out.write("var Module=typeof Module!='undefined'?Module:{};" + script[loader_end:])
    shutil.copy(os.path.join(page_dir, "kobaru.wasm"), out_dir)
    with open(os.path.join(page_dir, "index.html"), encoding="utf-8") as shell:
        html = shell.read()
    with open(os.path.join(out_dir, "index.html"), "w", encoding="utf-8") as out:
        out.write(html.replace('<script async src="kobaru.js"></script>', REST_LOADER + '<script src="kobaru.js"></script>'))
    return sizes


def measure(page_dir, runs):
    executable = cdp.find_chromium()
    if executable is None:
        print("SKIP: no Chromium (apt-get install chromium)")
        return browser_test.SKIP
    sys.argv.append("--quiet")
    servers = []

    def served(folder):
        server, address = serve.start(folder, 0)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        servers.append(server)
        return address + "?seed=%d" % browser_test.SEED

    work = tempfile.mkdtemp(prefix="kobaru-startup-")
    try:
        whole = served(page_dir)
        _, _, opened = visit(whole, None)
        files, _, _ = page_files(page_dir)
        english = {path for path, _, _ in files if path in set(opened)}
        pages = [("whole data preloaded", whole, os.path.getsize(os.path.join(page_dir, "kobaru.data")))]
        for name, wanted in [("English title's files first", english),
                             ("any language's title files first", english | {
                                 path for path, _, _ in files if path.startswith(LANGUAGE_FILES)})]:
            folder = os.path.join(work, str(len(pages)))
            os.makedirs(folder)
            sizes = split_page(page_dir, folder, wanted)
            pages.append((name, served(folder), sizes["title"]))
            print("%s: %d of %d files, %.2f MB; the rest %.2f MB" %
                  (name, len(wanted), len(files), sizes["title"] / 1e6, sizes["rest"] / 1e6))
        wasm = os.path.getsize(os.path.join(page_dir, "kobaru.wasm"))
        print("%-18s %-34s %16s %10s %s" % ("link", "page", "first frame (s)", "title (s)", "MB before the game starts"))
        for link_name, link in LINKS:
            for page_name, address, before in pages:
                times = [visit(address, link)[:2] for _ in range(runs)]
                print("%-18s %-34s %16.2f %10.2f %.2f (with the wasm; median of %d)" %
                      (link_name, page_name, statistics.median(t[0] for t in times),
                       statistics.median(t[1] for t in times), (before + wasm) / 1e6, runs))
    finally:
        for server in servers:
            server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    count = int(sys.argv[sys.argv.index("--runs") + 1]) if "--runs" in sys.argv[:-1] else 3
    sys.exit(measure(sys.argv[1], count))
