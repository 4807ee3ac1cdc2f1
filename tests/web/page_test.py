#!/usr/bin/env python3
"""The page in headless chromium: the main screen, the output menu, a visit
to PLANT3 and back, the plant list of eight and PLANT7, a saved program after a reload, a board on Web Serial,
two print jobs and the printer button's PDF, a page opened in a tab behind another that comes up when shown.
   tests/web/page_test.py SITE_DIR"""
import base64
import os
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium import Browser  # noqa: E402

MAIN_ROW = ' 1 :出力  1　ON'


def is_main(rows):
    return len(rows) >= 25 and MAIN_ROW in rows[2] and rows[2].startswith(' ' * 20) and '保存' in rows[24]


def page(site, keys=None):
    url = 'file://' + os.path.join(os.path.abspath(site), 'index.html')
    if keys:
        url += '?' + urllib.parse.urlencode({'keys': ','.join(keys)}, quote_via=urllib.parse.quote)
    return url


# ---- two pages of one profile on one data folder ----

# Every chunk the page's folder appends (log records), kept in the page:
# the folder is defined by the page's own script, after this one.
KEEP_APPENDS = r"""
(() => {
  window.appended = [];
  let folder;
  Object.defineProperty(window, 'RikoroFolder', { configurable: true, get: () => folder, set: f => {
    const append = f.append;
    f.append = (name, bytes) => {
      let s = '';
      for (let i = 0; i < bytes.length; ++i) s += String.fromCharCode(bytes[i]);
      window.appended.push([name, s]);
      return append(name, bytes);
    };
    folder = f;
  } });
})();
"""

STORE_FILES = """RikoroStore.browser().list().then(async l => {
  const out = {};
  for (const f of l) { const b = await RikoroStore.browser().read(f.name); out[f.name] = String.fromCharCode(...b); }
  return out; })"""


def grid_names(rows):
    """The program names on the F9 grid."""
    names = set()
    for row in rows[2:22]:
        names.update(w for w in row.split() if all('\uff61' <= ch <= '\uff9f' for ch in w))
    return names


def is_grid(rows):
    return any('呼び出します' in row or 'どのプログラム' in row for row in rows[:2])


