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
             'LEFT': ('ArrowLeft', 'ArrowLeft', 37), 'RIGHT': ('ArrowRight', 'ArrowRight', 39),
             'STOP': ('Pause', 'Pause', 19)})


class Browser:
    """One chromium with one profile; its first page is `page`, and the
    methods of a Page called on the browser go to that page."""

    def __init__(self, profile=None, width=1280, height=900, scale=None):
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix='rikoro-chromium-')
        to_browser, self._out = os.pipe()
        self._in, from_browser = os.pipe()

        def fds():
            os.dup2(to_browser, 3)
            os.dup2(from_browser, 4)

        args = ['chromium', '--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run',
                '--user-data-dir=' + self.profile, f'--window-size={width},{height}',
                '--remote-debugging-pipe', 'about:blank']
        if scale:
            args.insert(-1, f'--force-device-scale-factor={scale}')
        self.proc = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=fds,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser)
        os.close(from_browser)
        self._buf = b''
        self._id = 0
        self.watched = set()  # the events of these methods are kept in self.events, the rest dropped
        self.events = []
        targets = [t for t in self.send('Target.getTargets')['targetInfos'] if t['type'] == 'page']
        self.page = Page(self, targets[0]['targetId'])

    def send(self, method, session=None, **params):
        self._id += 1
        msg = {'id': self._id, 'method': method, 'params': params}
        if session:
            msg['sessionId'] = session
        os.write(self._out, json.dumps(msg).encode() + b'\0')
        while True:
            while b'\0' in self._buf:
                raw, self._buf = self._buf.split(b'\0', 1)
                reply = json.loads(raw)
                if reply.get('id') == self._id:
                    if 'error' in reply:
                        raise RuntimeError(f'{method}: {reply["error"]}')
                    return reply['result']
                if reply.get('method') in self.watched:
                    self.events.append(reply)
            chunk = os.read(self._in, 1 << 20)
            if not chunk:
                raise RuntimeError('chromium has gone')
            self._buf += chunk

    def new_page(self, url='about:blank', background=False, window=False):
        """Another tab of this profile: opened behind the first (`background`),
        or in a window of its own, where it is shown as the first one is."""
        target = self.send('Target.createTarget', url=url, background=background, newWindow=window)['targetId']
        return Page(self, target)

    def __getattr__(self, name):
        if name == 'page':
            raise AttributeError(name)
        return getattr(self.page, name)

    def close(self):
        try:
            self.send('Browser.close')
        except (RuntimeError, OSError):
            pass
        try:
            self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """One tab, over its own DevTools session."""

    def __init__(self, browser, target):
        self.browser = browser
        self.target = target
        self.session = browser.send('Target.attachToTarget', targetId=target, flatten=True)['sessionId']
        self.call('Page.enable')
        self.call('Performance.enable')

    def call(self, method, **params):
        return self.browser.send(method, session=self.session, **params)

    def before_each_page(self, source):
        """Script run in every page before its own (a stand-in for a device API)."""
        self.call('Page.addScriptToEvaluateOnNewDocument', source=source)

    def open(self, url):
        self.call('Page.navigate', url=url)

    def reload(self):
        self.call('Page.reload')

    def show(self):
        """Brings this tab to the front."""
        self.call('Page.bringToFront')

    def eval(self, expression, wait=False):
        r = self.call('Runtime.evaluate', expression=expression, returnByValue=True, awaitPromise=wait)
        if 'exceptionDetails' in r:
            raise RuntimeError(f'{expression[:60]}: {r["exceptionDetails"]}')
        return r['result'].get('value')

    def status(self):
        return self.eval("(document.getElementById('status')||{}).textContent||''")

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
        raise AssertionError(f'no {what} after {seconds} s; status "{self.status()}"; the screen:\n' + '\n'.join(rows))

    def key(self, name, shift=False, ctrl=False):
        """A key by its KEYS name, or a character; with SHIFT held around it,
        or with Ctrl as a modifier."""
        if name in KEYS:
            key, code, vk = KEYS[name]
            text = None
        else:
            key, code, vk = name, '', ord(name.upper()) if len(name) == 1 and name.isalnum() else 0
            text = None if ctrl else name
        modifiers = 2 if ctrl else 0
        if shift:
            self.call('Input.dispatchKeyEvent', type='rawKeyDown', key='Shift', code='ShiftLeft',
                      windowsVirtualKeyCode=16, modifiers=8)
        for kind in ('keyDown' if text else 'rawKeyDown', 'keyUp'):
            event = dict(type=kind, key=key, code=code, windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk,
                         modifiers=modifiers | (8 if shift else 0))
            if text and kind == 'keyDown':
                event['text'] = text
            self.call('Input.dispatchKeyEvent', **event)
        if shift:
            self.call('Input.dispatchKeyEvent', type='keyUp', key='Shift', code='ShiftLeft',
                      windowsVirtualKeyCode=16)

    def keys(self, names, pause=0.3):
        """Keys one after another, a pause between (the kit takes each with its tone)."""
        for n in names:
            self.key(n)
            time.sleep(pause)

    def screenshot(self, path):
        with open(path, 'wb') as f:
            f.write(base64.b64decode(self.call('Page.captureScreenshot', format='png')['data']))

    def metrics(self):
        return {m['name']: m['value'] for m in self.call('Performance.getMetrics')['metrics']}
