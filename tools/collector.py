#!/usr/bin/env python3
"""A small analytics collector for development: it takes the game's events and serves its remote configuration.

    python3 tools/collector.py --store DIR [--port 8765] [--config FILE] [--port-file FILE]
                               [--tls-cert CERT --tls-key KEY]

Point the game at it with `race --collector http://127.0.0.1:8765 --collector-plain-http` (plain HTTP is allowed
to 127.0.0.1 only); with --tls-cert and --tls-key it speaks HTTPS instead. When the environment variable
COLLECTOR_KEY is set, every request must carry that key in the X-Api-Key header (the game sends the one in its own
RACE_COLLECTOR_KEY); a request without it is refused with 401. The key is never printed.

  POST /events               JSON lines, one event object per line, each with a string "id". Events are appended
                             to DIR/events.jsonl, one per line, as received; an id already stored is dropped, so an
                             event sent twice is kept once. Answer: {"received": n, "stored": s, "duplicates": d}.
                             A body that is not JSON lines of objects with ids is refused with 400, whole.
  GET  /remote_config.json   the file named by --config (a JSON object of key to value), with an ETag; a request
                             whose If-None-Match names the current ETag gets 304. Without --config: 404.

The store is what the funnel report (tools/funnel.py) reads as well as data folders: each line is the object of
the game's local event log (analytics_events.jsonl) plus its "id". The store survives restarts: the ids already
in it are read at start-up; a line torn by a kill is skipped and the next event starts on a fresh line.
Python's standard library is enough.
"""

import argparse
import hashlib
import http.server
import json
import os
import ssl
import sys
import threading

MAX_BODY = 8 << 20  # bytes of one request's body at most
STORE_NAME = "events.jsonl"


class Store:
    """The events taken so far, deduplicated by id, appended to one JSON-lines file."""

    def __init__(self, folder):
        os.makedirs(folder, exist_ok=True)
        self.path = os.path.join(folder, STORE_NAME)
        self.lock = threading.Lock()
        self.ids = set()
        torn = False
        if os.path.exists(self.path):
            with open(self.path, "rb") as f:
                data = f.read()
            torn = bool(data) and not data.endswith(b"\n")
            for line in data.split(b"\n"):
                try:
                    event = json.loads(line)
                except ValueError:
                    continue
                if isinstance(event, dict) and isinstance(event.get("id"), str):
                    self.ids.add(event["id"])
        self.file = open(self.path, "ab")
        if torn:
            self.file.write(b"\n")
            self.file.flush()

    def add(self, events):
        """Appends the events whose ids are new; returns (stored, duplicates)."""
        stored = duplicates = 0
        with self.lock:
            out = []
            for event in events:
                if event["id"] in self.ids:
                    duplicates += 1
                    continue
                self.ids.add(event["id"])
                out.append(json.dumps(event, ensure_ascii=False, separators=(",", ":")).encode("utf-8") + b"\n")
                stored += 1
            if out:
                self.file.write(b"".join(out))
                self.file.flush()
                os.fsync(self.file.fileno())
        return stored, duplicates


def parse_events(body):
    """The events of a JSON-lines body, or None when any line is not an object with a string id."""
    try:
        text = body.decode("utf-8")
    except UnicodeDecodeError:
        return None
    events = []
    for line in text.split("\n"):
        if not line.strip():
            continue
        try:
            event = json.loads(line)
        except ValueError:
            return None
        if not isinstance(event, dict) or not isinstance(event.get("id"), str) or not event["id"]:
            return None
        events.append(event)
    return events


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "race-collector"

    def log_message(self, fmt, *args):
        # The request line only: headers (the key) are never printed.
        sys.stderr.write("collector: %s %s\n" % (self.address_string(), fmt % args))

    def answer(self, status, body=b"", content_type="application/json", headers=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        if body and self.command != "HEAD":
            self.wfile.write(body)

    def authorised(self):
        key = self.server.key
        if not key:
            return True
        if self.headers.get("X-Api-Key", "") == key:
            return True
        self.answer(401, b'{"error":"a key is needed"}')
        return False

    def do_POST(self):
        if self.path.split("?")[0] != "/events":
            return self.answer(404, b'{"error":"no such place"}')
        length = self.headers.get("Content-Length")
        if length is None or not length.isdigit() or int(length) > MAX_BODY:
            self.close_connection = True
            return self.answer(411 if length is None else 413, b'{"error":"body length"}')
        body = self.rfile.read(int(length))
        if not self.authorised():
            return
        events = parse_events(body)
        if events is None:
            return self.answer(400, b'{"error":"expected JSON lines of event objects with an id"}')
        stored, duplicates = self.server.store.add(events)
        reply = {"received": len(events), "stored": stored, "duplicates": duplicates}
        self.answer(200, json.dumps(reply).encode())

    def do_GET(self):
        if self.path.split("?")[0] != "/remote_config.json":
            return self.answer(404, b'{"error":"no such place"}')
        if not self.authorised():
            return
        if not self.server.config:
            return self.answer(404, b'{"error":"no remote configuration"}')
        try:
            with open(self.server.config, "rb") as f:
                body = f.read()
        except OSError:
            return self.answer(503, b'{"error":"the remote configuration cannot be read"}')
        etag = '"%s"' % hashlib.sha256(body).hexdigest()[:32]
        if self.headers.get("If-None-Match", "") == etag:
            return self.answer(304, headers=[("ETag", etag)])
        self.answer(200, body, headers=[("ETag", etag)])


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


def main(argv=None):
    parser = argparse.ArgumentParser(description="A development collector for the game's analytics events.")
    parser.add_argument("--store", required=True, help="folder of the stored events (events.jsonl)")
    parser.add_argument("--bind", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=8765, help="port (0: any free one; default 8765)")
    parser.add_argument("--port-file", help="write the port listened on to this file once listening")
    parser.add_argument("--config", help="the remote configuration file to serve")
    parser.add_argument("--tls-cert", help="certificate (PEM): speak HTTPS")
    parser.add_argument("--tls-key", help="the certificate's private key (PEM)")
    args = parser.parse_args(argv)

    server = Server((args.bind, args.port), Handler)
    server.store = Store(args.store)
    server.config = args.config
    server.key = os.environ.get("COLLECTOR_KEY", "")
    scheme = "http"
    if args.tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls_cert, args.tls_key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        scheme = "https"
    port = server.server_address[1]
    if args.port_file:
        with open(args.port_file + ".tmp", "w") as f:
            f.write("%d\n" % port)
        os.replace(args.port_file + ".tmp", args.port_file)
    print("collector: listening on %s://%s:%d (store %s, %d events)" % (
        scheme, args.bind, port, server.store.path, len(server.store.ids)), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
