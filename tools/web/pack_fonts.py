#!/usr/bin/python3
"""The page's fonts: each family the art pack's manifest names as a stand-in, found through fontconfig
as the desktop finds it, cut down to the characters the game's texts use.

usage: pack_fonts.py MANIFEST OUT_DIR TEXT_FILE_OR_DIR...

Writes OUT_DIR/<family without spaces>.otf or .ttf (the engine's web font look-up reads that name) and
OUT_DIR/sans-serif.* for fonts without a stand-in. A whole CJK face is 16 MB; the game's own texts need
a few hundred of its characters. Kept besides them: printable ASCII and Latin-1, general punctuation,
CJK symbols, kana and the full-width forms, so numbers, names and punctuation typed or sent at run time
still draw. Runs on Debian's python3 (fontTools), not a virtual environment's.
"""
import io
import json
import os
import subprocess
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

KEPT_RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x3000, 0x30FF), (0xFF00, 0xFFEF)]
TEXT_SUFFIXES = (".json", ".xml", ".cpp", ".h")


def families(manifest_path):
    with open(manifest_path, encoding="utf-8") as manifest:
        fonts = json.load(manifest).get("fonts", [])
    names = ["sans-serif"]
    for font in fonts:
        names.append(font["standIn"])
        names.extend(font.get("standInByLanguage", {}).values())
    return sorted(set(names))


def text_files(paths):
    for path in paths:
        if os.path.isfile(path):
            yield path
            continue
        for folder, _, names in sorted(os.walk(path)):
            for name in sorted(names):
                if name.endswith(TEXT_SUFFIXES):
                    yield os.path.join(folder, name)


def characters(paths):
    wanted = {chr(code) for low, high in KEPT_RANGES for code in range(low, high + 1)}
    for path in text_files(paths):
        with open(path, encoding="utf-8", errors="ignore") as text:
            wanted.update(text.read())
    return {c for c in wanted if c.isprintable()}


def installed_face(family):
    """The file and face fontconfig gives for a family; fontconfig's fallback for a family that is not
    installed would draw other glyphs than the desktop's, so that stops the build."""
    found = subprocess.run(["fc-match", "-f", "%{file}\n%{index}\n%{family}", family], check=True,
                           capture_output=True, text=True).stdout.split("\n")
    if family != "sans-serif" and family not in found[2].split(","):
        raise SystemExit("pack_fonts: %s is not installed (fontconfig offers %s); see scripts/packages.txt" %
                         (family, found[2]))
    return found[0], int(found[1] or 0)


def cut(family, text, out_dir):
    path, index = installed_face(family)
    options = subset.Options()
    options.font_number = index
    options.notdef_outline = True
    options.drop_tables.append("FFTM")
    font = TTFont(path, fontNumber=index, lazy=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(text)))
    subsetter.subset(font)
    extension = ".otf" if "CFF " in font else ".ttf"
    out = os.path.join(out_dir, family.replace(" ", "") + extension)
    packed = io.BytesIO()
    font.save(packed)
    with open(out, "wb") as face:
        face.write(packed.getvalue())
    print("%s: %s face %d, %d characters, %.0f of %.0f kB" %
          (os.path.basename(out), path, index, len(text), len(packed.getvalue()) / 1e3, os.path.getsize(path) / 1e3))


def main():
    if len(sys.argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    manifest, out_dir, sources = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(out_dir, exist_ok=True)
    for stale in os.listdir(out_dir):
        os.remove(os.path.join(out_dir, stale))
    text = characters(sources)
    for family in families(manifest):
        cut(family, text, out_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main())
