#!/usr/bin/env python3
"""Writes the small seed corpora of the fuzz targets into tests/fuzz/corpus/.

Run it again after changing an input layout of a target; the files are
committed, so the runs and the CTest checks do not depend on this script.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")

LLC2_SIGNATURE = b"LLC2 DVHD 3.1 05.05.2013 Quorvent"
AC1_SIGNATURE = b"DVHD 3.1 (09.05.2013) Quorvent   "


def disk_id(ac1=False, tracks=500, heads=16, spt=32, name=b"LLC2-DISK"):
    s = bytearray(512)
    s[0:24] = name.ljust(24, b" ")[:24]
    s[33:35] = bytes([0x48, 0x20]) if spt == 32 else bytes([0x96, 0x40])
    s[80:113] = AC1_SIGNATURE if ac1 else LLC2_SIGNATURE
    s[128:131] = b"RWT"
    s[131:133] = struct.pack("<H", tracks)
    s[133] = heads
    s[134] = spt
    s[135:137] = struct.pack("<H", 2)
    s[137:139] = struct.pack("<H", 9)
    return bytes(s)


def dvhd_entry(name, status=0xFF, load=0x1000, end=0x1FFF, start=0x1000, crc=0x1234,
               type_letter=b"P", blocks=8, track=2, sector=9, head=0):
    e = bytearray(32)
    e[0:16] = name.ljust(16, b" ")[:16]
    e[16] = status
    e[17:25] = struct.pack("<HHHH", load, end, start, crc)
    e[25] = type_letter[0]
    e[26:31] = bytes([blocks, track, 0, head, 0])
    e[28] = sector
    return bytes(e)


def cpm_entry(name, ext, user=0, extent=0, rc=8, blocks=(16,)):
    e = bytearray(32)
    e[0] = user
    e[1:9] = name.ljust(8, b" ")[:8]
    e[9:12] = ext.ljust(3, b" ")[:3]
    e[12] = extent & 0x1F
    e[14] = extent >> 5
    e[15] = rc
    for i, b in enumerate(blocks[:8]):
        e[16 + 2 * i:18 + 2 * i] = struct.pack("<H", b)
    return bytes(e)


def patch(region, index, offset, data):
    """One patch of the opening target: region/index word, offset / 2, length - 1."""
    assert 1 <= len(data) <= 256 and offset % 2 == 0
    return struct.pack("<HBB", (region << 13) | index, offset // 2, len(data) - 1) + data


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def opening():
    two = dvhd_entry(b"HALLO") + dvhd_entry(b"WEG", status=0x00, type_letter=b"B")
    write("opening", "patch-llc2-blank", bytes([0x00]))
    write("opening", "patch-llc2-dvhd-cpm", bytes([0x20]) + patch(0, 0, 0, two))
    cpm = cpm_entry(b"TEST", b"COM") + cpm_entry(b"ZWEI", b"TXT", rc=0x80, blocks=(17, 18))
    write("opening", "patch-ac1-488-cpm",
          bytes([0x25]) + patch(2, 0, 0, cpm) + patch(3, 0, 0, cpm) + patch(5, 0, 0, b"\x3e\x01"))
    write("opening", "patch-llc2-search", bytes([0x10]) + struct.pack("<H", 2000))
    raw = bytearray(9 * 512)
    raw[0:64] = two
    raw[7 * 512:8 * 512] = disk_id()
    write("opening", "raw-llc2-122", bytes([0x08]) + bytes(raw))
    raw_ac1 = bytearray(8 * 512)
    raw_ac1[7 * 512:8 * 512] = disk_id(ac1=True, tracks=1015, spt=63, name=b"AC1-DISK")
    write("opening", "raw-ac1-488", bytes([0x0D]) + bytes(raw_ac1))
    write("opening", "raw-6mib-garbage", bytes([0x0E]) + bytes(range(256)) * 4)


def listing_line():
    entry = dvhd_entry(b"SPIEL", load=0x0100, end=0x3FFF, start=0x0100, blocks=32)
    write("listing_line", "dvhd-line",
          b"001   SPIEL            0100 3FFF 0100  1234 (P)rogramm    20 02 09 00 00")
    write("listing_line", "cpm-line",
          b"001   TEST    .COM    1280           ab Block  16 :  10")
    write("listing_line", "cpm-marked-line",
          b"012 * ZWEI    .TXT   16384           ab Block  17 : 128")
    write("listing_line", "entry-and-group",
          entry + bytes([5, 0]) + b"TEST    COM" + struct.pack("<HH", 10, 16) + b"\x01")
    write("listing_line", "no-files", b"Im DVHD-Bereich sind keine Dateien gespeichert.")
    write("listing_line", "short", b"01 ")


def readers():
    def named(name, contents):
        return bytes([len(name)]) + name + contents

    header = struct.pack("<HHH", 0x1000, 0x100F, 0x1000) + b"LLC2FF" + b"P" + b"\xd3" * 3
    header += b"HALLO".ljust(16, b" ")
    write("readers", "headersave", named(b"HALLO.Z80", header + bytes(range(16))))
    write("readers", "headersave-bad-end",
          named(b"x.z80", struct.pack("<HHH", 0x2000, 0x1000, 0) + b"LLC2FFH" +
                b"\xd3" * 3 + b"\x00" * 16 + b"\x01"))
    write("readers", "bin-name", named(b"SPIEL_0100_3FFF_0100.BIN", b"\xc3\x00\x01"))
    write("readers", "bin-name-short", named(b"A_1_.bin", b"\x00"))
    write("readers", "pix-name", named(b"bild.pix", b"\xff" * 64))
    write("readers", "dots", named(b"../..", b""))


def lci():
    # Byte 0: size choice (bit 7: exact), byte 1: extra 512-byte steps.
    write("lci", "drive-c-16mb", bytes([0x85, 0]) + b"RWT\x20C")
    write("lci", "drive-d-16mb-63", bytes([0x85, 0]) + b"RWT\x3fD")
    write("lci", "complete-122", bytes([0x86, 0]) + b"RWT\x20K")
    write("lci", "complete-488", bytes([0x87, 0]) + b"RWT\x3fK")
    write("lci", "dvhd-2mb", bytes([0x81, 0]) + disk_id())
    write("lci", "dvhd-4mb-ac1", bytes([0x82, 0]) + disk_id(ac1=True, spt=63))
    write("lci", "tiny-tail", bytes([0, 0]) + b"\x00" * 11 + b"RWT\x20E")


def cpm():
    files = (cpm_entry(b"TEST", b"COM", rc=10, blocks=(16,)) +
             cpm_entry(b"GROSS", b"DAT", rc=0x80, blocks=tuple(range(17, 25))) +
             cpm_entry(b"GROSS", b"DAT", extent=1, rc=0x80, blocks=tuple(range(25, 33))) +
             cpm_entry(b"GROSS", b"DAT", extent=2, rc=5, blocks=(33,)) +
             cpm_entry(b"WEG", b"TXT", user=0xE5, rc=3, blocks=(34,)) +
             cpm_entry(b"MARK", b"MSG", user=1, rc=1, blocks=(35,)))
    write("cpm", "drive-c", bytes([0x08, 0]) + struct.pack("<H", 1000) + files)
    write("cpm", "drive-d-63", bytes([0x0D, 0]) + struct.pack("<H", 40000) + files)
    write("cpm", "drive-e-bad-blocks", bytes([0x0A, 0]) + struct.pack("<H", 65535) +
          cpm_entry(b"KAPUTT", b"COM", rc=0x80, blocks=(3, 0xFFFF, 16)) +
          cpm_entry(b"LUECKE", b"COM", extent=3, rc=0x80, blocks=(40,)))
    write("cpm", "drive-c-full-end", bytes([0x00, 127]) + struct.pack("<H", 300) +
          b"".join(cpm_entry(b"F%d" % i, b"COM", rc=1, blocks=(16 + i,)) for i in range(16)))
    write("cpm", "drive-c-zeros", bytes([0x00, 0, 1, 0]))


def viewer():
    def view(flags, address, type_letter, name11, data, tab=8):
        return bytes([flags, tab]) + struct.pack("<H", address) + type_letter + name11 + data
    program = bytes.fromhex("21270130fe7eb7c85f0e02e5cd0500e12318f2dd2a0020dd36fbff"
                            "fdcb107eedb0ed5608d3fe10dae9ddcb0106ed00dd00fd")
    write("viewer", "com-program", view(160, 0x0100, b"P", b"PIP     COM", program))
    write("viewer", "cpm-text", view(161, 0, b"T", b"LIESMICHTXT",
                                     b"Zeile 1\r\n\tLD\tA,B\r\nGr\xfc\xdfe\x00\x81\n" +
                                     b"x" * 100 + b"\r\n\x1a\x1a\x1a"))
    header = (struct.pack("<HHH", 0x8000, 0x8009, 0x8000) + b"LLC2FFP" + b"\xd3" * 3 +
              b"SPIEL".ljust(16, b" "))
    write("viewer", "headersave-cut", view(8, 0xFFFE, b"B", b"SPIEL   Z80",
                                           header + b"\xdd\xcb\x05"))


def basic():
    def program(lines, load=0x60F7):
        out = b""
        for number, text in lines:
            nxt = load + len(out) + 4 + len(text) + 1
            out += struct.pack("<HH", nxt, number) + text + b"\0"
        return out + b"\0\0"
    lines = [(10, b'\x9e"\x88 IM TEXT"'), (20, b"\x81 I\xb41\xa610:\x9e I:\x82"),
             (30, b"\x8a X\xb4Y\xa9\x8810")]
    write("basic", "scch-llc2", bytes([0, 0]) + struct.pack("<H", 0x60F7) + program(lines))
    write("basic", "basic6-prefix", bytes([5, 1]) + struct.pack("<H", 0x60F7) +
          program([(100, b"\x98\xff\x9d(65);\xff\x81(X)\xff"), (110, b"\xff\xab\xe4")]))
    broken = bytearray(program(lines))
    broken[0:2] = struct.pack("<H", 0x9000)
    write("basic", "broken-chain", bytes([1, 2]) + struct.pack("<H", 0x60F7) + bytes(broken))
    write("basic", "high-load", bytes([3, 0]) + struct.pack("<H", 0xFFD0) + program(lines[:1], 0xFFD0))


def picture():
    def png(width, height, rows, colour_type=0):
        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
        raw = b"".join(b"\0" + row for row in rows)
        return (b"\x89PNG\r\n\x1a\n" +
                chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
    grid = [bytes(255 if x % 8 == 0 or y % 8 == 0 else 0 for x in range(64)) for y in range(32)]
    write("picture", "png-grey-64x32", bytes([0x80]) + png(64, 32, grid))
    rgb = [bytes([x * 4, y * 8, 128]) * 1 for y in range(32) for x in range(64)]
    write("picture", "png-rgb-64x32", bytes([0x02]) + png(64, 32, [b"".join(rgb[y * 64:(y + 1) * 64])
                                                                  for y in range(32)], 2))
    width, height = 16, 8
    pixels = b"".join(bytes([x * 16, y * 32, 255 - x * 16]) for y in range(height)
                      for x in range(width))
    bmp = (b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54) +
           struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 0, 0, 0, 0) +
           pixels)
    write("picture", "bmp-16x8", bytes([0x01]) + bmp)
    write("picture", "gif-1x1", bytes([0x81]) + bytes.fromhex(
        "4749463839610100010080000" "0ffffff0000002c000000000100010000020244"
        "01003b"))


def cpm_pattern():
    write("cpm_pattern", "star-com", b"PIP     COM*.COM")
    write("cpm_pattern", "question", b"AB      COMa?.*")
    write("cpm_pattern", "after-star", b"X       Y  *c*")
    write("cpm_pattern", "high-bytes", b"\xc4PFEL   TXT\xc4pfel.t?t")


if __name__ == "__main__":
    opening()
    listing_line()
    readers()
    lci()
    cpm()
    viewer()
    basic()
    picture()
    cpm_pattern()
