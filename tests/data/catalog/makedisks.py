#!/usr/bin/env python3
"""Writes the installer's fixtures: MANIFEST.BIN and the archives DISK_001.PKD, DISK_003.PKD
and DISK_004.PKD of three members, APPLE.DRW (disk 1), OTHER.DRW (disk 3) and BIG.WMF (split
over disks 3 and 4).

The packed data is an -lh5- stream made here of literal blocks (every byte an 8-bit code); each
stream is wrapped into a one-file LHA archive and tested with lhasa ("lha t") before it is used,
and the CRC-32 of each member comes from zlib.

usage: makedisks.py OUTPUT_DIRECTORY
"""
import os
import random
import struct
import subprocess
import sys
import tempfile
import zlib


class Bits:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.count = 0

    def put(self, value, bits):
        for i in range(bits - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.count += 1
            if self.count == 8:
                self.out.append(self.acc)
                self.acc = self.count = 0

    def done(self):
        while self.count:
            self.put(0, 1)
        return bytes(self.out)


def lh5_literals(data):
    """An -lh5- stream of blocks in which each of the 256 byte values has an 8-bit code."""
    bits = Bits()
    for start in range(0, len(data), 65535):
        block = data[start:start + 65535]
        bits.put(len(block), 16)
        bits.put(0, 5)     # the code-length table has one value:
        bits.put(10, 5)    # length 8 (written as 8 + 2)
        bits.put(256, 9)   # 256 literal lengths, all taken from that one value
        bits.put(0, 4)     # one position code, never used
        bits.put(0, 4)
        for b in block:
            bits.put(b, 8)
    return bits.done()


def crc16(data):
    crc = 0
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def lhasa_agrees(name, data, packed):
    header = b"-lh5-" + struct.pack("<IIIBB", len(packed), len(data), 0x1A650000, 0x20, 0)
    header += bytes([len(name)]) + name.encode() + struct.pack("<H", crc16(data))
    archive = bytes([len(header), sum(header) & 0xFF]) + header + packed + b"\0"
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "t.lzh")
        with open(path, "wb") as f:
            f.write(archive)
        result = subprocess.run(["lha", "t", path], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit("lhasa refuses the stream of %s: %s%s" % (name, result.stdout, result.stderr))


def member_record(name, packed, crc, piece, pieces, size):
    # Signature, packed size, 2 unread, CRC, piece index and count, expanded size,
    # 1993-03-05 12:00 (hour, minute, year, month, day), name length, 10 unread, name.
    head = b"RSW!" + struct.pack("<IHIBBI", len(packed), 0, crc, piece, pieces, size)
    head += struct.pack("<BBHBB", 12, 0, 1993, 3, 5) + bytes([len(name)]) + bytes(10)
    assert len(head) == 37
    return head + name.encode() + packed


def archive_header(disk):
    return ("PKD disk %03i" % disk).encode().ljust(31, b"\0")


def main():
    out = sys.argv[1]
    random.seed(1993)
    words = ["apple", "pear", "plum", "cherry", "grape", "kiwi", "fig", "lime"]
    contents = {
        "APPLE.DRW": " ".join(random.choice(words) for _ in range(600)).encode(),
        "OTHER.DRW": bytes(random.randrange(256) for _ in range(900)),
        "BIG.WMF": bytes(random.randrange(256) for _ in range(12000)),
    }
    packed = {}
    for name, data in contents.items():
        packed[name] = lh5_literals(data)
        lhasa_agrees(name, data, packed[name])
    crc = {name: zlib.crc32(data) & 0xFFFFFFFF for name, data in contents.items()}
    size = {name: len(data) for name, data in contents.items()}

    disk1 = archive_header(1) + member_record("APPLE.DRW", packed["APPLE.DRW"], crc["APPLE.DRW"], 1, 1, size["APPLE.DRW"])
    half = len(packed["BIG.WMF"]) // 2
    other = member_record("OTHER.DRW", packed["OTHER.DRW"], crc["OTHER.DRW"], 1, 1, size["OTHER.DRW"])
    disk3 = archive_header(3) + other + member_record("BIG.WMF", packed["BIG.WMF"][:half], crc["BIG.WMF"], 1, 2, size["BIG.WMF"])
    disk4 = archive_header(4) + member_record("BIG.WMF", packed["BIG.WMF"][half:], crc["BIG.WMF"], 2, 2, size["BIG.WMF"])
    offsets = {"APPLE.DRW": (1, 31), "OTHER.DRW": (3, 31), "BIG.WMF": (3, 31 + len(other))}

    pool = bytearray()
    def text(t):
        at = len(pool)
        pool.extend(t.encode() + b"\0")
        return at
    text("pkdProduct=Ornivex ClipArt")
    text("pkdLanguage=English")
    names = {name: text(name) for name in ["APPLE.DRW", "BIG.WMF", "OTHER.DRW"]}
    group = text("PICTURES")
    members = b""
    for name in ["APPLE.DRW", "BIG.WMF", "OTHER.DRW"]:
        disk, offset = offsets[name]
        members += struct.pack("<H8sI4sIH4s", names[name], bytes(8), size[name], bytes(4), offset, disk, bytes(4))
    members += struct.pack("<H26s", 0xFFFF, bytes(26))
    groups = struct.pack("<HHHH", group, 0, 0xFFFF, 0)
    sections = struct.pack("<HHH", 0, 0, 0) + struct.pack("<HHH", 0, 0xFFFF, 0)
    lists = struct.pack("<HHH", 0, 28, 0xFFFF)  # APPLE.DRW and BIG.WMF only
    table_start = 26
    group_at = table_start
    section_at = group_at + len(groups)
    list_at = section_at + len(sections)
    member_at = list_at + len(lists)
    pool_at = member_at + len(members)
    manifest = b"fest" + b"\0\0" + struct.pack("<IIIII", group_at, section_at, list_at, member_at, pool_at)
    manifest += groups + sections + lists + members + bytes(pool)

    for name, data in [("MANIFEST.BIN", manifest), ("DISK_001.PKD", disk1), ("DISK_003.PKD", disk3),
                       ("DISK_004.PKD", disk4)]:
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    for name, data in contents.items():
        with open(os.path.join(out, name + ".expected"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
