#!/usr/bin/env python3
"""The page's idle cost in headless chromium: the main screen left alone.
   bench/web_idle.py [SITE_DIR]   (default build-web/site; scripts/web builds it)
Lets the title pass, then reads the renderer's own counters (the DevTools
Performance metrics) over BENCH_SECONDS (default 30): the main thread's
busy time (TaskDuration) and script time as a share of the wall time, and
the JS heap. Exits 1 when the busy share is over 5 %."""
import os
import sys
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, 'tests', 'web'))
from chromium import Browser  # noqa: E402
from page_test import is_main, page  # noqa: E402

site = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'build-web', 'site')
seconds = float(os.environ.get('BENCH_SECONDS', '30'))

b = Browser()
try:
    b.open(page(site))
    b.wait_screen('main screen', is_main, 90)
    time.sleep(3)
    m0, t0 = b.metrics(), time.monotonic()
    time.sleep(seconds)
    m1, t1 = b.metrics(), time.monotonic()
finally:
    b.close()
wall = t1 - t0
busy = (m1['TaskDuration'] - m0['TaskDuration']) / wall * 100
script = (m1['ScriptDuration'] - m0['ScriptDuration']) / wall * 100
print(f'idle main screen, {wall:.0f} s: main thread busy {busy:.2f} %, in script {script:.2f} %, '
      f'JS heap {m1["JSHeapUsedSize"] / 1e6:.1f} MB')
sys.exit(0 if busy < 5 else 1)
