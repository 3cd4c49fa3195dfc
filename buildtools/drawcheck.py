#!/usr/bin/env python3
"""Checks drawing files (.IK4) on their own, without the program's code.

A drawing file is a RIFF form of type "ONX ": first the version chunk "itpd" (4 bytes: the
format version, whose high byte is at most 2, and the word 0x8000), then the property chunk
"prop", then one LIST per document part. Every chunk lies inside its parent, chunks of odd
size are followed by a pad byte, and the data of the block-coded chunks is a sequence of
blocks: a 32-bit header (the method in bits 28 to 31, the stored length in bits 0 to 27) and
the stored bytes. Methods: 0 LZW with 12-bit codes, 1 stored, 2 run-length (escape 0xFE,
count, byte), 3 LZW with 11-bit codes. A block decodes to at most 8192 bytes.

Usage: drawcheck.py FILE... ; prints one line per fault and exits 1 when there was one.
"""

import struct
import sys

BLOCK_SIZE = 8192
STACK_SIZE = 128

# Chunks whose data the format codes in blocks: the drawing's properties and the bodies of
# the parts the format itself reads, by the list type they lie in.
BLOCK_CODED = {
    (None, b"prop"),
    (b"dids", b"drst"),
    (b"ditn", b"thnl"),
    (b"dips", b"psht"),
    (b"dipl", b"palt"),
    (b"dimt", b"mmtb"),
}


class Fault(Exception):
    pass


def lzw_decode(data, width):
    """The LZW of the format: codes most significant bit first, a fresh table per block,
    the first code a byte, each later code a byte, a known string, or the string being
    defined; the end code 2**width - 1 ends the block."""
    end = (1 << width) - 1
    highest = end - 1
    prefix = {}
    appended = {}
    bits = 0
    count = 0
    pos = 0

    def code():
        nonlocal bits, count, pos
        while count < width:
            if pos >= len(data):
                raise Fault("LZW data ends before the end code")
            bits = (bits << 8) | data[pos]
            pos += 1
            count += 8
        count -= width
        value = (bits >> count) & end
        bits &= (1 << count) - 1
        return value

    def string_of(c):
        stack = []
        while c > 255:
            stack.append(appended[c])
            c = prefix[c]
        stack.append(c)
        if len(stack) > STACK_SIZE:
            raise Fault("an LZW string longer than the decoding stack")
        return bytes(reversed(stack))

    first = code()
    if first > 255:
        raise Fault("the first LZW code is no byte")
    out = bytearray([first])
    old = first
    char = first
    next_code = 256
    while True:
        c = code()
        if c == end:
            break
        if c > next_code or (c > 255 and c not in prefix and c != next_code):
            raise Fault("an LZW code beyond the table")
        if c == next_code:
            s = string_of(old) + bytes([char])
            if len(s) > STACK_SIZE:
                raise Fault("an LZW string longer than the decoding stack")
        else:
            s = string_of(c)
        char = s[0]
        out += s
        if len(out) > BLOCK_SIZE:
            raise Fault("a block decodes to more than %d bytes" % BLOCK_SIZE)
        if next_code <= highest:
            prefix[next_code] = old
            appended[next_code] = char
            next_code += 1
        old = c
    return bytes(out)


def run_length_decode(data):
    out = bytearray()
    i = 0
    while i < len(data):
        if data[i] == 0xFE:
            if i + 3 > len(data):
                raise Fault("a run-length escape is cut short")
            out += bytes([data[i + 2]]) * data[i + 1]
            i += 3
        else:
            out.append(data[i])
            i += 1
        if len(out) > BLOCK_SIZE:
            raise Fault("a block decodes to more than %d bytes" % BLOCK_SIZE)
    return bytes(out)


def decode_blocks(data):
    """The decoded bytes of a block-coded chunk's data."""
    out = bytearray()
    pos = 0
    while pos < len(data):
        if pos + 4 > len(data):
            raise Fault("a block header is cut short")
        (header,) = struct.unpack_from("<I", data, pos)
        method, length = header >> 28, header & 0x0FFFFFFF
        pos += 4
        if pos + length > len(data):
            raise Fault("a block runs past its chunk")
        stored = data[pos:pos + length]
        pos += length
        if method == 1:
            block = stored
        elif method == 2:
            block = run_length_decode(stored)
        elif method in (0, 3):
            block = lzw_decode(stored, 12 if method == 0 else 11)
        else:
            raise Fault("a block of method %d" % method)
        if len(block) > BLOCK_SIZE:
            raise Fault("a block decodes to more than %d bytes" % BLOCK_SIZE)
        out += block
    return bytes(out)


def chunks(data, start, end, where):
    """(id, list type or None, data start, data end) of each chunk in data[start:end]."""
    pos = start
    while pos < end:
        if pos + 8 > end:
            raise Fault("%s: a chunk header runs past its parent" % where)
        cid = data[pos:pos + 4]
        (size,) = struct.unpack_from("<I", data, pos + 4)
        body = pos + 8
        if body + size > end:
            raise Fault("%s: chunk %r runs past its parent" % (where, cid))
        list_type = None
        if cid in (b"LIST", b"RIFF"):
            if size < 4:
                raise Fault("%s: %r without its type" % (where, cid))
            list_type = data[body:body + 4]
        yield cid, list_type, body, body + size
        pos = body + size
        if size & 1:
            if pos + 1 > end:
                raise Fault("%s: chunk %r lacks its pad byte" % (where, cid))
            pos += 1


def check_list(data, list_type, start, end, where):
    for cid, inner_type, body, body_end in chunks(data, start, end, where):
        if inner_type is not None:
            check_list(data, inner_type, body + 4, body_end, "%s/%s" % (where, inner_type.decode("latin-1")))
        elif (list_type, cid) in BLOCK_CODED:
            decode_blocks(data[body:body_end])


def check_file(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 12 or data[0:4] != b"RIFF" or data[8:12] != b"ONX ":
        raise Fault("not a RIFF form of type ONX")
    (form_size,) = struct.unpack_from("<I", data, 4)
    if form_size & 1 or 8 + form_size > len(data):
        raise Fault("the form's size %d does not fit the file of %d bytes" % (form_size, len(data)))
    top = list(chunks(data, 12, 8 + form_size, "form"))
    if not top or top[0][0] != b"itpd":
        raise Fault("the first chunk is not itpd")
    _, _, body, body_end = top[0]
    if body_end - body != 4:
        raise Fault("itpd is %d bytes, not 4" % (body_end - body))
    version, word = struct.unpack_from("<HH", data, body)
    if version >> 8 > 2 or word != 0x8000:
        raise Fault("itpd holds version %#06x and word %#06x" % (version, word))
    if len(top) < 2 or top[1][0] != b"prop":
        raise Fault("the second chunk is not prop")
    decode_blocks(data[top[1][2]:top[1][3]])
    for cid, list_type, body, body_end in top[2:]:
        if cid != b"LIST":
            raise Fault("a top-level chunk %r that is no part list" % cid)
        check_list(data, list_type, body + 4, body_end, list_type.decode("latin-1"))


def main(paths):
    faults = 0
    for path in paths:
        try:
            check_file(path)
        except Fault as fault:
            print("%s: %s" % (path, fault))
            faults += 1
        except (OSError, struct.error) as error:
            print("%s: %s" % (path, error))
            faults += 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
