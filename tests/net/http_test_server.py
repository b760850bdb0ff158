#!/usr/bin/env python3
"""A small HTTP/1.1 server for the HTTP client tests (standard library only).

Listens on 127.0.0.1 (and ::1 on the same port where it can) at a free port, prints the port on
standard output, answers one request per connection and closes it, and stops by itself after
--lifetime seconds. With --tls CERT KEY every connection speaks TLS.

Paths:
  /echo                     200, the request as received (head and body) as the body
  /text?body=B              200, B as a body with a content-length
  /chunked?sizes=5,3        200, a chunked body of letters in chunks of those sizes
  /big?n=N                  200, N bytes of a repeating pattern
  /redirect?code=C&to=URL   C with Location: URL
  /loop                     302 to /loop, for ever
  /dribble?body=B           the whole response one byte at a time, 1 ms apart
  /raw?hex=H                the bytes H (hexadecimal) as they stand, then the connection closes
"""
import argparse
import socket
import socketserver
import ssl
import sys
import threading
import time
import urllib.parse

PATTERN = bytes(range(256))


def response(status, body, extra=()):
    head = f"HTTP/1.1 {status}\r\nContent-Length: {len(body)}\r\nConnection: close\r\n"
    head += "".join(f"{name}: {value}\r\n" for name, value in extra)
    return head.encode() + b"\r\n" + body


def chunked(sizes):
    out = b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
    letter = 0
    for size in sizes:
        data = bytes((ord("a") + (letter + i) % 26) for i in range(size))
        letter += size
        out += f"{size:x}\r\n".encode() + data + b"\r\n"
    return out + b"0\r\n\r\n"


class Handler(socketserver.BaseRequestHandler):
    def read_request(self):
        data = b""
        while b"\r\n\r\n" not in data:
            piece = self.request.recv(65536)
            if not piece:
                return None
            data += piece
            if not data[:1].isalpha():
                # Not HTTP (say a TLS client): told so at once instead of waiting for a head.
                self.request.sendall(response("400 Bad Request", b"not http"))
                return None
        head, _, body = data.partition(b"\r\n\r\n")
        length = 0
        for line in head.split(b"\r\n")[1:]:
            name, _, value = line.partition(b":")
            if name.strip().lower() == b"content-length":
                length = int(value.strip())
        while len(body) < length:
            piece = self.request.recv(65536)
            if not piece:
                break
            body += piece
        return head + b"\r\n\r\n" + body

    def handle(self):
        try:
            request = self.read_request()
            if request is None:
                return
            target = request.split(b" ")[1].decode()
            url = urllib.parse.urlsplit(target)
            query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
            self.answer(url.path, query, request)
        except (OSError, ssl.SSLError, ValueError, IndexError):
            pass

    def answer(self, path, query, request):
        send = self.request.sendall
        if path == "/echo":
            send(response("200 OK", request))
        elif path == "/text":
            send(response("200 OK", query.get("body", "").encode()))
        elif path == "/chunked":
            send(chunked([int(s) for s in query["sizes"].split(",")]))
        elif path == "/big":
            n = int(query["n"])
            send(response("200 OK", (PATTERN * (n // 256 + 1))[:n]))
        elif path == "/redirect":
            send(response(f"{query.get('code', '302')} Moved", b"moved", [("Location", query["to"])]))
        elif path == "/loop":
            send(response("302 Found", b"", [("Location", "/loop")]))
        elif path == "/dribble":
            for byte in response("200 OK", query.get("body", "").encode()):
                send(bytes([byte]))
                time.sleep(0.001)
        elif path == "/raw":
            send(bytes.fromhex(query["hex"]))
        else:
            send(response("404 Not Found", b"no such path"))


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, family, tls):
        self.address_family = family
        self.tls = tls
        super().__init__(address, Handler)

    def get_request(self):
        connection, peer = self.socket.accept()
        if self.tls:
            connection.settimeout(10)
            try:
                connection = self.tls.wrap_socket(connection, server_side=True)
            except (OSError, ssl.SSLError):
                # The client turned the certificate down: nothing to answer.
                connection.close()
                raise OSError("handshake failed")
        return connection, peer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--lifetime", type=float, default=120)
    args = parser.parse_args()
    tls = None
    if args.tls:
        tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        tls.load_cert_chain(args.tls[0], args.tls[1])
    servers = [Server(("127.0.0.1", 0), socket.AF_INET, tls)]
    port = servers[0].server_address[1]
    try:
        servers.append(Server(("::1", port), socket.AF_INET6, tls))
    except OSError:
        pass
    for server in servers:
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print(port, flush=True)
    time.sleep(args.lifetime)


if __name__ == "__main__":
    sys.exit(main())
