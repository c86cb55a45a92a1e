#!/usr/bin/python3
"""Writes what the browser build packs into curbside.data, smaller to download:

    tools/web/pack.py CONTENT FONTS_DIR OUT

OUT/content is CONTENT with
  - every .json file without the whitespace between its tokens (the values
    stay byte for byte),
  - every .wav sound as Ogg Vorbis (.ogg beside where the .wav was; the game
    takes PATH.ogg when PATH.wav is not there), whatever the sound's name,
  - every .png picture reduced to 256 colours where that keeps it close
    (pngquant's quality floor), else as it was,
  - and nothing else (the .md notes stay behind);
OUT/fonts holds DejaVuSans.ttf and DejaVuSans-Bold.ttf from FONTS_DIR with
only the characters the game can show: printable ASCII and every other
character written in the content or the game's source.

Conversions are kept in OUT/.cache by the hash of what they were made from,
so a build after a small change converts only what changed. A file of OUT
is rewritten only when its bytes change.
"""
import concurrent.futures
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import threading

# Bumped when a conversion's settings change, so cached results are remade.
RECIPE = "1"
OGG_QUALITY = "2"           # oggenc -q: about 48 kbit/s for our mono 22 kHz sounds
PNG_QUALITY = "70-98"       # pngquant --quality MIN-MAX
FACES = ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf")
# Shown by the game's code or likely in a later text: the ellipsis, dashes,
# quotes, bullet, degree, multiplication sign, the replacement character.
EXTRA_CHARACTERS = "\u2026\u2013\u2014\u2018\u2019\u201c\u201d\u2022\u00b0\u00d7\ufffd"


def minify_json(text):
    """The JSON text without whitespace outside its strings."""
    out = []
    in_string = False
    escaped = False
    for ch in text:
        if in_string:
            out.append(ch)
            if escaped:
                escaped = False
            elif ch == "\\":
                escaped = True
            elif ch == '"':
                in_string = False
        elif ch == '"':
            in_string = True
            out.append(ch)
        elif ch not in " \t\r\n":
            out.append(ch)
    return "".join(out)


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.replace(path + ".part", path)


class Cache:
    def __init__(self, folder):
        self.folder = folder
        os.makedirs(folder, exist_ok=True)

    def get(self, kind, source, make):
        """make(source bytes) -> bytes, remembered by the source's hash."""
        key = hashlib.sha256(f"{RECIPE}:{kind}:".encode() + source).hexdigest()
        path = os.path.join(self.folder, key)
        if os.path.exists(path):
            with open(path, "rb") as f:
                return f.read()
        data = make(source)
        part = f"{path}.{threading.get_ident()}.part"  # two files may have the same bytes
        with open(part, "wb") as f:
            f.write(data)
        os.replace(part, path)
        return data


def run_tool(args, source, suffix_in, suffix_out):
    """Runs a converter on source bytes through two temporary files."""
    with tempfile.TemporaryDirectory(prefix="curbside-pack-") as tmp:
        src = os.path.join(tmp, "in" + suffix_in)
        dst = os.path.join(tmp, "out" + suffix_out)
        with open(src, "wb") as f:
            f.write(source)
        done = subprocess.run([*args(src, dst)], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if done.returncode != 0 or not os.path.exists(dst):
            return None, done.stderr.decode(errors="replace").strip()
        with open(dst, "rb") as f:
            return f.read(), ""


def to_ogg(source):
    data, error = run_tool(lambda src, dst: ["oggenc", "-Q", "-q", OGG_QUALITY, "-o", dst, src], source, ".wav", ".ogg")
    if data is None:
        raise RuntimeError(f"oggenc failed: {error}")
    return data


def smaller_png(source):
    # pngquant exits with 99 when it cannot stay above the quality floor:
    # the picture is then kept as it was.
    data, _ = run_tool(lambda src, dst: ["pngquant", f"--quality={PNG_QUALITY}", "--speed", "1", "--strip",
                                         "--force", "--output", dst, src], source, ".png", ".png")
    return data if data is not None and len(data) < len(source) else source


def characters_used(folders):
    """Every non-ASCII character in the text files under the folders."""
    found = set()
    for folder in folders:
        for where, _, names in os.walk(folder):
            for name in names:
                if not name.endswith((".json", ".cpp", ".h")):
                    continue
                with open(os.path.join(where, name), encoding="utf-8", errors="ignore") as f:
                    found.update(ch for ch in f.read() if ord(ch) > 0x7E)
    return found


def subset_font(source, unicodes):
    import io
    import logging
    from fontTools import subset  # python3-fonttools (tools/install-deps.sh web)
    from fontTools.ttLib import TTFont
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # not each table it leaves out
    font = TTFont(io.BytesIO(source))
    options = subset.Options()
    options.hinting = False          # the game draws distance fields from the outlines
    options.legacy_kern = True       # the 'kern' table the game reads
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(unicodes))
    subsetter.subset(font)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: tools/web/pack.py CONTENT FONTS_DIR OUT")
    content, fonts, out = (os.path.abspath(a) for a in sys.argv[1:])
    for tool in ("oggenc", "pngquant"):
        if not shutil.which(tool):
            sys.exit(f"web: {tool} is missing: run tools/install-deps.sh web")
    cache = Cache(os.path.join(out, ".cache"))
    wanted = set()

    def pack(rel):
        src = os.path.join(content, rel)
        with open(src, "rb") as f:
            data = f.read()
        if rel.endswith(".json"):
            packed = cache.get("json", data, lambda d: minify_json(d.decode("utf-8")).encode("utf-8"))
        elif rel.endswith(".wav"):
            packed = cache.get("ogg", data, to_ogg)
            rel = rel[:-4] + ".ogg"
        elif rel.endswith(".png"):
            packed = cache.get("png", data, smaller_png)
        else:
            packed = data
        return rel, packed

    files = []
    for where, _, names in os.walk(content):
        for name in sorted(names):
            if not name.endswith(".md"):
                files.append(os.path.relpath(os.path.join(where, name), content))
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        for rel, packed in pool.map(pack, sorted(files)):
            path = os.path.join(out, "content", rel)
            wanted.add(path)
            write_if_changed(path, packed)

    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    unicodes = {ord(ch) for ch in map(chr, range(0x20, 0x7F))}
    unicodes |= {ord(ch) for ch in EXTRA_CHARACTERS}
    unicodes |= {ord(ch) for ch in characters_used([content, os.path.join(root, "src")])}
    for face in FACES:
        with open(os.path.join(fonts, face), "rb") as f:
            data = f.read()
        key = ",".join(map(str, sorted(unicodes))).encode()
        path = os.path.join(out, "fonts", face)
        wanted.add(path)
        write_if_changed(path, cache.get("font:" + hashlib.sha256(key).hexdigest(), data,
                                         lambda d: subset_font(d, unicodes)))

    # What an earlier run wrote and this one did not (a removed file).
    for folder in ("content", "fonts"):
        for where, _, names in os.walk(os.path.join(out, folder)):
            for name in names:
                path = os.path.join(where, name)
                if path not in wanted:
                    os.remove(path)


if __name__ == "__main__":
    main()
