#!/usr/bin/env python3
"""Serves the sample CDN (tools/cdn/site/) on 127.0.0.1 for trying the
agreement, GDPR and promotion flows on a desktop.

    tools/cdn/serve.py [--port N] [--ip-answer Y|N] [--parent PID]

Prints its address as the first line. GET serves the tree (the documents with
their addresses pointing back here); POST /ipcheck answers the GDPR IP check
(/ipcheck-slow answers only after 5 s).
With --parent it stops by itself once that process has ended.
"""
import argparse
import functools
import http.server
import io
import os
import sys
import threading
import time

SITE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "site")
CDN_BASE = "http://cdn.invalid"


class Handler(http.server.SimpleHTTPRequestHandler):
    base = ""
    ip_answer = b"Y"
    timeout = 10   # a client that stops talking frees its thread

    def send_head(self):
        path = self.translate_path(self.path)
        if not path.endswith(".json") or not os.path.isfile(path):
            return super().send_head()
        with open(path, "rb") as f:
            body = f.read().replace(CDN_BASE.encode(), self.base.encode())
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        self.rfile.read(min(length, 65536))
        path = self.path.split("?")[0]
        if path not in ("/ipcheck", "/ipcheck-slow"):
            self.send_error(404)
            return
        if path == "/ipcheck-slow":
            time.sleep(5)   # past the game's 3-second limit: the loading cover, then no consent
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(self.ip_answer)))
        self.end_headers()
        self.wfile.write(self.ip_answer)

    def log_message(self, fmt, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    request_queue_size = 64   # the promotion asks for twenty pictures at once
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A game that quits while its IP check or a picture is on the way
        # closes the connection first; that is not the server's fault.
        if isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError, TimeoutError)):
            return
        super().handle_error(request, client_address)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--ip-answer", default="Y")
    ap.add_argument("--parent", type=int, default=0)
    a = ap.parse_args()
    handler = functools.partial(Handler, directory=SITE)
    server = Server(("127.0.0.1", a.port), handler)
    Handler.base = "http://127.0.0.1:%d" % server.server_address[1]
    Handler.ip_answer = a.ip_answer.encode()
    print(Handler.base, flush=True)
    if a.parent:
        def watch():
            while True:
                time.sleep(1)
                try:
                    os.kill(a.parent, 0)
                except OSError:
                    server.shutdown()
                    return
        threading.Thread(target=watch, daemon=True).start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
