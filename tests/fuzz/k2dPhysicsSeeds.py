#!/usr/bin/env python3
# Writes the seed corpus of the k2dPhysicsStream target: "2DPM" blocks of
# versions 2 to 5, field by field as each version lays them out, with
# shapes from one vertex to the largest polygon a record keeps, and blocks a
# reader must refuse (too many vertices, a count beyond the bytes, a cut
# vertex list, modes outside their tables).
#
#   tests/fuzz/k2dPhysicsSeeds.py tests/fuzz/corpus/k2dPhysicsStream
import math
import struct
import sys
from pathlib import Path


class Block:
    def __init__(self, version):
        self.data = bytearray(b"2DPM" + struct.pack("<I", version))

    def u32(self, *values):
        self.data += struct.pack(f"<{len(values)}I", *values)

    def f32(self, *values):
        self.data += struct.pack(f"<{len(values)}f", *values)

    def flag(self, *values):
        self.data += bytes(1 if v else 0 for v in values)

    def name(self, text):
        raw = text.encode()
        self.data += bytes([len(raw)]) + raw

    def polygon(self, vertices):
        for x, y in vertices:
            self.f32(x, y)


BOX = [(-1, -1), (1, -1), (1, 1), (-1, 1)]


def ring(count):
    return [(math.cos((2 * k + 3) * math.pi / count), math.sin((2 * k + 3) * math.pi / count)) for k in range(count)]


def version5(vertices, name, targets=False, immovable=False, detection=2, response=3, count=None):
    b = Block(5)
    b.u32(len(vertices) if count is None else count)
    b.f32(1, 1)                     # polygon scale
    b.f32(1)                        # circle scale
    b.f32(0, 9.8)                   # constant force
    b.f32(1)                        # force scale
    b.flag(True, False)             # gravitic, physics suppress
    b.f32(12.5, -4)                 # position
    b.f32(10, 20)                   # size
    b.f32(30, 15)                   # rotation, auto rotation
    b.flag(targets); b.f32(40, 8); b.flag(True, True, False); b.f32(0.1)
    b.flag(targets); b.f32(270); b.flag(True, False, True); b.f32(2)
    b.flag(immovable, True)         # immovable, auto mass/inertia
    b.f32(2, 16.6, 0.01)            # mass, inertial moment, density
    b.f32(0.3, 0.75)                # friction, restitution
    b.f32(20, -5, 45)               # linear and angular velocity
    b.f32(0, 0, 500, 720)           # min linear, min angular, max linear, max angular
    b.u32(3, response, detection)   # max iterations, response, detection
    b.flag(True)                    # circle superscribed
    b.polygon(vertices)
    b.name(name)
    return b.data


def version4(vertices, name):
    b = Block(4)
    b.u32(len(vertices))
    b.f32(0.5, 1)                   # polygon scale
    b.f32(0, 0.0001)                # circle scale and its bound
    b.f32(3, 0)                     # constant force
    b.f32(2)                        # force scale
    b.flag(False, False)            # gravitic, physics suppress
    b.f32(-7, 3)                    # position
    b.f32(8, 8)                     # size
    b.f32(-30, 0)                   # rotation, auto rotation
    b.flag(True); b.f32(0, 0); b.flag(False, True, True); b.f32(-0.5)
    b.flag(False); b.f32(0); b.flag(False, False, False); b.f32(0)
    b.flag(False)                   # auto mass/inertia
    b.f32(5, 20, 0.02)              # mass, inertial moment, density
    b.f32(0.1, 0.5)                 # friction, restitution
    b.f32(0.5)                      # unused
    b.f32(100, 100, -90)            # linear and angular velocity
    b.f32(1, 1, 10000, 10000)       # velocity limits
    b.u32(5, 1, 0)                  # max iterations, response RIGID, detection FULL
    b.flag(False)                   # circle superscribed
    b.polygon(vertices)
    b.name(name)
    return b.data


def version3(vertices, name):
    b = Block(3)
    b.u32(len(vertices))
    b.f32(1, 1)                     # polygon scale
    b.f32(0, 0)                     # constant force
    b.f32(1)                        # force scale
    b.flag(False, False)            # gravitic, physics suppress
    b.f32(0, 0)                     # position
    b.f32(10, 10)                   # size
    b.f32(90, 0)                    # rotation, auto rotation
    b.flag(True)                    # auto mass/inertia
    b.f32(1, 16.6)                  # mass, inertial moment
    b.f32(0.01)                     # density
    b.f32(0.3, 1)                   # friction, restitution
    b.f32(0.5)                      # unused
    b.f32(0, 10, math.pi)           # linear velocity, angular velocity in radians per second
    b.f32(0, 0, 10000, 10000)       # velocity limits
    b.u32(2)                        # response BOUNCE
    b.polygon(vertices)
    b.name(name)
    return b.data


def version2(vertices, name):
    b = Block(2)
    b.u32(len(vertices))
    b.f32(1, 1)                     # polygon scale
    b.f32(0, 0)                     # constant force
    b.f32(1)                        # force scale
    b.flag(False, True)             # gravitic, physics suppress
    b.f32(5, 5)                     # position
    b.f32(4, 2)                     # size
    b.f32(0, 0)                     # rotation, auto rotation
    b.f32(0)                        # density: massless
    b.f32(0.3, 1)                   # friction, restitution
    b.f32(0.5)                      # unused
    b.f32(-3, 0, 0)                 # linear and angular velocity
    b.f32(0, 0, 10000, 10000)       # velocity limits
    b.polygon(vertices)
    b.name(name)
    return b.data


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    seeds = {
        "version5Box.bin": version5(BOX, "crate"),
        "version5Targets.bin": version5(ring(6), "hexagon", targets=True, response=1),
        "version5Largest.bin": version5(ring(64), "", immovable=True, detection=0),
        "version5Point.bin": version5([(0, 0)], "point", detection=1, response=4),
        "version4.bin": version4(ring(3), "triangle"),
        "version3.bin": version3(BOX, "spinner"),
        "version2.bin": version2([(-1, 0), (1, 0)], "segment"),
        "refusedCount65.bin": version5(ring(65), "many"),
        "refusedHugeCount.bin": version5(BOX, "huge", count=0xFFFFFFFF),
        "refusedCutVertices.bin": version5(BOX, "cut")[:-14],
        "refusedModes.bin": version5(BOX, "modes", detection=99, response=99),
    }
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
