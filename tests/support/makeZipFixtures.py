#!/usr/bin/env python3
"""Writes the zip archives the zip and resource tests read into one folder.

usage: makeZipFixtures.py OUTDIR
       makeZipFixtures.py --encrypted ARCHIVE WRONG_PASSWORD FILE...
           (one archive of FILEs from this folder that WRONG_PASSWORD fails)

Every archive is made from fixed contents and dates, so each run gives the
same bytes. Encrypted entries come from the zip tool (python's zipfile only
reads them), with the password "plumvest".
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib

DATE = (2021, 6, 15, 12, 30, 20)


def text(seed, size):
    """Readable, varied text that deflates but not to nothing."""
    words = ["tile", "sprite", "layer", "scene", "mount", "%d" % seed, "script", "frame", "quad", "zip"]
    out = []
    state = seed * 2654435761 % 4294967296
    total = 0
    while total < size:
        state = (state * 1103515245 + 12345) % 2147483648
        word = words[state % len(words)] + str(state % 977)
        out.append(word)
        total += len(word) + 1
    return (" ".join(out))[:size].encode()


def add(archive, name, data, method):
    info = zipfile.ZipInfo(name, DATE)
    info.compress_type = method
    info.external_attr = 0o644 << 16
    archive.writestr(info, data)


def expect(path, name, data):
    """The plain contents of an entry, beside the archives, for the tests to compare with."""
    stem = os.path.splitext(os.path.basename(path))[0]
    target = os.path.join(os.path.dirname(path), "expected", stem, name)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    open(target, "wb").write(data)


def write_archive(path, entries, comment=b""):
    with zipfile.ZipFile(path, "w") as archive:
        for name, data, method in entries:
            add(archive, name, data, method)
            if not name.endswith("/") and not name.startswith("/") and ".." not in name:
                expect(path, name, data)
        archive.comment = comment


# Field offsets in the local header and in the central directory record.
LOCAL = {"flags": 6, "method": 8, "crc": 14, "csize": 18, "usize": 22}
CENTRAL = {"flags": 8, "method": 10, "crc": 16, "csize": 20, "usize": 24}
FORMATS = {"flags": "<H", "method": "<H", "crc": "<I", "csize": "<I", "usize": "<I"}


def patch_entry(path, name, **fields):
    """Rewrites fields of an entry in its local and central records."""
    data = bytearray(open(path, "rb").read())
    encoded = name.encode()
    for signature, offsets, name_len_at, name_at in ((b"PK\x03\x04", LOCAL, 26, 30), (b"PK\x01\x02", CENTRAL, 28, 46)):
        at = data.find(signature)
        while at >= 0:
            length = struct.unpack_from("<H", data, at + name_len_at)[0]
            if data[at + name_at:at + name_at + length] == encoded:
                for field, value in fields.items():
                    struct.pack_into(FORMATS[field], data, at + offsets[field], value)
            at = data.find(signature, at + 4)
    open(path, "wb").write(data)


def pkware_keys(password):
    """The three keys of traditional PKWARE encryption after the password, and their update step."""
    keys = [0x12345678, 0x23456789, 0x34567890]

    def crc_byte(crc, byte):
        return zlib.crc32(bytes([byte]), crc ^ 0xFFFFFFFF) ^ 0xFFFFFFFF

    def update(byte):
        keys[0] = crc_byte(keys[0], byte)
        keys[1] = ((keys[1] + (keys[0] & 0xFF)) * 134775813 + 1) & 0xFFFFFFFF
        keys[2] = crc_byte(keys[2], keys[1] >> 24)

    for byte in password.encode():
        update(byte)
    return keys, update


def header_passes_check(path, password):
    """Whether some encrypted entry's 12-byte header decrypts, under password, to its check byte."""
    data = open(path, "rb").read()
    with zipfile.ZipFile(path) as archive:
        infos = archive.infolist()
    for info in infos:
        if not info.flag_bits & 1:
            continue
        at = info.header_offset
        name_length, extra_length = struct.unpack_from("<HH", data, at + 26)
        header = data[at + 30 + name_length + extra_length:][:12]
        keys, update = pkware_keys(password)
        last = 0
        for byte in header:
            temp = (keys[2] | 2) & 0xFFFF
            last = byte ^ (((temp * (temp ^ 1)) >> 8) & 0xFF)
            update(last)
        if info.flag_bits & 8:
            hour, minute, second = info.date_time[3:6]
            check = ((hour << 11) | (minute << 5) | (second // 2)) >> 8
        else:
            check = info.CRC >> 24
        if last == check:
            return True
    return False


def zip_encrypted(target, folder, entries, wrong_password):
    """Zips entries ([zip options], file name in folder) into target with the zip tool and the
    password "plumvest". The tool's encryption headers are random, so a wrong password passes the
    one-byte check now and then: the archive is made again until wrong_password fails on every entry."""
    for attempt in range(64):
        if os.path.exists(target):
            os.remove(target)
        for extra, name in entries:
            subprocess.run(["zip", "-q", "-X", "-P", "plumvest"] + extra + [target, name], cwd=folder, check=True)
        if not header_passes_check(target, wrong_password):
            return
    sys.exit("no archive of 64 fails the wrong password's check")


def zip_encrypt(password, plain, check_byte):
    """Traditional PKWARE encryption: a 12-byte header ending in the check byte, then the data."""
    keys, update = pkware_keys(password)
    out = bytearray()
    for byte in bytes(range(7, 18)) + bytes([check_byte]) + plain:
        temp = (keys[2] | 2) & 0xFFFF
        out.append(byte ^ (((temp * (temp ^ 1)) >> 8) & 0xFF))
        update(byte)
    return bytes(out)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    stored, deflated = zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED

    write_archive(os.path.join(out, "stored.zip"), [
        ("hello.txt", b"Hello, archive!\n", stored),
        ("empty.txt", b"", stored),
        ("sub/deep/data.bin", bytes(range(256)) * 3, stored)])

    write_archive(os.path.join(out, "deflated.zip"), [
        ("music.txt", text(1, 20000), deflated),
        ("textures.txt", text(2, 30000), deflated),
        ("small.txt", b"tiny", deflated),
        ("plain.txt", text(3, 9000), stored)])

    # A comment that holds an end-record signature whose comment length
    # doesn't reach the end of the file.
    fake = b"PK\x05\x06" + b"\x00" * 16 + b"\x07\x00" + b"decoy"
    write_archive(os.path.join(out, "comment.zip"), [("a.txt", b"commented", stored)], comment=fake + b"tail")

    write_archive(os.path.join(out, "folder.zip"), [
        ("textures/", b"", stored),
        ("textures/a.png", b"not really a png", stored),
        ("Textures.txt", b"capital", stored)])

    methods = os.path.join(out, "methods.zip")
    write_archive(methods, [("shrunk.bin", b"method twelve", stored), ("aes.bin", b"method ninety-nine", stored),
                            ("fine.txt", b"fine", stored)])
    patch_entry(methods, "shrunk.bin", method=12)
    patch_entry(methods, "aes.bin", method=99, flags=1)

    disks = os.path.join(out, "multidisk.zip")
    write_archive(disks, [("a.txt", b"disk one", stored)])
    data = bytearray(open(disks, "rb").read())
    end = data.rfind(b"PK\x05\x06")
    struct.pack_into("<H", data, end + 4, 1)
    open(disks, "wb").write(data)

    flipped = os.path.join(out, "flipped.zip")
    write_archive(flipped, [("data.txt", b"0123456789abcdef" * 4, stored)])
    data = bytearray(open(flipped, "rb").read())
    at = data.find(b"0123456789abcdef")
    data[at + 5] ^= 0x20
    open(flipped, "wb").write(data)

    write_archive(os.path.join(out, "evil.zip"), [
        ("../evil.cs", b"echo(\"escaped\");", stored),
        ("/rooted.cs", b"echo(\"rooted\");", stored),
        ("good.cs", b"echo(\"good\");", stored)])

    # An encrypted stored entry whose header is checked against its CRC (no
    # data descriptor), made here since the zip tool always writes one.
    plain = text(6, 5000)
    crc = zlib.crc32(plain)
    checked = os.path.join(out, "crcchecked.zip")
    write_archive(checked, [("checked.txt", zip_encrypt("plumvest", plain, crc >> 24), stored)])
    patch_entry(checked, "checked.txt", flags=1, crc=crc, usize=len(plain))
    expect(checked, "checked.txt", plain)

    # A deflated entry whose stored data is cut in half.
    truncated = os.path.join(out, "truncated.zip")
    write_archive(truncated, [("cut.txt", text(7, 40000), deflated)])
    with zipfile.ZipFile(truncated) as archive:
        half = archive.getinfo("cut.txt").compress_size // 2
    patch_entry(truncated, "cut.txt", csize=half)

    # Encrypted entries: one deflated, one stored, both with the built-in password.
    work = tempfile.mkdtemp()
    try:
        target = os.path.abspath(os.path.join(out, "encrypted.zip"))
        for name, data in (("secret.txt", text(4, 12000)), ("vault.txt", text(5, 7000))):
            open(os.path.join(work, name), "wb").write(data)
            expect(target, name, data)
        for name in ("secret.txt", "vault.txt"):
            os.utime(os.path.join(work, name), (1623760220, 1623760220))
        zip_encrypted(target, work, [([], "secret.txt"), (["-0"], "vault.txt")], "plumvesT")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    if sys.argv[1:2] == ["--encrypted"]:
        zip_encrypted(os.path.abspath(sys.argv[2]), os.getcwd(), [([], name) for name in sys.argv[4:]], sys.argv[3])
    else:
        main()
