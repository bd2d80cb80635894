#!/usr/bin/env python3
"""Serves the web app (build/web/) on 127.0.0.1: a plain static file server,
no special headers, as any static host would be.

Prints the address on its first line. --parent PID stops it when that process
ends; --for SECONDS stops it after that long (tests give both)."""
import argparse
import functools
import http.server
import os
import sys
import threading
import time

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".webmanifest": "application/manifest+json",
         ".data": "application/octet-stream", ".otf": "font/otf", ".ttf": "font/ttf", ".json": "application/json"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    timeout = 30   # a client that stalls does not hold a thread for ever

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write("serve: " + fmt % args + "\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--parent", type=int, default=0)
    ap.add_argument("--for", dest="seconds", type=float, default=0)
    ap.add_argument("--verbose", action="store_true")
    a = ap.parse_args()
    handler = functools.partial(Handler, directory=os.path.abspath(a.root))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), handler)
    server.daemon_threads = True
    server.verbose = a.verbose
    print("http://127.0.0.1:%d/" % server.server_address[1], flush=True)

    def watch():
        start = time.monotonic()
        while True:
            time.sleep(0.5)
            if a.parent and not os.path.exists("/proc/%d" % a.parent):
                break
            if a.seconds and time.monotonic() - start > a.seconds:
                break
        server.shutdown()

    if a.parent or a.seconds:
        threading.Thread(target=watch, daemon=True).start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()


if __name__ == "__main__":
    main()
