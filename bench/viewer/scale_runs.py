"""What the whole-process measurements at scale share: the generated sets, and a program run
to its end with its peak memory as the operating system accounts it."""
import collections
import os
import subprocess
import sys
import tempfile
import threading

Run = collections.namedtuple("Run", "status out err peak_kib")


def fail(message):
    sys.exit("%s: %s" % (os.path.basename(sys.argv[0]), message))


def tile_set(build, n):
    """The data folder of an n×n set in ${LX3D_SCALE_DATA:-/tmp/lx3d-scale-data}/tiles-N, written
    as the scale benchmark writes it when it is not there yet."""
    root = os.path.join(os.environ.get("LX3D_SCALE_DATA") or "/tmp/lx3d-scale-data", "tiles-%d" % n)
    if not os.path.exists(os.path.join(root, "complete")):
        subprocess.run([os.path.join(build, "bin", "lx3d-sample"), "--tiles", str(n), root], check=True)
        with open(os.path.join(root, "complete"), "w") as f:
            f.write("written by %s\n" % os.path.basename(sys.argv[0]))
    return os.path.join(root, "oblique", "Data")


def make_tour(n, folder):
    """Camera paths and the tour script of an n×n set (make_tour.py) in folder."""
    here = os.path.dirname(os.path.abspath(__file__))
    subprocess.run([sys.executable, os.path.join(here, "make_tour.py"), str(n), folder], check=True)


def run(command, env, timeout):
    """Runs command to its end (killed after timeout seconds); its exit status, what it wrote,
    and its peak resident memory in KiB."""
    with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err:
        process = subprocess.Popen(command, env=dict(os.environ, **env), stdout=out, stderr=err)
        killer = threading.Timer(timeout, process.kill)
        killer.start()
        # wait4 rather than wait: the operating system's own accounting of this child's peak.
        _, status, usage = os.wait4(process.pid, 0)
        killer.cancel()
        process.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        return Run(process.returncode, out.read(), err.read(), usage.ru_maxrss)


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])
