#!/usr/bin/env python3
"""Writes the small engine test fixtures (atlas, bitmap font, particles).

Run from this folder; the outputs are committed next to it."""
import base64, gzip, struct, zlib


def png(width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


# 64x32 sheet: red square (0,0,16,16); green trimmed frame (16,0,10,12);
# blue frame stored rotated: footprint (32,0,20,8) for an 8x20 sprite.
def sheet_pixel(x, y):
    if x < 16 and y < 16:
        return (255, 0, 0, 255)
    if 16 <= x < 26 and y < 12:
        return (0, 255, 0, 255)
    if 32 <= x < 52 and y < 8:
        return (0, 0, 255, 255)
    return (0, 0, 0, 0)


open("sheet.png", "wb").write(png(64, 32, sheet_pixel))
open("sheet_plain.png", "wb").write(png(64, 32, sheet_pixel))


def plist(body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<plist version="1.0">\n' + body + '</plist>\n')


def d(**kv):
    out = "<dict>\n"
    for k, v in kv.items():
        out += "<key>%s</key>\n" % k
        if isinstance(v, bool):
            out += "<true/>\n" if v else "<false/>\n"
        elif isinstance(v, int):
            out += "<integer>%d</integer>\n" % v
        elif isinstance(v, float):
            out += "<real>%g</real>\n" % v
        elif isinstance(v, list):
            out += "<array>" + "".join("<string>%s</string>" % s for s in v) + "</array>\n"
        elif v.startswith("<dict>"):
            out += v
        else:
            out += "<string>%s</string>\n" % v
    return out + "</dict>\n"


def frames(entries):
    out = "<dict>\n"
    for name, body in entries:
        out += "<key>%s</key>\n%s" % (name, body)
    return out + "</dict>\n"


f2 = frames([
    ("plain.png", d(frame="{{0,0},{16,16}}", offset="{0,0}", rotated=False, sourceSize="{16,16}")),
    ("trimmed.png", d(frame="{{16,0},{10,12}}", offset="{2,-1}", rotated=False, sourceSize="{16,16}")),
    ("rotated.png", d(frame="{{32,0},{8,20}}", offset="{0,0}", rotated=True, sourceSize="{8,20}")),
    ("broken.png", "<string>not a frame</string>\n"),
])
open("sheet.plist", "w").write(plist(d(frames=f2, metadata=d(format=2, textureFileName="sheet.png"))))

f0 = frames([
    ("f0_trimmed.png", d(x=16.0, y=0.0, width=10.0, height=12.0, offsetX=2.0, offsetY=-1.0,
                         originalWidth=16, originalHeight=16)),
])
open("sheet_f0.plist", "w").write(plist(d(frames=f0, metadata=d(format=0, textureFileName="sheet.png"))))

f3 = frames([
    ("f3_rotated.png", d(spriteSize="{8,20}", spriteOffset="{0,0}", spriteSourceSize="{8,20}",
                         textureRect="{{32,0},{20,8}}", textureRotated=True, aliases=["f3_alias"])),
])
open("sheet_f3.plist", "w").write(plist(d(frames=f3, metadata=d(format=3, textureFileName="sheet.png"))))

# No metadata (so format 0): the texture is the plist's own name with .png.
f1 = frames([("plain_only.png", d(x=0.0, y=0.0, width=16.0, height=16.0, offsetX=0.0, offsetY=0.0,
                                  originalWidth=16, originalHeight=16))])
open("sheet_plain.plist", "w").write(plist(d(frames=f1)))

open("digits.fnt", "w").write(
    'info face="Digits" size=20 bold=0 italic=0 charset="" unicode=1\n'
    'common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1 packed=0\n'
    'page id=0 file="sheet.png"\n'
    'chars count=3\n'
    'char id=48 x=0 y=0 width=10 height=14 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\n'
    'char id=49 x=16 y=0 width=6 height=14 xoffset=0 yoffset=2 xadvance=8 page=0 chnl=15\n'
    'char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n'
    'kernings count=1\n'
    'kerning first=48 second=49 amount=-3\n')

burst = d(maxParticles=10, duration=0.5, emitterType=0, angle=90.0, angleVariance=10.0,
          speed=100.0, speedVariance=0.0, gravityx=0.0, gravityy=-50.0,
          particleLifespan=0.25, particleLifespanVariance=0.0, startParticleSize=8.0,
          finishParticleSize=2.0, startColorRed=1.0, startColorGreen=1.0, startColorBlue=1.0,
          startColorAlpha=1.0, finishColorAlpha=0.0, textureFileName="sheet.png")
open("burst.plist", "w").write(plist(burst))

tiny = png(2, 2, lambda x, y: (255, 255, 255, 255))
swirl = d(maxParticles=5, duration=-1.0, emitterType=1, angle=0.0, maxRadius=40.0, minRadius=0.0,
          rotatePerSecond=90.0, particleLifespan=1.0, startParticleSize=4.0, finishParticleSize=-1.0,
          startColorAlpha=1.0, textureFileName="not_shipped.png",
          textureImageData=base64.b64encode(gzip.compress(tiny, mtime=0)).decode())
open("swirl.plist", "w").write(plist(swirl))
