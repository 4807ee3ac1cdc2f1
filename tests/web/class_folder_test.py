#!/usr/bin/env python3
"""The class folder on WebDAV servers (Apache's mod_dav, lighttpd's
mod_webdav), each started here on 127.0.0.1: three pupils' pages save and
run, two save one name at once, the server stops during a save and comes
back; every program and log record ends up on the server's disk and the
teacher's tools, on the desktop and on the teacher's page, see all three
sessions. Saves racing through the client never replace, log records
racing are never lost.
   tests/web/class_folder_test.py SITE_DIR BUILD_DIR"""
import csv
import io
import os
import subprocess
import sys
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium import Browser  # noqa: E402
import dav_servers  # noqa: E402
from page_test import KEEP_APPENDS, grid_names, is_main, merges, save_as, saved  # noqa: E402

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
                # The loser finds the file there ('taken') or the winner's lock on it ('busy').
                assert pair.count('done') == 1 and set(pair) - {'done'} <= {'taken', 'busy'}, \
                    f'{s.name}: R{i} answered {pair} (one save must win, the other be refused)'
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


def run_program(p):
    """F7: the program runs to its end, back on the main screen."""
    p.key('F7')
    time.sleep(1)
    p.wait_screen('the run\'s end', is_main, 60)
    time.sleep(1)


def watch_refusal(p):
    p.eval("window.refused = false; new MutationObserver(() => { if (document.getElementById('screen-text')"
           ".textContent.includes('同じ名前では保存できません')) window.refused = true; })"
           ".observe(document.getElementById('screen-text'), {childList: true, characterData: true, subtree: true})")


