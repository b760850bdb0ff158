#!/usr/bin/env python3
"""An online save storage server for the unison tests (standard library only).

Usage: storage_server.py FOLDER PASSWORD
Listens on 127.0.0.1 with a free port and prints the port on the first line of standard output.
Every account (appname, id) keeps its files under FOLDER/appname/id with the file time the
client uploaded beside each one. A request with another password is answered "NG,...".
Each answered mode is appended to FOLDER/requests.log, so tests can see what was transferred.

  GET  ?mode=info&appname=A&id=I&pass=P&filename=F   OK,<time> (0 when there is no file)
  GET  ?mode=down&...                                 the file's bytes
  POST multipart: mode=up, appname, id, pass, filename, filetime, file    OK
"""
import os
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

FOLDER = sys.argv[1]
PASSWORD = sys.argv[2]
LOG_LOCK = threading.Lock()


def parse_multipart(body, boundary):
    """The fields of a multipart/form-data body: name -> bytes (exact, CR LF kept)."""
    fields = {}
    delimiter = b"--" + boundary
    pieces = body.split(delimiter)
    if len(pieces) < 3 or not pieces[-1].startswith(b"--"):
        raise ValueError("no closing delimiter")
    for piece in pieces[1:-1]:
        if not piece.startswith(b"\r\n") or not piece.endswith(b"\r\n"):
            raise ValueError("part without its line ends")
        head, separator, data = piece[2:-2].partition(b"\r\n\r\n")
        if not separator:
            raise ValueError("part without a header end")
        name = None
        for line in head.split(b"\r\n"):
            key, _, value = line.partition(b":")
            if key.strip().lower() != b"content-disposition":
                continue
            for parameter in value.split(b";"):
                pkey, _, pvalue = parameter.strip().partition(b"=")
                if pkey == b"name":
                    name = pvalue.strip(b'"').decode("latin-1")
        if name is None:
            raise ValueError("part without a name")
        fields[name] = data
    return fields


def safe(component):
    return component not in ("", ".", "..") and "/" not in component and "\\" not in component


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, status, body):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def record(self, mode):
        with LOG_LOCK, open(os.path.join(FOLDER, "requests.log"), "a") as log:
            log.write(mode + "\n")

    def place(self, appname, user, filename):
        if not (safe(appname) and safe(user) and safe(filename)):
            return None
        return os.path.join(FOLDER, appname, user, filename)

    def do_GET(self):
        query = parse_qs(urlsplit(self.path).query, keep_blank_values=True, encoding="latin-1")
        value = lambda key: query.get(key, [""])[0]
        mode = value("mode")
        self.record(mode)
        if value("pass") != PASSWORD:
            return self.answer(200, b"NG,wrong password")
        path = self.place(value("appname"), value("id"), value("filename"))
        if path is None:
            return self.answer(200, b"NG,bad name")
        if mode == "info":
            try:
                with open(path + ".time") as stamp:
                    time = stamp.read().strip()
            except FileNotFoundError:
                time = "0"
            return self.answer(200, b"OK," + time.encode())
        if mode == "down":
            try:
                with open(path, "rb") as stored:
                    return self.answer(200, stored.read())
            except FileNotFoundError:
                return self.answer(404, b"NG,no file")
        return self.answer(400, b"NG,unknown mode")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        content_type = self.headers.get("Content-Type", "")
        prefix = "multipart/form-data; boundary="
        try:
            if not content_type.startswith(prefix):
                raise ValueError("not multipart")
            fields = parse_multipart(body, content_type[len(prefix):].encode())
        except ValueError as error:
            self.record("bad-post")
            return self.answer(200, ("NG," + str(error)).encode())
        text = lambda key: fields.get(key, b"").decode("latin-1")
        self.record(text("mode"))
        if text("mode") != "up":
            return self.answer(200, b"NG,unknown mode")
        if text("pass") != PASSWORD:
            return self.answer(200, b"NG,wrong password")
        path = self.place(text("appname"), text("id"), text("filename"))
        if path is None or "file" not in fields:
            return self.answer(200, b"NG,bad name")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as stored:
            stored.write(fields["file"])
        with open(path + ".time", "w") as stamp:
            stamp.write(text("filetime"))
        return self.answer(200, b"OK")


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
