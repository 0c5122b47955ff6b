#!/usr/bin/env python3
"""Camera paths and scripts for timing the viewer next to osgviewer on a generated tile set.

make_tour.py TILES_PER_SIDE OUT_DIR [TILE_METRES]

Writes into OUT_DIR, all in the data set's coordinates (the generator centres the set on its
origin; the viewer scripts set the scene origin to the metadata origin so that scene
coordinates are the same):
  fixed.path   one control point: the whole set in view, seen from the south-west above
  flight.path  a low flight round the set (tiles page in and out on the way), 30 s, looping
  tour.script  16 viewpoints over the set; at each: paging finishes, the mouse sweeps the view
  tour.path    the same 16 viewpoints for osgviewer, each held 5 s (it has no wait for paging)
and the same paths as fixed-scene.path and flight-scene.path for the viewer's `fly`, whose
scene coordinates are the data set's plus the metadata origin (the set is placed by it).
"""
ORIGIN = (500000.0, 3000000.0, 0.0)
import math
import sys


def quat_from_axes(right, up, back):
    # Rotation whose columns are the camera's axes in the world, as a quaternion (x, y, z, w).
    m = [[right[0], up[0], back[0]], [right[1], up[1], back[1]], [right[2], up[2], back[2]]]
    t = m[0][0] + m[1][1] + m[2][2]
    if t > 0:
        s = math.sqrt(t + 1.0) * 2
        return ((m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, 0.25 * s)
    if m[0][0] > m[1][1] and m[0][0] > m[2][2]:
        s = math.sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]) * 2
        return (0.25 * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s)
    if m[1][1] > m[2][2]:
        s = math.sqrt(1.0 + m[1][1] - m[0][0] - m[2][2]) * 2
        return ((m[0][1] + m[1][0]) / s, 0.25 * s, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s)
    s = math.sqrt(1.0 + m[2][2] - m[0][0] - m[1][1]) * 2
    return ((m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25 * s, (m[1][0] - m[0][1]) / s)


def norm(v):
    n = math.sqrt(sum(c * c for c in v))
    return [c / n for c in v]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def control_point(t, eye, target, offset=(0, 0, 0)):
    eye = [eye[i] + offset[i] for i in range(3)]
    target = [target[i] + offset[i] for i in range(3)]
    forward = norm([target[i] - eye[i] for i in range(3)])
    right = norm(cross(forward, [0, 0, 1]))
    up = cross(right, forward)
    q = quat_from_axes(right, up, [-c for c in forward])
    return "%.4f %.6f %.6f %.6f %.9f %.9f %.9f %.9f\n" % ((t,) + tuple(eye) + q)


def main():
    n = int(sys.argv[1])
    out = sys.argv[2]
    tile = float(sys.argv[3]) if len(sys.argv) > 3 else 100.0
    half = n * tile / 2
    # The viewer's fitBox: the bounding sphere seen from (-0.45, -0.75, 0.6) at 2.2 radii.
    radius = math.sqrt(2) * half
    d = norm([-0.45, -0.75, 0.6])
    for suffix, offset in (("", (0, 0, 0)), ("-scene", ORIGIN)):
        with open(out + "/fixed%s.path" % suffix, "w") as f:
            f.write(control_point(0.0, [c * radius * 2.2 for c in d], [0, 0, 20], offset))
        with open(out + "/flight%s.path" % suffix, "w") as f:
            steps = 60
            for k in range(steps + 1):
                a = 2 * math.pi * k / steps
                # An ellipse over 80 % of the set, 120 m up, looking ahead and down.
                eye = [0.8 * half * math.cos(a), 0.8 * half * math.sin(a), 120.0]
                ahead = [0.8 * half * math.cos(a + 0.3), 0.8 * half * math.sin(a + 0.3), 0.0]
                f.write(control_point(30.0 * k / steps, eye, ahead, offset))
    viewpoints = [((i - 1.5) / 2.0 * half, (j - 1.5) / 2.0 * half) for i in range(4) for j in range(4)]
    with open(out + "/tour.script", "w") as f:
        f.write("# 16 viewpoints over a %d x %d tile set, each paged in and swept by the mouse\n" % (n, n))
        f.write("dataset \"${LX3D_TOUR_DATA}\"\n")
        f.write("memory\n")
        for x, y in viewpoints:
            f.write("camera %.1f %.1f %.1f %.1f %.1f %.1f\n" % (
                ORIGIN[0] + x - 150, ORIGIN[1] + y - 250, 300.0, ORIGIN[0] + x, ORIGIN[1] + y, 0.0))
            f.write("wait-paging\nsweep 240\nmemory\n")
        f.write("quit\n")
    hold = 5.0
    with open(out + "/tour.path", "w") as f:
        for k, (x, y) in enumerate(viewpoints):
            for t in (k * hold, (k + 1) * hold - 0.01):
                f.write(control_point(t, [x - 150, y - 250, 300.0], [x, y, 0.0]))


main()
