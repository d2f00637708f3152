#!/usr/bin/env python3
"""The update server of the tests: serves a folder over HTTP on 127.0.0.1 and keeps
every POST it receives (headers and body as read) in a folder of its own.

    update_server.py ROOT UPLOADS PORTFILE

Binds a free port and writes its number to PORTFILE once it listens."""
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    # HTTP/1.0 with a Content-Length on every file, as a plain static server answers.
    protocol_version = "HTTP/1.0"

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=ROOT, **kwargs)

    def log_message(self, format, *args):
        pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        number = len([n for n in os.listdir(UPLOADS) if n.endswith(".body")]) + 1
        base = os.path.join(UPLOADS, "%d" % number)
        with open(base + ".head", "w", newline="") as f:
            f.write("%s %s %s\n" % (self.command, self.path, self.request_version))
            for key, value in self.headers.items():
                f.write("%s: %s\n" % (key, value))
        with open(base + ".body", "wb") as f:
            f.write(body)
        reply = b"received"
        self.send_response(200)
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)


ROOT, UPLOADS, PORTFILE = sys.argv[1:4]
os.makedirs(UPLOADS, exist_ok=True)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(PORTFILE + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.replace(PORTFILE + ".tmp", PORTFILE)
server.serve_forever()
