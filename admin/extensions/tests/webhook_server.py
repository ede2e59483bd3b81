#!/usr/bin/env python3
"""A webhook receiver for tests: records every POST and answers by its path.

/ok answers {"result": 1}; /refuse answers {"result": 0, "msg": "stock too low"}; /text answers
plain text; /fail answers HTTP status 500. GET /log answers the recorded posts (path, form
fields, authorization header, all headers) as a JSON list. A post sent through this server as a
proxy records the whole address as its path. The first line on standard output is "PORT <n>".
"""
import json
import sys
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

POSTS = []
ANSWERS = {
    "/ok": json.dumps({"result": 1}),
    "/refuse": json.dumps({"result": 0, "msg": "stock too low"}),
    "/text": "hello",
}


class Handler(BaseHTTPRequestHandler):
    def log_message(self, fmt, *args):
        pass

    def answer(self, text, status=200):
        data = text.encode()
        self.send_response(status)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        self.answer(json.dumps(POSTS))

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length") or 0)).decode()
        fields = dict(urllib.parse.parse_qsl(body, keep_blank_values=True))
        POSTS.append({"path": self.path, "fields": fields, "auth": self.headers.get("Authorization", ""),
                      "headers": dict(self.headers)})
        if self.path == "/fail":
            self.answer("broken", 500)
        else:
            self.answer(ANSWERS.get(self.path, "{}"))


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.server_address[1], flush=True)
    sys.stdout.close()
    server.serve_forever()


if __name__ == "__main__":
    main()
