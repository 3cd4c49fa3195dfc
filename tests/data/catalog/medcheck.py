#!/usr/bin/env python3
"""Reads a subject file (.MED) as the catalog writes it and prints what it holds, one line per
record, or the first fault it finds (exit status 1).

  header 1 2.0
  subject NAME second=TEXT word=N
  strings N                (live strings, sorted; the hash agrees with the index)
  file NAME dir=DIR keywords=TEXT type=N
  symbol NAME keywords=TEXT
  end

usage: medcheck.py FILE
"""
import struct
import sys


def fail(why):
    print("fault: " + why)
    sys.exit(1)


def main():
    data = open(sys.argv[1], "rb").read()
    if len(data) < 4:
        fail("short header")
    signature, major, minor = struct.unpack_from("<HBB", data, 0)
    print("header %d %d.%d" % (signature, major, minor))
    at = 4
    strings = {}
    index = []
    pool = b""
    ended = False
    while at + 3 <= len(data):
        length, tag = struct.unpack_from("<HB", data, at)
        body = data[at + 3:at + 3 + length]
        if len(body) != length:
            fail("record at %d runs past the end" % at)
        at += 3 + length
        if tag == 10:
            if length != 162:
                fail("subject header of %d bytes" % length)
            name = body[:80].split(b"\0")[0].decode("latin-1")
            second = body[80:160].split(b"\0")[0].decode("latin-1")
            print("subject %s second=%s word=%d" % (name, second, struct.unpack_from("<H", body, 160)[0]))
        elif tag == 40:
            pool = body
        elif tag == 50:
            index = [struct.unpack_from("<HI", body, i) for i in range(0, length, 6)]
        elif tag == 60:
            head, free, count = struct.unpack_from("<HHH", body, 0)
            if count != len(index):
                fail("hash counts %d entries, index has %d" % (count, len(index)))
            slots = struct.unpack_from("<256H", body, 6)
            order = []
            seen = set()
            i = head
            while i:
                if i in seen or i > len(index):
                    fail("chain breaks at %d" % i)
                seen.add(i)
                nxt, offset = index[i - 1]
                refs, kind, n = struct.unpack_from("<HBB", pool, offset)
                text = pool[offset + 4:offset + 4 + n]
                if pool[offset + 4 + n] != 0:
                    fail("string %d has no NUL" % i)
                strings[i] = text.decode("latin-1")
                order.append(strings[i])
                i = nxt
            if order != sorted(order, key=lambda t: t.upper()):
                fail("strings out of order")
            for k in range(256):
                first = next((j for j in seen if strings[j][:1].upper().encode("latin-1") == bytes([k])
                              and strings[j] == min((strings[x] for x in seen if strings[x][:1].upper().encode("latin-1") == bytes([k])), key=str.upper)), 0)
                if (slots[k] == 0) != (first == 0):
                    fail("slot %d" % k)
            print("strings %d" % len(order))
        elif tag == 20:
            d, n, _, th, kw, ds, ty = struct.unpack_from("<HHBHHHH", body, 0)
            print("file %s dir=%s keywords=%s type=%d" % (strings.get(n, ""), strings.get(d, ""), strings.get(kw, ""), ty))
        elif tag == 30:
            n, _, th, kw, ds = struct.unpack_from("<HBHHH", body, 0)
            print("symbol %s keywords=%s" % (strings.get(n, ""), strings.get(kw, "")))
        elif tag == 255:
            print("end")
            ended = True
            break
    if not ended:
        fail("no end record")
    if at != len(data):
        fail("%d bytes after the end record" % (len(data) - at))


if __name__ == "__main__":
    main()
