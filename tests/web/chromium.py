"""Drives headless chromium over its DevTools pipe (fds 3 and 4): the page
on the real clock, so that the browser's storage answers as it does for a
pupil (it does not under --virtual-time-budget). Standard library only."""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time

# Keys as the page's keyboard handler sees them: (key, code, virtual key code).
KEYS = {f'F{n}': (f'F{n}', f'F{n}', 111 + n) for n in range(1, 11)}
KEYS.update({'ESC': ('Escape', 'Escape', 27), 'RET': ('Enter', 'Enter', 13),
             'UP': ('ArrowUp', 'ArrowUp', 38), 'DOWN': ('ArrowDown', 'ArrowDown', 40),
             'LEFT': ('ArrowLeft', 'ArrowLeft', 37), 'RIGHT': ('ArrowRight', 'ArrowRight', 39)})


class Browser:
    def __init__(self, profile=None, width=1280, height=900):
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix='rikoro-chromium-')
        to_browser, self._out = os.pipe()
        self._in, from_browser = os.pipe()

        def fds():
            os.dup2(to_browser, 3)
            os.dup2(from_browser, 4)

        self.proc = subprocess.Popen(
            ['chromium', '--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run',
             '--user-data-dir=' + self.profile, f'--window-size={width},{height}',
             '--remote-debugging-pipe', 'about:blank'],
            pass_fds=(3, 4), preexec_fn=fds, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser)
        os.close(from_browser)
        self._buf = b''
        self._id = 0
        self.session = None
        pages = [t for t in self.call('Target.getTargets')['targetInfos'] if t['type'] == 'page']
        self.session = self.call('Target.attachToTarget', targetId=pages[0]['targetId'], flatten=True,
                                 session=False)['sessionId']
        self.call('Page.enable')
        self.call('Performance.enable')

    def call(self, method, session=True, **params):
        self._id += 1
        msg = {'id': self._id, 'method': method, 'params': params}
        if session and self.session:
            msg['sessionId'] = self.session
        os.write(self._out, json.dumps(msg).encode() + b'\0')
        while True:
            while b'\0' in self._buf:
                raw, self._buf = self._buf.split(b'\0', 1)
                reply = json.loads(raw)
                if reply.get('id') == self._id:
                    if 'error' in reply:
                        raise RuntimeError(f'{method}: {reply["error"]}')
                    return reply['result']
            chunk = os.read(self._in, 1 << 20)
            if not chunk:
                raise RuntimeError('chromium has gone')
            self._buf += chunk

    def before_each_page(self, source):
        """Script run in every page before its own (a stand-in for a device API)."""
        self.call('Page.addScriptToEvaluateOnNewDocument', source=source)

    def open(self, url):
        self.call('Page.navigate', url=url)

    def reload(self):
        self.call('Page.reload')

    def eval(self, expression):
        r = self.call('Runtime.evaluate', expression=expression, returnByValue=True)
        return r['result'].get('value')

    def screen(self):
        """The 25 text rows the page mirrors for screen readers."""
        return (self.eval("(document.getElementById('screen-text')||{}).textContent||''") or '').split('\n')

    def wait_screen(self, what, test, seconds=90):
        until = time.monotonic() + seconds
        while time.monotonic() < until:
            rows = self.screen()
            if test(rows):
                return rows
            time.sleep(0.25)
        status = self.eval("(document.getElementById('status')||{}).textContent||''")
        raise AssertionError(f'no {what} after {seconds} s; status "{status}"; the screen:\n' + '\n'.join(rows))

    def key(self, name):
        key, code, vk = KEYS[name]
        for kind in ('rawKeyDown', 'keyUp'):
            self.call('Input.dispatchKeyEvent', type=kind, key=key, code=code,
                      windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk)

    def screenshot(self, path):
        with open(path, 'wb') as f:
            f.write(base64.b64decode(self.call('Page.captureScreenshot', format='png')['data']))

    def metrics(self):
        return {m['name']: m['value'] for m in self.call('Performance.getMetrics')['metrics']}

    def close(self):
        try:
            self.call('Browser.close', session=False)
        except (RuntimeError, OSError):
            pass
        try:
            self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)
