#!/usr/bin/env python3
"""A small HTTPS stand-in of the cloud controller, for tests and the local set-up.

POST /cloudportal/CloudControllerip takes the form fields username, password, currversion and
os and answers JSON with type, ip, port, code and message. /echo answers what it was sent (for
the HTTP client's tests); /slow?s=N answers after N seconds. The first line on standard output
is "PORT <n>", the port it listens on (pass --port 0 to take a free one).
"""
import argparse
import email.parser
import email.policy
import json
import ssl
import sys
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def parse_form(content_type, body):
    """Returns (fields, files) of an urlencoded or multipart body."""
    if content_type.startswith("multipart/form-data"):
        msg = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
            b"Content-Type: " + content_type.encode() + b"\r\n\r\n" + body)
        fields, files = {}, {}
        for part in msg.iter_parts():
            name = part.get_param("name", header="content-disposition")
            filename = part.get_filename()
            data = part.get_payload(decode=True) or b""
            if filename:
                files[name] = {"filename": filename, "content": data.decode("utf-8", "replace")}
            else:
                fields[name] = data.decode("utf-8", "replace")
        return fields, files
    pairs = urllib.parse.parse_qsl(body.decode("utf-8", "replace"), keep_blank_values=True)
    return dict(pairs), {}


class Handler(BaseHTTPRequestHandler):
    config = None

    def log_message(self, fmt, *args):
        if self.config.verbose:
            sys.stderr.write("cloud-controller: " + (fmt % args) + "\n")

    def reply(self, code, obj):
        data = json.dumps(obj).encode()
        self.send_response(code)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def echo(self, body):
        url = urllib.parse.urlsplit(self.path)
        fields, files = parse_form(self.headers.get("Content-Type", ""), body) if body else ({}, {})
        self.reply(200, {"method": self.command, "path": url.path,
                         "query": dict(urllib.parse.parse_qsl(url.query)),
                         "headers": {k.lower(): v for k, v in self.headers.items()},
                         "fields": fields, "files": files})

    def login(self, body):
        fields, _ = parse_form(self.headers.get("Content-Type", ""), body)
        missing = [f for f in ("username", "password", "currversion", "os") if f not in fields]
        c = self.config
        if missing:
            self.reply(200, {"type": "error", "ip": "", "port": 0, "code": 400,
                             "message": "Missing fields: " + ", ".join(missing)})
        elif fields["username"] == c.user and fields["password"] == c.password:
            self.reply(200, {"type": "success", "ip": c.root, "port": c.broker_port, "code": 200,
                             "message": "Welcome"})
        else:
            self.reply(200, {"type": "error", "ip": "", "port": 0, "code": 401,
                             "message": "Wrong user name or password"})

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        if url.path == "/slow":
            time.sleep(float(dict(urllib.parse.parse_qsl(url.query)).get("s", "3")))
            self.reply(200, {"slow": True})
        elif url.path == "/echo":
            self.echo(b"")
        else:
            self.reply(404, {"message": "not found"})

    def do_POST(self):
        body = self.body()
        path = urllib.parse.urlsplit(self.path).path
        if path == "/cloudportal/CloudControllerip":
            self.login(body)
        elif path == "/echo":
            self.echo(body)
        else:
            self.reply(404, {"message": "not found"})


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--cert", required=True)
    p.add_argument("--key", required=True)
    p.add_argument("--user", default="quenda")
    p.add_argument("--password", required=True)
    p.add_argument("--root", default="quenda/print/", help="the topic root given to agents")
    p.add_argument("--broker-port", type=int, default=8883)
    p.add_argument("--verbose", action="store_true")
    Handler.config = p.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", Handler.config.port), Handler)
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(Handler.config.cert, Handler.config.key)
    server.socket = ctx.wrap_socket(server.socket, server_side=True)
    print("PORT", server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
