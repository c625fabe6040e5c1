#!/usr/bin/env python3
"""Archives written by the engine against the standard zip tools.

usage: zipArchives.py --korval KORVAL --work FOLDER

Makes fixtures with Python's zipfile (stored and deflated entries, an archive
comment, a folder record, entries with data descriptors) and with the zip tool
(encrypted entries), runs zipArchives.cs, which writes a new archive and
rebuilds each fixture with one entry added, one replaced and one deleted, and
then checks every result: `unzip -t` passes, zipfile's testzip() finds
nothing, every entry holds exactly the expected bytes, no ".new" or ".old"
file is left, and the engine read the fixtures' entries right.
"""
import argparse
import io
import os
import random
import shutil
import subprocess
import sys
import zipfile

PASSWORD = "plumvest"
DATE = (2022, 3, 4, 5, 6, 8)


class Unseekable(io.RawIOBase):
    """A file that can't seek, so zipfile writes data descriptors."""

    def __init__(self, target):
        self.target = target

    def writable(self):
        return True

    def write(self, data):
        return self.target.write(data)

    def seekable(self):
        return False

    def tell(self):
        raise OSError("not seekable")


def fixture_entries(stem):
    return {
        "keep.txt": ("kept by %s\n" % stem).encode(),
        "replace.txt": b"to be replaced\n",
        "delete.txt": b"to be deleted\n",
        "other/data.bin": bytes(range(256)) * 40,
    }


def write_fixture(path, entries, method, comment=b"", folder=False, descriptors=False):
    def fill(archive):
        if folder:
            archive.writestr(zipfile.ZipInfo("other/", DATE), b"")
        for name, data in entries.items():
            info = zipfile.ZipInfo(name, DATE)
            info.compress_type = method
            archive.writestr(info, data)
        archive.comment = comment

    if descriptors:
        with open(path, "wb") as raw:
            with zipfile.ZipFile(Unseekable(raw), "w") as archive:
                fill(archive)
    else:
        with zipfile.ZipFile(path, "w") as archive:
            fill(archive)


def write_encrypted(work, path, entries):
    staging = os.path.join(work, "staging")
    os.makedirs(staging)
    for name, data in entries.items():
        target = os.path.join(staging, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(data)
    subprocess.run(["zip", "-q", "-X", "-r", "-P", PASSWORD, os.path.abspath(path)] + sorted(entries),
                   cwd=staging, check=True)
    shutil.rmtree(staging)


def descriptor_flags(path):
    with zipfile.ZipFile(path) as archive:
        return [info.flag_bits & 0x08 for info in archive.infolist()]


def check_archive(path, expected, failures):
    name = os.path.basename(path)
    result = subprocess.run(["unzip", "-t", "-P", PASSWORD, path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if result.returncode != 0:
        failures.append("%s: unzip -t failed:\n%s" % (name, result.stdout.decode(errors="replace")))
    with zipfile.ZipFile(path) as archive:
        archive.setpassword(PASSWORD.encode())
        bad = archive.testzip()
        if bad is not None:
            failures.append("%s: testzip found %s damaged" % (name, bad))
        names = sorted(info.filename for info in archive.infolist())
        if names != sorted(expected):
            failures.append("%s: entries %s, expected %s" % (name, names, sorted(expected)))
        for entry, data in expected.items():
            if entry in names and archive.read(entry) != data:
                failures.append("%s: %s holds other bytes" % (name, entry))
        for info in archive.infolist():
            if info.flag_bits & 0x08 and not info.flag_bits & 0x01:
                failures.append("%s: %s promises a data descriptor" % (name, info.filename))
    for suffix in (".new", ".old"):
        if os.path.exists(path + suffix):
            failures.append("%s: %s left behind" % (name, suffix))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--korval", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()

    work = os.path.abspath(args.work)
    if os.path.exists(work):
        shutil.rmtree(work)
    os.makedirs(os.path.join(work, ".xdg"))
    here = os.path.dirname(os.path.abspath(__file__))
    shutil.copy(os.path.join(here, "zipArchives.cs"), work)

    generator = random.Random(15)
    binary = bytes(generator.getrandbits(8) for _ in range(1024 * 1024))
    added = b"added by the engine\n"
    replacement = b"the replacement\n" * 50
    for name, data in (("binary.bin", binary), ("added.txt", added), ("replacement.txt", replacement)):
        with open(os.path.join(work, name), "wb") as f:
            f.write(data)

    fixtures = {}
    stored = os.path.join(work, "stored.zip")
    write_fixture(stored, fixture_entries("stored"), zipfile.ZIP_STORED, comment=b"an archive comment")
    deflated = os.path.join(work, "deflated.zip")
    write_fixture(deflated, fixture_entries("deflated"), zipfile.ZIP_DEFLATED, folder=True)
    described = os.path.join(work, "described.zip")
    write_fixture(described, fixture_entries("described"), zipfile.ZIP_DEFLATED, descriptors=True)
    encrypted = os.path.join(work, "encrypted.zip")
    write_encrypted(work, encrypted, fixture_entries("encrypted"))
    for path in (stored, deflated, described, encrypted):
        fixtures[path] = fixture_entries(os.path.splitext(os.path.basename(path))[0])
    if not all(descriptor_flags(described)):
        print("the fixture described.zip has no data descriptors")
        return 1

    env = dict(os.environ)
    env.update({"KORVAL_HEADLESS": "1", "XDG_DATA_HOME": os.path.join(work, ".xdg"), "TMPDIR": work})
    command = [args.korval, "zipArchives.cs"] + [os.path.basename(path) for path in fixtures]
    result = subprocess.run(command, cwd=work, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    output = result.stdout.decode(errors="replace")

    failures = []
    if result.returncode != 0:
        failures.append("korval exited with %d" % result.returncode)
    wanted_lines = ["made.zip: 1", "made.zip binary: 1"]
    for path, entries in fixtures.items():
        stem = os.path.basename(path)
        wanted_lines += ["%s keep.txt: %s" % (stem, entries["keep.txt"].decode().strip()), "%s add: 1" % stem,
                         "%s replace: 1" % stem, "%s delete: 1" % stem]
    for line in wanted_lines:
        if line not in output.splitlines():
            failures.append("korval did not print %r" % line)

    text = b"".join(b"line %d of a deflated text\r\n" % i for i in range(200))
    check_archive(os.path.join(work, "made.zip"),
                  {"nested/deeper/text.txt": text, "empty.txt": b"", "data/binary.bin": binary}, failures)
    for path, entries in fixtures.items():
        expected = dict(entries)
        del expected["delete.txt"]
        expected["replace.txt"] = replacement
        expected["added.txt"] = added
        check_archive(path, expected, failures)

    if failures:
        print("\n".join(failures))
        print("--- korval output:\n" + output + result.stderr.decode(errors="replace"))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
