#!/usr/bin/env python3
"""The page's CPU in headless chromium, from /proc: the idle main screen and
PLANT2 animating (the door program of bench/plant_animation.sh: people
walk through for ever), each over BENCH_SECONDS (default 30); then PLANT2 at 4x CPU
throttling (DevTools Emulation.setCPUThrottlingRate) over BENCH_THROTTLED
(default 60), where the machine's clock must keep within 1 % of the real one:
both as the kit last published its clock (10 times a second running, once a
second idle, so the real time is the page's at that reading, not the moment
of asking).
   bench/web_cpu.py [SITE_DIR]   (default build-web/site; scripts/web builds it)
Prints the renderer's share of one core and that of all the browser's
processes; exits 1 when a target is missed (renderer idle <= 1 %, PLANT2 <= 6 %
unthrottled; machine time within 1 % throttled)."""
import os
import sys
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, 'tests', 'web'))
from chromium import Browser  # noqa: E402
from page_test import is_main, page  # noqa: E402

site = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'build-web', 'site')
seconds = float(os.environ.get('BENCH_SECONDS', '30'))
throttled_seconds = float(os.environ.get('BENCH_THROTTLED', '60'))
TICK = os.sysconf('SC_CLK_TCK')


def processes(top):
    """The browser's process and all below it: {pid: is a renderer}."""
    found, todo = {}, [top]
    while todo:
        pid = todo.pop()
        try:
            with open(f'/proc/{pid}/cmdline', 'rb') as f:
                found[pid] = b'--type=renderer' in f.read()
            with open(f'/proc/{pid}/task/{pid}/children') as f:
                todo += [int(c) for c in f.read().split()]
        except OSError:
            pass
    return found


def cpu_ticks(pids):
    total = 0
    for pid in pids:
        try:
            with open(f'/proc/{pid}/stat') as f:
                fields = f.read().rsplit(')', 1)[1].split()
            total += int(fields[11]) + int(fields[12])  # utime, stime
        except OSError:
            pass
    return total


CLOCK = '[Rikoro.machineSeconds, Rikoro.machineRealMs]'


def measure(b, span):
    procs = processes(b.proc.pid)
    renderers = [p for p, r in procs.items() if r]
    r0, a0, m0, t0 = cpu_ticks(renderers), cpu_ticks(procs), b.eval(CLOCK), time.monotonic()
    time.sleep(span)
    r1, a1, m1, t1 = cpu_ticks(renderers), cpu_ticks(procs), b.eval(CLOCK), time.monotonic()
    wall = t1 - t0
    machine = (m1[0] - m0[0]) / ((m1[1] - m0[1]) / 1000)
    return (r1 - r0) / TICK / wall * 100, (a1 - a0) / TICK / wall * 100, machine


# The door program of bench/plant_animation.sh: the door opens while someone
# stands on the mat and for 3 s after, so people walk through for ever. It is
# put in the page's storage, loaded (F9) and run in PLANT2.
DOOR = ['入力 ON  飛べ   4', '出力　1　OFF', '飛べ   1', '出力  1　ON', '時間   3秒', '飛べ   1']
DOOR_FILE = b''.join(s.encode('cp932') + b'\r\n' for s in DOOR + [''] * (20 - len(DOOR)))
PLANT2 = ['WAIT 25', 'F9', 'WAIT 2', 'RET', 'WAIT 2', 'S-F9', 'WAIT 2', 'DOWN', 'WAIT 1', 'RET']
RUNNING = '自動ドア【プロ】シミュレーション実行中'
failed = False
b = Browser()
try:
    b.open(page(site))
    b.wait_screen('main screen', is_main, 90)
    time.sleep(35)  # the timing chart comes to rest 30 s after the last port write
    renderer, everything, _ = measure(b, seconds)
    print(f'idle main screen, {seconds:.0f} s: renderer {renderer:.2f} % of a core, all processes {everything:.2f} %')
    failed |= renderer > 1

    stored = b.eval(f"RikoroStore.browser().create('ｱ', new Uint8Array({list(DOOR_FILE)}))", True)
    assert stored == 'done', f'the door program could not be stored: {stored}'
    b.open(page(site, PLANT2))
    b.wait_screen('PLANT2 running the door program', lambda r: RUNNING in r[0] and 'ｱ' in ''.join(r[:2]), 90)
    time.sleep(5)
    renderer, everything, _ = measure(b, seconds)
    print(f'PLANT2 animating, {seconds:.0f} s: renderer {renderer:.2f} % of a core, all processes {everything:.2f} %')
    failed |= renderer > 6

    b.call('Emulation.setCPUThrottlingRate', rate=4)
    time.sleep(5)
    renderer, everything, rate = measure(b, throttled_seconds)
    print(f'PLANT2 at 4x CPU throttling, {throttled_seconds:.0f} s: renderer {renderer:.2f} %, '
          f'all processes {everything:.2f} %, machine time / real time {rate:.4f}')
    failed |= abs(rate - 1) > 0.01
    # The door program runs for ever: PLANT2 animated through every measure.
    still = b.screen()[0]
    if RUNNING not in still:
        print(f'PLANT2 stopped during the measures: {still.strip()}')
        failed = True
finally:
    b.close()
sys.exit(1 if failed else 0)
