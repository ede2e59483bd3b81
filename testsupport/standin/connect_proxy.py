#!/usr/bin/env python3
"""A small HTTP proxy that tunnels CONNECT requests to 127.0.0.1 only, for tests of clients that
must reach the cloud controller through a proxy. The first line on standard output is
"PORT <n>"."""
import select
import socket
import socketserver
import sys


class Tunnel(socketserver.BaseRequestHandler):
    def handle(self):
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.request.recv(4096)
            if not chunk:
                return
            head += chunk
        method, target = head.split(b" ")[:2]
        host, _, port = target.decode().rpartition(":")
        if method != b"CONNECT" or host not in ("localhost", "127.0.0.1"):
            self.request.sendall(b"HTTP/1.1 403 Forbidden\r\n\r\n")
            return
        upstream = socket.create_connection(("127.0.0.1", int(port)))
        self.request.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
        pair = [self.request, upstream]
        while True:
            ready, _, _ = select.select(pair, [], [], 30)
            if not ready:
                break
            for s in ready:
                data = s.recv(65536)
                if not data:
                    upstream.close()
                    return
                (upstream if s is self.request else self.request).sendall(data)


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


if __name__ == "__main__":
    server = Server(("127.0.0.1", 0), Tunnel)
    print("PORT", server.server_address[1], flush=True)
    server.serve_forever()
