#!/usr/bin/env python3
"""Writes unitTests/zip/zipUnitTestBaseline.zip, the baseline archive of the
zip self-tests: "test.txt", "console.log" and "folder/OpenAL32.dll", deflated
texts of a few KB with fixed dates, the last one the largest."""
import os
import zipfile

ENTRIES = [
    ("test.txt", 40),
    ("console.log", 60),
    ("folder/OpenAL32.dll", 90),
]


def text(name, lines):
    return "".join(f"{name} line {i}: the quick brown fox jumps over the lazy dog.\r\n" for i in range(lines))


def main():
    os.makedirs("unitTests/zip", exist_ok=True)
    with zipfile.ZipFile("unitTests/zip/zipUnitTestBaseline.zip", "w") as archive:
        for name, lines in ENTRIES:
            info = zipfile.ZipInfo(name, date_time=(2008, 6, 1, 12, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, text(name, lines))


if __name__ == "__main__":
    main()
