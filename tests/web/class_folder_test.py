#!/usr/bin/env python3
"""The class folder on WebDAV servers (Apache's mod_dav, lighttpd's
mod_webdav), each started here on 127.0.0.1: the page's saves never
replace and its log records are never lost when pages race; the teacher's
page runs rikoro-report and rikoro-check over the folder.
   tests/web/class_folder_test.py SITE_DIR BUILD_DIR"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium import Browser  # noqa: E402
import dav_servers  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def wait_value(b, expression, what, seconds=120):
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        v = b.eval(expression)
        if v:
            return v
        time.sleep(0.25)
    status = b.eval("(document.getElementById('status') || {}).textContent")
    raise AssertionError(f'no {what} after {seconds} s; status "{status}"')


# Two pages at one moment: each saves R0..R9 (its own bytes) and appends
# 20 records to one log, through the class folder's own client.
RACE = """(async () => {
  const d = RikoroClassFolder.server('/class/'), mine = %r, at = %d;
  while (Date.now() < at) await new Promise(r => setTimeout(r, 1));
  const saves = [];
  try {
    for (let i = 0; i < 10; ++i) saves.push(await d.create('R' + i, new TextEncoder().encode(mine.repeat(3000))));
    for (let i = 0; i < 20; ++i) await d.append('RACE0101.LOG', new TextEncoder().encode(mine + i + '\\r\\n'));
    window.raced = saves;
  } catch (e) { window.raced = ['failed: ' + e.message]; }
})(); 0"""


def racing_pages_on(server_class, site, build):
    with server_class(site) as s:
        pages = [Browser(), Browser()]
        try:
            for b in pages:
                b.open(s.origin + '/teacher.html')
                wait_value(b, "typeof RikoroClassFolder === 'object'", 'class folder script', 60)
            at = int(time.time() * 1000) + 1000
            for b, mine in zip(pages, 'AB'):
                b.eval(RACE % (mine, at))
            got = [wait_value(b, 'window.raced', 'the racing saves') for b in pages]
            for i in range(10):
                pair = (got[0][i], got[1][i])
                assert sorted(pair) == ['done', 'taken'], f'{s.name}: R{i} answered {pair} (one save must win, one hear "taken")'
                with open(os.path.join(s.folder, f'R{i}'), 'rb') as f:
                    there = f.read()
                assert there == ('A' if pair[0] == 'done' else 'B').encode() * 3000, f'{s.name}: R{i} is not the winner\'s whole file'
            with open(os.path.join(s.folder, 'RACE0101.LOG'), 'rb') as f:
                records = f.read().split(b'\r\n')
            assert records[-1] == b'', records[-1]
            assert sorted(records[:-1]) == sorted(f'{m}{i}'.encode() for m in 'AB' for i in range(20)), \
                f'{s.name}: the log holds {records}'
            for m in 'AB':  # each page's records in its own order
                assert [r for r in records if r.startswith(m.encode())] == [f'{m}{i}'.encode() for i in range(20)]
        finally:
            for b in pages:
                b.close()


def kit_folder(build, into):
    """A data folder the desktop kit wrote: the label KLMN, the light cycle ｱｷ saved, its log."""
    with open(os.path.join(into, 'RIKORO.LBL'), 'w') as f:
        f.write('KLMN\r\n')
    env = dict(os.environ, RIKORO_VIDEO='headless', RIKORO_KEYS=os.path.join(ROOT, 'tests', 'class_check', '01.keys'),
               RIKORO_CLOCK='2026-04-01 09:00:00')
    subprocess.run([os.path.join(build, 'app', 'rikoro')], cwd=into, env=env, check=True, timeout=300,
                   stdout=subprocess.DEVNULL)
    os.remove(os.path.join(into, 'RIKORO.LBL'))


def teacher_page_on(server_class, site, build):
    with server_class(site) as s:
        kit_folder(build, s.folder)
        for n in os.listdir(s.folder):
            os.chmod(os.path.join(s.folder, n), 0o666)
        b = Browser()
        try:
            b.open(s.origin + '/teacher.html?class=/class/')
            wait_value(b, "/done|できました/.test(document.getElementById('status').textContent) && "
                          "document.getElementById('grid').srcdoc", 'grid on the teacher\'s page', 180)
            grid = b.eval("document.getElementById('grid').srcdoc")
            report = b.eval("document.getElementById('report').srcdoc")
            assert 'ｱｷ' in grid and 'PLANT1' in grid, grid[:400]
            assert 'KLMN' in report, report[:400]
            links = b.eval("Array.from(document.querySelectorAll('#downloads a')).map(a => a.download).join(' ')")
            assert links.split() == ['report.html', 'report.csv', 'report-commands.csv', 'grid.html', 'grid.csv'], links
        finally:
            b.close()


def main():
    site, build = sys.argv[1], os.path.abspath(sys.argv[2])
    failed = 0
    tests = [(f'{t.__name__}({c.name})', t, c) for t in (racing_pages_on,) for c in dav_servers.SERVERS]
    tests.append(('teacher_page_on(apache)', teacher_page_on, dav_servers.Apache))
    for name, test, server_class in tests:
        start = time.monotonic()
        try:
            test(server_class, site, build)
            print(f'class folder: {name} passed ({time.monotonic() - start:.0f} s)')
        except Exception as e:  # noqa: BLE001 - every failure is reported, then the next test runs
            failed += 1
            print(f'class folder: {name} FAILED: {e}')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