def name_keys(j):
    """From the name keyboard's first key to key j (1 = ｱ, 6 = ｶ, 11 = ｻ)."""
    return ['RIGHT'] * ((j - 1) // 5) + ['DOWN'] * ((j - 1) % 5)


def save_as(p, j, name, then_ok=True):
    p.key('F10')
    p.wait_screen('the name keyboard', lambda r: any('プログラムの名前' in row for row in r))
    time.sleep(0.5)
    p.keys(name_keys(j) + ['RET'])
    p.wait_screen(f'{name} typed', lambda r: name in r[7])
    if not then_ok:
        return
    # From key j to ＯＫ (key 60: the last column, the last row).
    p.keys(['RIGHT'] * (11 - (j - 1) // 5) + ['DOWN'] * (4 - (j - 1) % 5) + ['RET'])


def saved(name):
    return lambda r: f'ﾌﾟﾛｸﾞﾗﾑ        {name}' in r[0] and is_main(r)


def open_grid(p):
    # A key that comes while the main screen is still being set up after the
    # last command (its trap not armed yet) does nothing: on a slow machine
    # F9 is pressed again while the screen still is the main screen.
    for _ in range(2):
        p.key('F9')
        try:
            return p.wait_screen('the program grid', is_grid, 30)
        except AssertionError:
            if not is_main(p.screen()):
                raise
    p.key('F9')
    return p.wait_screen('the program grid', is_grid, 60)


def merges(whole, a, b):
    """Whether `whole` is the chunks of a and b interleaved, each in its own order."""
    seen = set()

    def go(i, j, at):
        if (i, j) in seen:
            return False
        seen.add((i, j))
        if i == len(a) and j == len(b):
            return at == len(whole)
        return (i < len(a) and whole.startswith(a[i], at) and go(i + 1, j, at + len(a[i]))) or \
               (j < len(b) and whole.startswith(b[j], at) and go(i, j + 1, at + len(b[j])))
    return go(0, 0, 0)


def two_pages_share_the_data_folder(site):
    b = Browser()
    try:
        one = b.page
        one.before_each_page(KEEP_APPENDS)
        one.open(page(site))
        one.wait_screen('main screen', is_main, 90)
        # Both pages log under one label.
        assert one.eval("RikoroStore.browser().create('RIKORO.LBL', new TextEncoder().encode('AB\\r\\n'))", True) == 'done'
        one.reload()
        two = b.new_page(window=True)
        two.before_each_page(KEEP_APPENDS)
        two.open(page(site))
        appended = {'one': [], 'two': []}
        for p in (one, two):
            p.wait_screen('main screen', is_main, 90)

        def keep_appends():
            for label, p in (('one', one), ('two', two)):
                appended[label] += p.eval('window.appended.splice(0)')

        # Different names: each page's grid shows both.
        save_as(one, 1, 'ｱ')
        one.wait_screen('ｱ saved', saved('ｱ'), 30)
        save_as(two, 6, 'ｶ')
        two.wait_screen('ｶ saved', saved('ｶ'), 30)
        for p in (one, two):
            names = grid_names(open_grid(p))
            assert {'ｱ', 'ｶ'} <= names, names
            p.key('ESC')
            p.wait_screen('main screen after the grid', is_main, 30)

        # One name from both: the page that comes second is refused.
        save_as(two, 11, 'ｻ', then_ok=False)
        save_as(one, 11, 'ｻ')
        one.wait_screen('ｻ saved', saved('ｻ'), 30)
        two.eval("window.refused = false; new MutationObserver(() => { if (document.getElementById('screen-text')"
                 ".textContent.includes('同じ名前では保存できません')) window.refused = true; })"
                 ".observe(document.getElementById('screen-text'), {childList: true, characterData: true, subtree: true})")
        two.keys(['RIGHT'] * 9 + ['DOWN'] * 4 + ['RET'])
        until = time.monotonic() + 30
        while not two.eval('window.refused') and time.monotonic() < until:
            time.sleep(0.1)
        assert two.eval('window.refused'), 'no duplicate-name message on the second page:\n' + '\n'.join(two.screen())
        two.key('ESC')
        two.wait_screen('main screen after the refused save', is_main, 30)

        # A delete in one page while the other shows the grid: its next list has it gone, and the rest.
        assert {'ｱ', 'ｶ', 'ｻ'} <= grid_names(open_grid(two))
        one.key('F10', shift=True)
        one.wait_screen('the delete grid', lambda r: 'ｱ' in grid_names(r), 30)
        time.sleep(0.5)
        one.key('RET')  # the first program, ｱ
        one.wait_screen('the delete question', lambda r: any('を削除していいですか' in row for row in r), 30)
        one.key('y')
        one.wait_screen('main screen after the delete', is_main, 30)
        two.key('ESC')
        two.wait_screen('main screen', is_main, 30)
        names = grid_names(open_grid(two))
        assert 'ｱ' not in names and {'ｶ', 'ｻ'} <= names, names
        two.key('ESC')
        two.wait_screen('main screen', is_main, 30)

        # A visit to PLANT2 in one page: its hand-over file is its own, so
        # the other page starts afresh, and every program is still there.
        two.key('F9', shift=True)
        two.wait_screen('plant list', lambda r: any('自動ドア' in row for row in r), 30)
        time.sleep(1)
        two.keys(['DOWN', 'RET'], 1)
        two.wait_screen('PLANT2', lambda r: '自動ドア【プロ】シミュレーション実行中' in r[0], 60)
        keep_appends()
        one.reload()
        one.wait_screen('main screen after the reload', lambda r: is_main(r) and 'ﾌﾟﾛｸﾞﾗﾑ        ｻ' not in r[0], 90)
        time.sleep(2)
        two.key('ESC')
        two.wait_screen('the trainer after PLANT2', saved('ｶ'), 60)

        # Both reloaded: every name saved anywhere, every record whole and in order.
        keep_appends()
        for p in (one, two):
            p.reload()
        for p in (one, two):
            p.wait_screen('main screen after the reload', is_main, 90)
            names = grid_names(open_grid(p))
            assert names >= {'ｶ', 'ｻ'} and 'ｱ' not in names, names
            p.key('ESC')
        time.sleep(1)
        keep_appends()
        files = one.eval(STORE_FILES, True)
        assert {'ｶ', 'ｻ', 'RIKORO.LBL'} <= set(files) and 'ｱ' not in files, sorted(files)
        logs = [n for n in files if n.endswith('.LOG')]
        assert len(logs) == 1, logs
        chunks = {k: [c for n, c in v if n == logs[0]] for k, v in appended.items()}
        assert chunks['one'] and chunks['two'], chunks
        assert merges(files[logs[0]], chunks['one'], chunks['two']), \
            f'the log is not the records of both pages, whole and in order:\n{files[logs[0]]!r}\n{chunks}'
    finally:
        b.close()


# ---- the whole picture, the teacher's Ctrl keys, keys the browser keeps ----

# Whether each keydown had its default prevented, seen after the page's own handler.
KEEP_PREVENTED = r"""
window.prevented = {};
window.addEventListener('keydown', e => { window.prevented[(e.ctrlKey ? 'C-' : '') + e.key] = e.defaultPrevented; });
"""

# Kit pixels of the canvas that are not the panel's colour, in a box.
INKED = """(() => { const c = document.getElementById('screen'); const d = c.getContext('2d').getImageData(%d, %d, %d, %d).data;
  let n = 0; for (let i = 0; i < d.length; i += 4) if (d[i] !== d[0] || d[i + 1] !== d[1] || d[i + 2] !== d[2]) ++n; return n; })()"""


def board_text(p):
    return p.eval("document.getElementById('board-text').textContent")


def whole_picture_and_teacher_keys(site):
    b = Browser(width=1366, height=900)
    try:
        b.before_each_page(KEEP_PREVENTED)
        b.open(page(site))
        main = b.wait_screen('main screen', is_main, 90)
        assert b.eval("[document.getElementById('screen').width, document.getElementById('screen').height]") == [800, 608]
        # The chart strip under the screen and the clock's buttons under the board are drawn.
        assert b.eval(INKED % (40, 420, 590, 180)) > 500, 'no timing chart under the screen'
        assert b.eval(INKED % (645, 420, 150, 180)) > 500, "no teacher's buttons under the board"
        b.screenshot(os.path.join(os.path.dirname(os.path.abspath(site)), 'page-whole.png'))
        # Paused, the kit takes no key: F1 leaves the main screen as it was.
        b.key(' ', ctrl=True)
        until = time.monotonic() + 30
        while board_text(b) != '一時停止中' and time.monotonic() < until:
            time.sleep(0.2)
        assert board_text(b) == '一時停止中', board_text(b)
        b.key('F1')
        time.sleep(3)
        assert b.screen() == main, 'F1 reached the paused kit:\n' + '\n'.join(b.screen())
        b.key(' ', ctrl=True)
        b.key('-', ctrl=True)
        until = time.monotonic() + 30
        while board_text(b) != '速度 1/2' and time.monotonic() < until:
            time.sleep(0.2)
        assert board_text(b) == '速度 1/2', board_text(b)
        b.key('=', ctrl=True)
        prevented = b.eval('window.prevented')
        for key in ('C- ', 'C--', 'C-=', 'F1'):
            assert prevented.get(key) is True, (key, prevented)
        # Text from an input method answers the quit question: ﾐ (no), by
        # inserted text and by a composition the method commits.
        for how in ('insert', 'compose'):
            b.key('STOP')
            b.wait_screen('the quit question', lambda r: any('終了していいのですか' in row for row in r), 30)
            time.sleep(0.5)
            if how == 'compose':
                b.call('Input.imeSetComposition', text='ミ', selectionStart=1, selectionEnd=1)
                b.call('Input.insertText', text='ミ')
            else:
                b.call('Input.insertText', text='ﾐ')
            b.wait_screen(f'main screen after ﾐ ({how})', is_main, 30)
        # Closing the tab asks only while the program has changed since it was saved.
        asks = "(() => { const e = new Event('beforeunload', {cancelable: true}); window.dispatchEvent(e); return e.defaultPrevented; })()"
        assert b.eval(asks) is False, 'the default program counts as unsaved'
        b.key('F1')
        b.wait_screen('output menu', lambda r: r[2].startswith(' 出力  1　ON'), 30)
        time.sleep(0.5)
        b.key('RET')
        b.wait_screen('step 17 written', lambda r: is_main(r) and '出力' in r[18], 30)
        until = time.monotonic() + 10
        while not b.eval(asks) and time.monotonic() < until:
            time.sleep(0.2)
        assert b.eval(asks) is True, 'a changed program is closed without asking'
    finally:
        b.close()


# ---- the page's layout ----

# (width, height, device scale, device pixels per kit pixel): the picture
# and its buttons without scrolling, the largest whole number of device
# pixels per kit pixel that fits. The device scale changes while the page
# is open, so each is a fit made again; the last changes only the device
# scale (a move to another display), and the browser sends no resize for it:
# the picture must go from 1200 x 912 CSS pixels to 800 x 608.
LAYOUTS = [(1366, 657, 1, 1), (1280, 689, 1, 1), (1366, 657, 2, 2), (1280, 689, 2, 2), (1280, 689, 1, 1),
           (1920, 1080, 2, 3), (1920, 1080, 1, 1)]

FIT = """(() => { const c = document.getElementById('screen'), r = c.getBoundingClientRect(), d = document.documentElement;
  const p = document.getElementById('panel').getBoundingClientRect();
  return [r.width * devicePixelRatio / c.width, r.height * devicePixelRatio / c.height,
          d.scrollHeight <= innerHeight && d.scrollWidth <= d.clientWidth && p.bottom <= innerHeight && p.right <= innerWidth]; })()"""

# Narrow windows (phones), before the wide ones so that the way back is
# seen too: the screen across the full width (less the page's margin), the
# board under it at a whole number of device pixels per kit pixel, no
# sideways scrolling.
NARROW_LAYOUTS = [(390, 844, 3), (600, 900, 2)]

NARROW_BOXES = """[...['screen', 'board'].map(id => JSON.stringify(document.getElementById(id).getBoundingClientRect())),
  document.documentElement.clientWidth, document.documentElement.scrollWidth, devicePixelRatio]"""

NARROW_FIT = """(() => { const s = document.getElementById('screen').getBoundingClientRect(), d = document.documentElement;
  const b = document.getElementById('board'), r = b.getBoundingClientRect();
  return s.width >= d.clientWidth - 16.5 && s.height > 0 && r.width > 0 && r.top >= s.bottom && r.bottom >= r.top + s.height
         && Number.isInteger(r.width * devicePixelRatio / b.width) && d.scrollWidth <= d.clientWidth; })()"""

# The board's input switch (picture columns 656..784, rows 224..248): its
# ink on the board's own canvas, and the middle of it on the page.
SWITCH_INK = """(() => { const d = document.getElementById('board').getContext('2d').getImageData(16, 224, 128, 25).data;
  let n = 0; for (let i = 0; i < d.length; i += 4) n += d[i] + d[i + 1] + d[i + 2]; return n; })()"""
SWITCH_AT = """(() => { const b = document.getElementById('board'), r = b.getBoundingClientRect(), k = r.height / b.height;
  return [r.left + 80 * k, r.top + 236 * k]; })()"""


def layouts_fit(site):
    b = Browser()
    try:
        b.open(page(site))
        b.wait_screen('main screen', is_main, 90)
        for w, h, scale in NARROW_LAYOUTS:
            b.call('Emulation.setDeviceMetricsOverride', width=w, height=h, deviceScaleFactor=scale, mobile=False)
            until = time.monotonic() + 10
            while not b.eval(NARROW_FIT) and time.monotonic() < until:
                time.sleep(0.2)
            assert b.eval(NARROW_FIT), ((w, h, scale), b.eval(NARROW_BOXES))
        # A tap on the board under the screen reaches the kit: the input switch turns on and is drawn so.
        before = b.eval(SWITCH_INK)
        x, y = b.eval(SWITCH_AT)
        for kind in ('mousePressed', 'mouseReleased'):
            b.call('Input.dispatchMouseEvent', type=kind, x=x, y=y, button='left', clickCount=1)
        until = time.monotonic() + 10
        while b.eval(SWITCH_INK) == before and time.monotonic() < until:
            time.sleep(0.2)
        assert b.eval(SWITCH_INK) != before, 'a tap on the board under the screen did not reach the switch'
        for w, h, scale, pixels in LAYOUTS:
            b.call('Emulation.setDeviceMetricsOverride', width=w, height=h, deviceScaleFactor=scale, mobile=False)
            until = time.monotonic() + 10
            while time.monotonic() < until:
                sx, sy, fits = b.eval(FIT)
                if fits and sx == sy == pixels:
                    break
                time.sleep(0.2)
            assert fits and sx == sy == pixels, ((w, h, scale), sx, sy, fits)
    finally:
        b.close()


# ---- imported program names ----

# (file name, imported): the kit's names in Shift-JIS within 8 bytes, no
# extension, no DOS device, no hand-over file; the second ﾃｽﾄ finds the name taken.
IMPORT_NAMES = [('ﾃｽﾄ', True), ('ABC', True), ('漢字', True), ('ｱｲｳｴｵｶｷｸ', True),
                ('éé', False), ('😀', False), ('CON', False), ('nul', False), ('LPT1', False),
                ('COM9', False), ('A.TXT', False), ('ｱｲｳｴｵｶｷｸｹ', False), ('RIKORO$$', False), ('A B', False)]


def import_names(site):
    b = Browser()
    try:
        b.open(page(site))
        b.wait_screen('main screen', is_main, 90)
        with tempfile.TemporaryDirectory() as tmp:
            paths = []
            for name, _ in IMPORT_NAMES + [('ﾃｽﾄ', False)]:
                d = os.path.join(tmp, str(len(paths)))
                os.mkdir(d)
                paths.append(os.path.join(d, name))
                with open(paths[-1], 'wb') as f:
                    f.write(b'\r\n' * 20)
            said = []
            for chunk in (paths[:-1], paths[-1:]):
                b.eval("document.getElementById('status').textContent = ''")
                root = b.call('DOM.getDocument')['root']['nodeId']
                node = b.call('DOM.querySelector', nodeId=root, selector='#import')['nodeId']
                b.call('DOM.setFileInputFiles', files=chunk, nodeId=node)
                until = time.monotonic() + 30
                while not b.status() and time.monotonic() < until:
                    time.sleep(0.2)
                said.append(b.status())
        status = said[0]
        imported = status.split('imported: ')[1].split('読み込めません')[0].split() if 'imported: ' in status else []
        expected = [n for n, ok in IMPORT_NAMES if ok]
        assert sorted(imported) == sorted(expected), status
        assert said[1] == '読み込めません / not imported: ﾃｽﾄ (同じ名前があります / name taken)', said[1]
        rows = open_grid(b)
        words = set(' '.join(rows[2:22]).split())
        missing = [n for n in expected if n not in words]
        assert not missing, f'imported but not in the grid: {missing}\n' + '\n'.join(rows)
    finally:
        b.close()


def menus_and_plant3_visit(site):
    b = Browser()
    try:
        # A key script from the URL: the output menu a while after the start.
        b.open(page(site, ['WAIT 25', 'F1']))
        b.wait_screen('main screen', is_main, 60)
        b.wait_screen('output menu after ?keys=...F1', lambda r: r[2].startswith(' 出力  1　ON'), 60)
        b.key('ESC')
        b.wait_screen('main screen after ESC', is_main, 30)
        # The plant list with the latching SHIFT button and f·9, PLANT3 two rows down.
        b.eval("document.getElementById('shift').dispatchEvent(new PointerEvent('pointerdown', {bubbles: true}))")
        labels = b.eval("Array.from(document.querySelectorAll('[data-fn]')).map(k => k.textContent).join(' ')")
        assert labels.split()[8] == 'f·19', labels
        b.key('F9')
        b.wait_screen('plant list', lambda r: any('交差点　　　初級' in row for row in r), 30)
        b.eval("document.getElementById('shift').dispatchEvent(new PointerEvent('pointerdown', {bubbles: true}))")
        for _ in range(2):
            time.sleep(1)
            b.key('DOWN')
        time.sleep(1)
        b.key('RET')
        b.wait_screen('PLANT3', lambda r: '交差点信号機【初級】シミュレーション実行中' in r[0], 60)
        time.sleep(2)
        b.key('ESC')
        b.wait_screen('the trainer after PLANT3', is_main, 60)
    finally:
        b.close()


def plant_list_of_eight_and_plant7(site):
    b = Browser()
    try:
        # The list holds all eight plants; the seventh, the street light, runs in the page too.
        b.open(page(site, ['WAIT 25', 'S-F9']))
        b.wait_screen('plant list of eight', lambda r: any('街灯　　　　上級' in row for row in r), 60)
        for _ in range(6):
            time.sleep(0.5)
            b.key('DOWN')
        time.sleep(1)
        b.key('RET')
        b.wait_screen('PLANT7', lambda r: '街灯【初級】シミュレーション実行中' in r[0] and '明るさ' in r[22], 60)
        time.sleep(2)
        b.key('ESC')
        b.wait_screen('the trainer after PLANT7', is_main, 60)
    finally:
        b.close()


def saved_program_survives_reload(site):
    name_keys = ['WAIT 25', 'F10', 'WAIT 1', 'RET']  # the name keyboard: ｱ, then to ＯＫ
    name_keys += ['WAIT 0.3', 'RIGHT'] * 11 + ['WAIT 0.3', 'DOWN'] * 4 + ['WAIT 0.3', 'RET']
    b = Browser()
    try:
        b.open(page(site, name_keys))
        b.wait_screen('main screen', is_main, 60)
        b.wait_screen('program saved as ｱ', lambda r: 'ﾌﾟﾛｸﾞﾗﾑ        ｱ' in r[0], 60)
        time.sleep(3)  # the browser's storage is written just after the file
        b.open(page(site))
        b.wait_screen('main screen after the reload', is_main, 60)
        b.key('F9')
        b.wait_screen('ｱ in the program list', lambda r: any(row.startswith('   ｱ') for row in r[1:22]), 30)
        b.key('RET')  # and it loads: the stored file is readable
        b.wait_screen('ｱ loaded', lambda r: 'ﾌﾟﾛｸﾞﾗﾑ        ｱ' in r[0] and is_main(r), 30)
    finally:
        b.close()


# A StandardFirmata board behind a stand-in for Web Serial: it answers the
# version query and the firmware query (its name), reports its input port and
# A0 while set up, and keeps the digital messages it is sent.
FAKE_SERIAL = r"""
(() => {
  window.firmataDigital = [];
  let push, setUp = false;
  const readable = new ReadableStream({ start(c) { push = b => c.enqueue(new Uint8Array(b)); } });
  const writable = new WritableStream({ write(chunk) {
    for (let i = 0; i < chunk.length; ++i) {
      const b = chunk[i];
      if (b === 0xF9 || b === 0xFF) push([0xF9, 2, 5]);
      if (b === 0xF0 && chunk[i + 1] === 0x79) push([0xF0, 0x79, 2, 5, 0x46, 0, 0x6B, 0, 0xF7]);
      if ((b & 0xF0) === 0xD0) setUp = true;
      if ((b & 0xF0) === 0x90 && i + 2 < chunk.length) window.firmataDigital.push([b & 0x0F, chunk[i + 1] | (chunk[i + 2] << 7)]);
    }
  } });
  setInterval(() => { if (setUp) { push([0x91, 0, 0]); push([0xE0, 0, 0]); } }, 200);
  const port = { open: async () => {}, close: async () => {}, readable, writable };
  Object.defineProperty(navigator, 'serial', { value: { requestPort: async () => port } });
})();
"""


def board_on_web_serial(site):
    b = Browser()
    try:
        b.before_each_page(FAKE_SERIAL)
        b.open(page(site) + '?io=firmata')
        b.wait_screen('main screen', is_main, 90)
        b.eval("document.getElementById('connect').click()")
        b.key('F7')  # the default program: its first step lights output 1 (pin 2)
        until = time.monotonic() + 30
        while time.monotonic() < until:
            sent = b.eval('JSON.stringify(window.firmataDigital)')
            if '[0,4]' in sent:
                return
            time.sleep(0.25)
        raise AssertionError(f'output 1 never reached the board; it was sent {sent}')
    finally:
        b.close()


# Downloads kept instead of saved: each blob's bytes (base64) and file name.
KEEP_DOWNLOADS = r"""
(() => {
  window.downloads = [];
  const make = URL.createObjectURL;
  URL.createObjectURL = blob => {
    const d = { name: null, data: null };
    window.downloads.push(d);
    blob.arrayBuffer().then(buf => {
      const u = new Uint8Array(buf);
      let s = '';
      for (let i = 0; i < u.length; ++i) s += String.fromCharCode(u[i]);
      d.data = btoa(s);
    });
    return make.call(URL, blob);
  };
  HTMLAnchorElement.prototype.click = function () { window.downloads[window.downloads.length - 1].name = this.download; };
})();
"""


def printer_button_downloads_newest_pdf(site):
    b = Browser()
    try:
        b.before_each_page(KEEP_DOWNLOADS)
        b.open(page(site, ['WAIT 25'] + ['S-F8', 'WAIT 2', 'RET', 'WAIT 5'] * 2))
        b.wait_screen('main screen', is_main, 60)
        until = time.monotonic() + 90
        got = []
        while time.monotonic() < until:
            b.eval("window.downloads.length = 0; document.getElementById('printer').click()")
            time.sleep(1)
            got = b.eval("JSON.stringify(window.downloads.map(d => [d.name, d.data && d.data.length]))")
            if 'RIKORO-2.PDF' in got:
                break
            time.sleep(1)
        else:
            raise AssertionError(f'the printer button never gave the second job RIKORO-2.PDF; it gave {got}')
        assert b.eval('window.downloads.length') == 1, got  # the newest job only
        pdf = base64.b64decode(b.eval('window.downloads[0].data'))
        assert pdf.startswith(b'%PDF'), pdf[:20]
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, 'job.pdf')
            with open(path, 'wb') as f:
                f.write(pdf)
            info = subprocess.run(['pdfinfo', path], capture_output=True, text=True, check=True).stdout
            assert 'Pages:           1' in info and '(A4)' in info, info
            subprocess.run(['pdftoppm', '-r', '40', '-gray', path, os.path.join(tmp, 'p')], check=True)
            with open(os.path.join(tmp, 'p-1.pgm'), 'rb') as f:
                magic, _, _, _, pixels = f.read().split(maxsplit=4)  # P5 W H 255, the pixels
            assert magic == b'P5', magic
            ink = sum(1 for v in pixels if v < 128)
            assert ink > 0, 'the printed page is blank'
    finally:
        b.close()


def background_tab_comes_up_when_shown(site):
    """A pupil who opens the kit in a tab behind the one in front: a hidden
    page may wait, but it comes up once it is shown."""
    b = Browser()
    try:
        b.open(page(site))
        b.wait_screen('main screen in the first tab', is_main, 90)
        two = b.new_page(background=True)
        two.open(page(site))
        time.sleep(10)
        assert two.eval('document.visibilityState') == 'hidden', 'the second tab is not behind the first'
        b.send('Target.activateTarget', targetId=two.target)
        two.call('Page.bringToFront')
        two.wait_screen('main screen once the tab is shown', is_main, 90)
    finally:
        b.close()


def main():
    site = sys.argv[1]
    failed = 0
    for test in (two_pages_share_the_data_folder, whole_picture_and_teacher_keys, layouts_fit, import_names, menus_and_plant3_visit, plant_list_of_eight_and_plant7,
                 saved_program_survives_reload, board_on_web_serial, printer_button_downloads_newest_pdf,
                 background_tab_comes_up_when_shown):
        start = time.monotonic()
        try:
            test(site)
            print(f'web page: {test.__name__} passed ({time.monotonic() - start:.0f} s)')
        except Exception as e:  # noqa: BLE001 - every failure is reported, then the next test runs
            failed += 1
            print(f'web page: {test.__name__} FAILED: {e}')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
