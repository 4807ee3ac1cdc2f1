#!/usr/bin/env python3
"""The page in headless chromium: the main screen, the output menu, a visit
to PLANT3 and back, the plant list of eight and PLANT7, a saved program after a reload, a board on Web Serial,
two print jobs and the printer button's PDF.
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
# version query, reports its input port and A0 while set up, and keeps the
# digital messages it is sent.
FAKE_SERIAL = r"""
(() => {
  window.firmataDigital = [];
  let push, setUp = false;
  const readable = new ReadableStream({ start(c) { push = b => c.enqueue(new Uint8Array(b)); } });
  const writable = new WritableStream({ write(chunk) {
    for (let i = 0; i < chunk.length; ++i) {
      const b = chunk[i];
      if (b === 0xF9 || b === 0xFF) push([0xF9, 2, 5]);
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


def main():
    site = sys.argv[1]
    failed = 0
    for test in (menus_and_plant3_visit, plant_list_of_eight_and_plant7, saved_program_survives_reload,
                 board_on_web_serial, printer_button_downloads_newest_pdf):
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
