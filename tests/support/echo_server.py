#!/usr/bin/env python3
"""A loopback web server for the httpget/httppost tests (standard library only).

Usage: echo_server.py
Listens on 127.0.0.1 with a free port and prints the port on the first line of standard output.

Routes go by the path alone (any query is ignored):
  /redirect     302 to /echo on this server (for GET and POST alike)
  /download     the bytes 0..255, twice
  /slow         answers nothing for a long time (a request to cancel)
  anything else the request as the server saw it: "METHOD TARGET", then one line
                "name: value" per header (names lower-cased, in arrival order), an empty line,
                and the body bytes as they came
"""
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, status, body, extra=()):
        self.send_response(status)
        for name, value in extra:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self, method):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length) if length else b""
        port = self.server.server_address[1]
        route = self.path.split("?")[0]
        if route == "/redirect":
            return self.answer(302, b"moved", [("Location", "http://127.0.0.1:%d/echo" % port)])
        if route == "/download":
            return self.answer(200, bytes(range(256)) * 2)
        if route == "/slow":
            time.sleep(60)
            return
        lines = ["%s %s" % (method, self.path)]
        lines += ["%s: %s" % (name.lower(), value) for name, value in self.headers.items()]
        self.answer(200, ("\n".join(lines) + "\n\n").encode("latin-1") + body)

    def do_GET(self):
        self.handle_any("GET")

    def do_POST(self):
        self.handle_any("POST")


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
