#!/usr/bin/env python3
"""Serves the web build's page folder on 127.0.0.1 and prints the address.

usage: serve.py PAGE_DIR [PORT]   (PORT 0 picks a free one)
"""
import functools
import http.server
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        # A rebuilt page is always the one loaded.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        if "--quiet" not in sys.argv:
            super().log_message(format, *args)


def start(page_dir, port=0):
    handler = functools.partial(PageHandler, directory=page_dir)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if not args:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    server, address = start(args[0], int(args[1]) if len(args) > 1 else 8765)
    print("Kobaru in a browser: %s (Ctrl-C stops)" % address, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
