#!/usr/bin/python3
"""Checks that every translation of the application is complete and current.

Usage: check_translations.py LUPDATE SOURCE_LIST TS_FILE...

Each .ts file is brought up to date with the application's sources in a temporary copy (the
checked-in file is not touched); then every message of the copy that is unfinished (new in the
code, or never translated) or obsolete (gone from the code) is listed, with its context, and the
check fails. The way to mend it: `cmake --build <build> --target update_translations`, then
translate what is listed (Qt Linguist, or by hand in the .ts file) and drop what is gone.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

UNDONE = {"unfinished": "not translated", "obsolete": "no longer in the code",
          "vanished": "no longer in the code"}


def problems(ts_path):
    """(context, source, what) for every message of ts_path that is not done."""
    found = []
    root = ElementTree.parse(ts_path).getroot()
    for context in root.iter("context"):
        name = context.findtext("name", default="")
        for message in context.iter("message"):
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "unfinished"
            if kind in UNDONE:
                found.append((name, message.findtext("source", default=""), UNDONE[kind]))
    return found


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    lupdate, source_list = argv[1], argv[2]
    failed = False
    with tempfile.TemporaryDirectory() as work:
        for ts_path in argv[3:]:
            copy = os.path.join(work, os.path.basename(ts_path))
            shutil.copyfile(ts_path, copy)
            run = subprocess.run([lupdate, "-locations", "none", "-silent", "@" + source_list,
                                  "-ts", copy], capture_output=True, text=True)
            if run.returncode != 0:
                print(f"{ts_path}: lupdate failed:\n{run.stdout}{run.stderr}")
                failed = True
                continue
            found = problems(copy)
            if found:
                failed = True
                print(f"{ts_path}: {len(found)} message(s) to mend:")
                for context, source, what in found:
                    print(f"  [{context}] {what}: {source!r}")
    if failed:
        print("Run the update_translations target, translate what is listed and remove what "
              "is no longer in the code.")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