def to_ok(j):
    """From key j of the name keyboard to ＯＫ."""
    return ['RIGHT'] * (11 - (j - 1) // 5) + ['DOWN'] * (4 - (j - 1) % 5)


def wait_for(test, what, seconds=90):
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        if test():
            return
        time.sleep(0.5)
    raise AssertionError(f'no {what} after {seconds} s')


def on_disk(folder, name):
    path = os.path.join(folder, name)
    if not os.path.isfile(path):
        return None
    with open(path, 'rb') as f:
        return f.read()


BROWSER_FILE = "RikoroStore.browser().read(%r).then(b => b && String.fromCharCode(...b))"

# Whether the page still keeps anything for the server: its journal, or a lock it could not give back.
KEPT = "Object.keys(localStorage).some(k => /^rikoro-class-(journal|locks) /.test(k))"

# When the server stops during a save: (the name, its key, the request of the
# save the browser holds while the server stops, then lets go, to fail for
# real). None: before the save. The PUT: the name locked, nothing written.
# The UNLOCK: written, the lock left on the server over its restart.
STOPS = [('ﾅ', 21, None), ('ﾏ', 31, 'PUT'), ('ﾔ', 36, 'UNLOCK')]


def save_as_server_stops(p, s, j, name, held):
    """Saves `name` on page p, the server stopped before the save or while
    the browser holds the save's `held` request (DevTools' Fetch domain)."""
    if not held:
        s.stop()
        save_as(p, j, name)
        p.wait_screen(f'{name} saved', saved(name), 60)
        return
    save_as(p, j, name, then_ok=False)  # the name typed; the save's requests are held from ＯＫ on
    p.browser.watched.add('Fetch.requestPaused')
    p.call('Fetch.enable', patterns=[{'urlPattern': s.class_url(urllib.parse.quote(name))}])
    p.keys(to_ok(j) + ['RET'])
    stopped = False
    until = time.monotonic() + 60
    while True:
        rows = p.screen()  # a call to the browser, which also takes in its events
        if stopped and saved(name)(rows):
            break
        assert time.monotonic() < until, f'{name}: no {held} of the save, or no end of it, after 60 s; status "{p.status()}"'
        paused = [e for e in p.browser.events if e.get('sessionId') == p.session]
        for e in paused:
            p.browser.events.remove(e)
            if e['params']['request']['method'] == held and not stopped:
                s.stop()
                stopped = True
            p.call('Fetch.continueRequest', requestId=e['params']['requestId'])
        time.sleep(0.1)
    p.call('Fetch.disable')


def class_of_three_on(server_class, site, build):
    """Two pupils AKI and BEN, and a third on AKI's label: every program and
    record on the server, whatever raced or stopped on the way."""
    with server_class(site) as s:
        pages = {}
        try:
            for who, label in (('one', 'AKI'), ('two', 'BEN'), ('three', 'AKI')):
                p = Browser()
                pages[who] = p
                p.before_each_page(KEEP_APPENDS)
                p.open(f'{s.origin}/index.html?class=/class/&label={label}')
            one, two, three = pages['one'], pages['two'], pages['three']
            for p in pages.values():
                p.wait_screen('main screen', is_main, 120)
                assert '教室のフォルダー' in p.status(), p.status()
            appended = {who: [] for who in pages}

            def keep_appends():
                for who, p in pages.items():
                    appended[who] += p.eval('window.appended.splice(0)')

            for p, j, name in ((one, 1, 'ｱ'), (two, 6, 'ｶ'), (three, 11, 'ｻ')):
                save_as(p, j, name)
                p.wait_screen(f'{name} saved', saved(name), 30)
                run_program(p)

            # One name from two pupils at one moment: one saves, the other is refused.
            for p in (one, two):
                save_as(p, 16, 'ﾀ', then_ok=False)
                p.keys(to_ok(16))
                watch_refusal(p)
            go = [threading.Thread(target=p.key, args=('RET',)) for p in (one, two)]
            for t in go:
                t.start()
            for t in go:
                t.join()
            wait_for(lambda: one.eval('window.refused') or two.eval('window.refused'), 'duplicate-name message', 30)
            winner, loser = (two, one) if one.eval('window.refused') else (one, two)
            winner.wait_screen('ﾀ saved', saved('ﾀ'), 30)
            time.sleep(2)
            assert not winner.eval('window.refused'), 'both pages were refused'
            loser.key('ESC')
            loser.wait_screen('main screen after the refusal', is_main, 30)
            ta = on_disk(s.folder, 'ﾀ')
            assert ta == winner.eval(BROWSER_FILE % 'ﾀ', True).encode('latin-1'), 'ﾀ on the server is not the winner\'s'

            # The server stops at each moment of a save of the third pupil's,
            # who runs the program before it is back: the page keeps the save
            # in the browser, and once the server answers the program is
            # there whole and no lock of the broken save is left on the name.
            for name, j, held in STOPS:
                save_as_server_stops(three, s, j, name, held)
                mine = three.eval(BROWSER_FILE % name, True).encode('latin-1')
                assert (on_disk(s.folder, name) == mine) == (held == 'UNLOCK'), \
                    f'{name}: on the server before it stopped: {on_disk(s.folder, name)}'
                run_program(three)
                wait_for(lambda: 'ブラウザに保存' in three.status(), f'the run after {name} kept in the browser', 60)
                s.start()
                wait_for(lambda: on_disk(s.folder, name) == mine and s.lockable(name) and not three.eval(KEPT),
                         f'{name} whole on the server, free of locks, the page\'s journal sent', 120)

            # Another pupil's ﾊ reaches the server's disk while it is stopped
            # and the third pupil saves one: the server's stays, the pupil's
            # stays in the browser.
            s.stop()
            save_as(three, 26, 'ﾊ')
            three.wait_screen('ﾊ saved in the browser', saved('ﾊ'), 60)
            assert 'ブラウザに保存' in three.status(), three.status()
            theirs = b'\x8fo\x97\xcd  8\x81@ON\r\n' + b'\r\n' * 19
            with open(os.path.join(s.folder, 'ﾊ'), 'wb') as f:
                f.write(theirs)
            s.start()
            wait_for(lambda: 'ﾊ' in three.status(), 'ﾊ kept', 90)
            assert 'このブラウザに残しました' in three.status(), three.status()
            assert on_disk(s.folder, 'ﾊ') == theirs, 'the ﾊ on the server was replaced'
            assert three.eval(BROWSER_FILE % 'ﾊ', True).encode('latin-1') != theirs, 'the pupil\'s own ﾊ is gone'

            # Every program whole, as its page saved it; every record of every page, whole and in order.
            for p, names in ((one, 'ｱ'), (two, 'ｶ'), (three, 'ｻﾅﾏﾔ')):
                for name in names:
                    assert on_disk(s.folder, name) == p.eval(BROWSER_FILE % name, True).encode('latin-1'), name
            logs = sorted(n for n in os.listdir(s.folder) if n.endswith('.LOG'))
            assert len(logs) == 2 and logs[0].startswith('AKI_') and logs[1].startswith('BEN_'), logs

            def chunks(who, log):
                return [c.encode('latin-1') for n, c in appended[who] if n == log]

            def logs_whole():
                keep_appends()
                aki, ben = on_disk(s.folder, logs[0]), on_disk(s.folder, logs[1])
                return merges(aki, chunks('one', logs[0]), chunks('three', logs[0])) and \
                    merges(ben, chunks('two', logs[1]), [])
            wait_for(logs_whole, 'every log record on the server, whole and in order', 60)
            assert chunks('three', logs[0]) and chunks('one', logs[0]) and chunks('two', logs[1])
        finally:
            for p in pages.values():
                p.close()
        check_folder(s, site, build, logs)


def check_folder(s, site, build, logs):
    """The teacher's tools over the folder on the server's disk, and the teacher's page."""
    report = subprocess.run([os.path.join(build, 'tools', 'report', 'rikoro-report'), s.folder],
                            capture_output=True, text=True, timeout=120)
    assert report.returncode == 0, report.stderr
    rows = list(csv.DictReader(io.StringIO(report.stdout)))
    sessions = {r['label']: int(r['sessions']) for r in rows}
    assert sessions == {'AKI_': 2, 'BEN_': 1}, f'rikoro-report: {report.stdout}\n{report.stderr}'
    assert 'skipped' not in report.stderr, report.stderr
    check = subprocess.run([os.path.join(build, 'tools', 'check', 'rikoro-check'), '--plant', '1', s.folder],
                           capture_output=True, text=True, timeout=300)
    named = sorted(line.split('\t')[0] for line in check.stdout.splitlines() if '\t' in line)
    assert named == sorted('ｱｶｻﾀﾅﾊﾏﾔ'), f'rikoro-check: {check.stdout}\n{check.stderr}'
    b = Browser()
    try:
        b.open(s.origin + '/teacher.html?class=/class/')
        wait_value(b, "/できました/.test((document.getElementById('status') || {}).textContent) && "
                      "document.getElementById('grid').srcdoc", 'the grid on the teacher\'s page', 180)
        grid = b.eval("document.getElementById('grid').srcdoc")
        page_report = b.eval("document.getElementById('report').srcdoc")
        for name in 'ｱｶｻﾀﾅﾊﾏﾔ':
            assert f'>{name}<' in grid, f'{name} not in the grid'
        assert 'AKI_' in page_report and 'BEN_' in page_report, page_report[:400]
        b.screenshot(os.path.join(s.tmp, 'teacher.png'))
    finally:
        b.close()


# Every text the status line shows, kept in the page.
KEEP_STATUS = r"""
(() => {
  window.statuses = [];
  const d = Object.getOwnPropertyDescriptor(Node.prototype, 'textContent');
  Object.defineProperty(Node.prototype, 'textContent', { configurable: true, get: d.get, set: function (v) {
    if (this.id === 'status') window.statuses.push(String(v));
    d.set.call(this, v);
  } });
})();
"""

# (how the server breaks, what the status line must say, the names the kit then shows)
BROKEN = [
    ('huge', ['too large', 'working in this browser'], {'ｵ'}),
    ('names', ['9 names on the class folder are not the kit\'s'], {'ｷ'}),
    ('large', ['left out: ｱ (1.0 GB)', 'ｲ: 大きすぎます / too large'], set()),
    ('silent', ['no answer from the class folder', 'working in this browser'], {'ｵ'}),
    ('fail', ['answers 500', 'working in this browser'], {'ｵ'}),
]


def broken_servers(site):
    """Each broken server: a clear message, the kit works on, the program
    saved in the browser before is still there, and so is one saved during."""
    with dav_servers.BrokenServer(site) as s:
        b = Browser()
        try:
            b.before_each_page(KEEP_STATUS)
            b.open(s.origin + '/index.html')
            b.wait_screen('main screen', is_main, 120)
            assert b.eval(f"RikoroStore.browser().create('ｵ', new Uint8Array({list(dav_servers.PROGRAM)}))", True) == 'done'
            for mode, said, shown in BROKEN:
                s.mode = mode
                b.open(s.origin + '/index.html?class=/class/')
                b.wait_screen(f'main screen ({mode})', is_main, 120)
                time.sleep(2)
                b.key('F9')
                rows = b.wait_screen(f'the program grid ({mode})', lambda r: 'どのプログラム' in ''.join(r[:2]) or
                                     '呼び出します' in ''.join(r[:2]) or grid_names(r) == shown, 30)
                assert grid_names(rows) == shown, f'{mode}: the grid shows {grid_names(rows)}'
                b.key('ESC')
                b.wait_screen(f'main screen after the grid ({mode})', is_main, 30)
                statuses = b.eval('window.statuses.join("\\n")')
                for text in said:
                    assert text in statuses, f'{mode}: the status line never said "{text}"; it said:\n{statuses}'
                if mode == 'fail':
                    save_as(b, 31, 'ﾏ')
                    b.wait_screen('ﾏ saved in the browser', saved('ﾏ'), 60)
            s.mode = 'fail'
            b.open(s.origin + '/index.html')
            b.wait_screen('main screen', is_main, 120)
            files = b.eval(f"Promise.all(['ｵ', 'ﾏ'].map(n => RikoroStore.browser().read(n).then(x => x && x.length)))", True)
            assert files[0] == len(dav_servers.PROGRAM) and files[1], f'the browser\'s programs after the broken servers: {files}'
        finally:
            b.close()


def main():
    site, build = sys.argv[1], os.path.abspath(sys.argv[2])
    failed = 0
    tests = [(f'{t.__name__}({c.name})', lambda t=t, c=c: t(c, site, build))
             for t in (racing_pages_on, class_of_three_on) for c in dav_servers.SERVERS]
    tests.append(('broken_servers', lambda: broken_servers(site)))
    for name, test in tests:
        start = time.monotonic()
        try:
            test()
            print(f'class folder: {name} passed ({time.monotonic() - start:.0f} s)')
        except Exception as e:  # noqa: BLE001 - every failure is reported, then the next test runs
            failed += 1
            print(f'class folder: {name} FAILED: {e}')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
