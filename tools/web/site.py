#!/usr/bin/python3
"""Finishes the browser build's folder after the page is linked:

    tools/web/site.py BUILD_DIR

beside curbside.html, .js, .wasm and .data it writes
  - curbside.webmanifest and the icons (src/app/web/, the icons drawn by
    tools/make_art.py), so the page installs to a home screen,
  - sw.js, the service worker (src/app/web/service-worker.js) with the list
    of the page's files and a version made from their bytes, so a new build
    replaces the offline copy whole,
  - FILE.br and FILE.gz of each text and binary file that shrinks, which
    tools/web/serve.py sends to browsers that take them.
Files are rewritten only when their bytes change.
"""
import gzip
import hashlib
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pack import write_if_changed  # noqa: E402

try:
    import brotli  # python3-brotli (tools/install-deps.sh web)
except ImportError:
    brotli = None

PAGE = ["curbside.html", "curbside.js", "curbside.wasm", "curbside.data"]
ICONS = ["icon-192.png", "icon-512.png", "icon-maskable-512.png"]
MANIFEST = "curbside.webmanifest"


def compress(path):
    with open(path, "rb") as f:
        data = f.read()
    stamps = os.path.join(os.path.dirname(path), ".site")
    os.makedirs(stamps, exist_ok=True)
    stamp = os.path.join(stamps, os.path.basename(path) + ".compressed-from")
    digest = hashlib.sha256(data).hexdigest()
    if os.path.exists(stamp) and open(stamp).read() == digest and os.path.exists(path + ".gz"):
        return
    write_if_changed(path + ".gz", gzip.compress(data, 9, mtime=0))
    if brotli:
        write_if_changed(path + ".br", brotli.compress(data, quality=11))
    with open(stamp, "w") as f:
        f.write(digest)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: tools/web/site.py BUILD_DIR")
    out = os.path.abspath(sys.argv[1])
    web = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "app", "web")
    for name in [MANIFEST] + ICONS:
        with open(os.path.join(web, name if name == MANIFEST else os.path.join("icons", name)), "rb") as f:
            write_if_changed(os.path.join(out, name), f.read())
    files = PAGE + [MANIFEST] + ICONS
    version = hashlib.sha256()
    for name in files:
        with open(os.path.join(out, name), "rb") as f:
            version.update(hashlib.sha256(f.read()).digest())
    with open(os.path.join(web, "service-worker.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", version.hexdigest()[:16]).replace("@FILES@", json.dumps(files))
    write_if_changed(os.path.join(out, "sw.js"), worker.encode("utf-8"))
    for name in PAGE + [MANIFEST, "sw.js"]:
        compress(os.path.join(out, name))
    if not brotli:
        print("web: python3-brotli is missing; the page is precompressed with gzip only", file=sys.stderr)


if __name__ == "__main__":
    main()
