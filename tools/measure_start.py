#!/usr/bin/env python3
"""Wall time and peak memory of a headless start to the first frame."""
import resource
import statistics
import subprocess
import sys
import tempfile
import time

binary = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
times = []
with tempfile.TemporaryDirectory() as data:
    for i in range(runs + 1):
        t0 = time.perf_counter()
        subprocess.run([binary, "--headless", "--frames", "1", "--data-dir", data],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if i:  # the first run warms the disk cache
            times.append((time.perf_counter() - t0) * 1000)
peak_kb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
print("start to first frame: median %.1f ms, min %.1f ms, max %.1f ms over %d runs"
      % (statistics.median(times), min(times), max(times), runs))
print("peak resident memory: %.1f MB" % (peak_kb / 1024))
