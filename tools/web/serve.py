#!/usr/bin/env python3
"""Serves the browser build (build-web/) as a web server should:

    tools/web/serve.py [--dir build-web] [--bind 127.0.0.1] [--port 8000]

Each file goes out Brotli- or gzip-compressed when the browser accepts it
and the build wrote FILE.br or FILE.gz beside it (tools/web/site.py does),
with its own type, a validator (ETag) so that an unchanged file costs one
small answer, and "no-cache" so the browser asks each time (the service
worker keeps the offline copy). Only files inside the folder are served;
the precompressed copies themselves are not asked for by name. Prints
"serving http://HOST:PORT/curbside.html" once it listens (port 0 picks a
free one). Standard library only.
"""
import argparse
import email.utils
import http.server
import os
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The content codings an Accept-Encoding header allows (q > 0)."""
    codings = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        params = params.strip()
        if params.startswith("q="):
            try:
                q = float(params[2:])
            except ValueError:
                q = 0.0
        if name and q > 0:
            codings.add(name.strip().lower())
    return codings


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    server_version = "curbside-serve"

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def file_for(self):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith("/"):
            path += "curbside.html"
        full = os.path.realpath(os.path.join(self.root, path.lstrip("/")))
        inside = full.startswith(self.root + os.sep)
        if not inside or full.endswith((".br", ".gz")) or not os.path.isfile(full):
            return None
        return full

    def answer(self, body):
        full = self.file_for()
        if not full:
            self.send_error(404)
            return
        send, coding = full, None
        codings = accepted(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            if name in codings and os.path.isfile(full + suffix):
                send, coding = full + suffix, name
                break
        stat = os.stat(send)
        etag = f'"{stat.st_size:x}-{stat.st_mtime_ns:x}{"-" + coding if coding else ""}"'
        headers = {
            "Content-Type": TYPES.get(os.path.splitext(full)[1], "application/octet-stream"),
            "Cache-Control": "no-cache",
            "ETag": etag,
            "Last-Modified": email.utils.formatdate(stat.st_mtime, usegmt=True),
            "Vary": "Accept-Encoding",
            "X-Content-Type-Options": "nosniff",
        }
        if coding:
            headers["Content-Encoding"] = coding
        if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            for k in ("ETag", "Cache-Control", "Vary"):
                self.send_header(k, headers[k])
            self.end_headers()
            return
        self.send_response(200)
        headers["Content-Length"] = str(stat.st_size)
        for k, v in headers.items():
            self.send_header(k, v)
        self.end_headers()
        if body:
            with open(send, "rb") as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)

    def log_message(self, format, *args):
        if os.environ.get("CURBSIDE_SERVE_LOG"):
            super().log_message(format, *args)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Serves the browser build with compression.")
    parser.add_argument("--dir", default=os.path.join(here, "..", "..", "build-web"))
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8000)
    args = parser.parse_args()
    Handler.root = os.path.realpath(args.dir)
    if not os.path.isfile(os.path.join(Handler.root, "curbside.html")):
        sys.exit(f"web: {Handler.root}/curbside.html is not built; run tools/web/build.sh first")
    server = http.server.ThreadingHTTPServer((args.bind, args.port), Handler)
    host, port = server.server_address[:2]
    print(f"serving http://{host}:{port}/curbside.html", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
