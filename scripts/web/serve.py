#!/usr/bin/python3
"""Serves the browser build (build/web) the way a production host should: the precompressed
.br or .gz beside each file when the browser takes brotli or gzip, the right types, no
directory listings, and files named by their content (index.0123abcdef.wasm) kept by
browsers for good.

usage: serve.py [--host ADDR] [--port N] [--dir build/web] [--log FILE]
"""
import argparse
import http.server
import json
import os
import re
import sys
import threading
import time

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".ttc": "font/collection",
    ".ttf": "font/ttf",
    ".png": "image/png",
    ".ogg": "audio/ogg",
    ".webmanifest": "application/manifest+json",
}
# stem.<10 hex digits>.ext: the build names a file by its content, so it never changes.
HASHED = re.compile(r"\.[0-9a-f]{10}\.\w+$")


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    quiet = False
    log = None  # a file: one JSON line per response, what went out (benchmarks, tests)
    log_lock = threading.Lock()

    def do_HEAD(self):
        self.serve(body=False)

    def do_GET(self):
        self.serve(body=True)

    def serve(self, body):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path.endswith("/"):
            path += "index.html"
        rel = os.path.normpath(path.lstrip("/"))
        if rel.startswith("..") or os.path.isabs(rel):
            return self.send_error(404)
        full = os.path.join(self.root, rel)
        if not os.path.isfile(full):
            return self.send_error(404)
        ext = os.path.splitext(full)[1]
        send, encoding = full, None
        accepted = [e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")]
        for suffix, name in ((".br", "br"), (".gz", "gzip")):
            if name in accepted and os.path.isfile(full + suffix):
                send, encoding = full + suffix, name
                break
        size = os.path.getsize(send)
        # Asking again costs a round trip, not the file, when it has not changed.
        stat = os.stat(send)
        etag = f'"{stat.st_size:x}-{stat.st_mtime_ns:x}"'
        if self.headers.get("If-None-Match") == etag:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.end_headers()
            self.note(rel, 0)
            return
        self.send_response(200)
        self.send_header("ETag", etag)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        # The page, its service worker and manifest name this build's files: always asked again.
        if HASHED.search(rel):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if body:
            with open(send, "rb") as f:
                self.wfile.write(f.read())
        self.note(rel, size if body else 0)

    def note(self, rel, size):
        if self.log:
            line = json.dumps({"t": time.time(), "path": rel, "bytes": size})
            with self.log_lock, open(self.log, "a") as f:
                f.write(line + "\n")

    def log_message(self, fmt, *args):
        if not self.quiet:
            sys.stderr.write("serve: " + fmt % args + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--dir", default=os.path.join(os.path.dirname(__file__), "../../build/web"))
    ap.add_argument("--quiet", action="store_true")
    ap.add_argument("--log", help="append one JSON line per response to this file")
    args = ap.parse_args()
    Handler.root = os.path.abspath(args.dir)
    Handler.quiet = args.quiet
    Handler.log = args.log
    server = http.server.ThreadingHTTPServer((args.host, args.port), Handler)
    host = args.host if args.host not in ("0.0.0.0", "") else "this machine's address"
    print(f"TuoLuo is served at http://{host}:{server.server_address[1]}/ (Ctrl+C stops)",
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
