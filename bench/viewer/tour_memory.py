#!/usr/bin/env python3
"""The viewer's memory over a scripted session: 16 viewpoints over a generated set, each paged
in and then swept by the mouse (bench/viewer/make_tour.py), as a whole process.

tour_memory.py BUILD TILES_PER_SIDE

Run it under an X server (xvfb-run -a -s "-screen 0 1280x1024x24" ...). The set is
${LX3D_SCALE_DATA:-/tmp/lx3d-scale-data}/tiles-N, written when it is not there yet.
Prints the process's peak resident memory (the operating system's accounting of the finished
process), what it held right after AddLayer and after each viewpoint, and the sweeps' moves
(each move timed with the events and frames it lets run, as the user waits for them).
"""
import os
import re
import sys
import tempfile

from scale_runs import fail, load, make_tour, run, tile_set

MEMORY = re.compile(r"memory: VmRSS:\s*(\d+) kB")
SWEEP = re.compile(r"sweep: (\d+) moves: median ([\d.]+) ms, p99 ([\d.]+) ms, max ([\d.]+) ms")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build, n = os.path.abspath(sys.argv[1]), int(sys.argv[2])
    viewer = os.path.join(build, "bin", "qvz3d-viewer")
    if not os.path.isfile(viewer):
        fail("no %s: build the default preset first" % viewer)
    data = tile_set(build, n)
    print("%d x %d tiles, 16 viewpoints with a 240-move sweep each, on %d processor(s); load %s" % (
        n, n, len(os.sched_getaffinity(0)), load()))
    with tempfile.TemporaryDirectory(prefix="benchrows-tour-") as work:
        make_tour(n, work)
        done = run([viewer, "--no-plugin", "--script", os.path.join(work, "tour.script")],
                   {"LX3D_TOUR_DATA": data}, 3600)
    if done.status != 0:
        fail("the viewer ended with status %d:\n%s" % (done.status, (done.out + done.err)[-2000:]))
    held = [int(k) for k in MEMORY.findall(done.out)]
    sweeps = SWEEP.findall(done.out)
    if len(held) != 17 or len(sweeps) != 16:
        fail("the tour printed %d memory and %d sweep lines, not 17 and 16:\n%s" % (len(held), len(sweeps), done.out[-2000:]))
    mib = lambda kib: "%.0f" % (kib / 1024.0)
    print("peak %s MiB (%.2f GB); after AddLayer %s MiB; after each viewpoint: %s MiB" % (
        mib(done.peak_kib), done.peak_kib * 1024 / 1e9, mib(held[0]), " ".join(mib(k) for k in held[1:])))
    p99 = sorted(float(s[2]) for s in sweeps)
    print("sweep moves, p99 at each viewpoint: median %.2f ms, largest %.2f ms; longest move %.2f ms" % (
        p99[len(p99) // 2], p99[-1], max(float(s[3]) for s in sweeps)))
    print("load %s" % load())


sys.stdout.reconfigure(line_buffering=True)
main()
