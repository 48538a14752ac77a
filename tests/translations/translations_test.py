#!/usr/bin/env python3
"""Every text the window shows in English has its translation.

For each lupdate project the build made (one per target with translations), a scratch copy of
its .ts files is brought up to date with the sources by Qt's lupdate first, so a new tr() text
that nobody translated fails here, not only an entry the file already marks unfinished. The
source files in translations/ are never written.

    translations_test.py LUPDATE BUILD_DIR SOURCE_DIR
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def read_project(path):
    """The lists of a generated lupdate project (.lupdate/<target>_project.cmake)."""
    text = open(path, encoding="utf-8").read()
    values = dict(re.findall(r'set\((\w+) "([^"]*)"\)', text))
    split = lambda key: [v for v in values.get(key, "").split(";") if v]
    return split("lupdate_sources"), split("lupdate_include_paths"), split("lupdate_translations")


def problems_in(ts_path):
    out = []
    for context in ET.parse(ts_path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else None
            if kind in ("vanished", "obsolete"):
                continue  # no longer in the sources: never shown
            text = translation.text if translation is not None else None
            if kind == "unfinished" or not text:
                out.append(f"{name}: untranslated {source!r}")
                continue
            # A lost %1 would drop a port name or a count from the English line.
            if sorted(re.findall(r"%\d", source)) != sorted(re.findall(r"%\d", text)):
                out.append(f"{name}: placeholders differ in {source!r} -> {text!r}")
    return out


def main():
    lupdate, build, source_dir = sys.argv[1:4]
    projects = glob.glob(os.path.join(build, "**", ".lupdate", "*_project.cmake"), recursive=True)
    covered = set()
    problems = []
    with tempfile.TemporaryDirectory(prefix="tarnwick-ts.") as scratch:
        for project in sorted(projects):
            sources, includes, translations = read_project(project)
            for ts in translations:
                covered.add(os.path.realpath(ts))
                copy = os.path.join(scratch, os.path.basename(ts))
                shutil.copyfile(ts, copy)
                args = [lupdate, "-silent", "-source-language", "zh_CN", "-target-language", "en",
                        "-locations", "none"]
                args += [f"-I{i}" for i in includes] + sources + ["-ts", copy]
                subprocess.run(args, check=True)
                found = problems_in(copy)
                problems += [f"{os.path.basename(ts)}: {p}" for p in found]
                print(f"{os.path.basename(ts)}: checked against {len(sources)} source files")
        for ts in sorted(glob.glob(os.path.join(source_dir, "translations", "*.ts"))):
            if os.path.realpath(ts) not in covered:
                problems += [f"{os.path.basename(ts)}: {p}" for p in problems_in(ts)]
                print(f"{os.path.basename(ts)}: no build target runs lupdate on it; checked as is")
    if not covered:
        problems.append("no lupdate project in the build folder")
    for p in problems:
        print("FAIL:", p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
