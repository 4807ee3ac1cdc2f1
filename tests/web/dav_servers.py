"""WebDAV servers for the class-folder tests, each an ordinary process on
127.0.0.1 with its own config in a temporary directory: Debian's Apache 2.4
(mod_dav, mod_dav_fs) and lighttpd (mod_webdav). Each serves the page's
site at / and a writable WebDAV folder at /class/ (the same origin), the
folder's files plain files on disk under `self.folder`. Standard library only."""
import http.client
import os
import pwd
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


class DavServer:
    name = ''

    def __init__(self, site):
        self.site = os.path.abspath(site)
        self.port = free_port()
        self.tmp = tempfile.mkdtemp(prefix=f'rikoro-{self.name}-')
        os.chmod(self.tmp, 0o755)  # the server's own user reaches the folder
        self.root = os.path.join(self.tmp, 'class')  # the class folder on the server's disk
        os.makedirs(self.root)
        self.folder = self.root
        self.proc = None
        self.log = os.path.join(self.tmp, 'server.log')
        self.configure()

    @property
    def origin(self):
        return f'http://127.0.0.1:{self.port}'

    def class_url(self, sub=''):
        return self.origin + '/class/' + sub

    def start(self):
        with open(self.log, 'ab') as log:
            self.proc = subprocess.Popen(self.command(), stdout=log, stderr=subprocess.STDOUT,
                                         start_new_session=True)
        until = time.monotonic() + 30
        while time.monotonic() < until:
            try:
                urllib.request.urlopen(self.origin + '/', timeout=2).read()
                return self
            except urllib.error.HTTPError:
                return self  # it answers; what it answers is the tests' to judge
            except OSError:
                if self.proc.poll() is not None:
                    break
                time.sleep(0.1)
        said = ''.join(open(f, errors='replace').read()[-3000:] for f in (self.log, os.path.join(self.tmp, 'error.log'))
                       if os.path.exists(f))
        raise RuntimeError(f'{self.name} did not start:\n' + said)

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc = None
        # Until the port is free again, a restart could not bind it.
        until = time.monotonic() + 15
        while time.monotonic() < until:
            with socket.socket() as s:
                if s.connect_ex(('127.0.0.1', self.port)) != 0:
                    return
            time.sleep(0.1)

    def lockable(self, name):
        """Whether a page could lock `name` now: an exclusive LOCK of this
        process's own is granted (and given back at once), not refused 423."""
        path = '/class/' + urllib.parse.quote(name)

        def ask(method, headers, body=None):
            c = http.client.HTTPConnection('127.0.0.1', self.port, timeout=10)
            try:
                c.request(method, path, body=body, headers=headers)
                r = c.getresponse()
                r.read()
                return r.status, r.getheader('Lock-Token')
            finally:
                c.close()
        status, token = ask('LOCK', {'Depth': '0', 'Timeout': 'Second-10', 'Content-Type': 'application/xml'}, LOCKINFO)
        if status in (200, 201) and token:
            ask('UNLOCK', {'Lock-Token': token})
            return True
        assert status == 423, f'{self.name}: LOCK {name} answered {status}'
        return False

    def close(self):
        self.stop()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.close()


def _serving_user():
    """Apache refuses to serve as root: as root, its children run as www-data."""
    if os.getuid() != 0:
        return pwd.getpwuid(os.getuid()).pw_name, None
    return 'www-data', pwd.getpwnam('www-data')


class Apache(DavServer):
    name = 'apache'

    def configure(self):
        user, entry = _serving_user()
        self.lock_dir = os.path.join(self.tmp, 'lock')
        os.makedirs(self.lock_dir)
        if entry:
            for d in (self.root, self.lock_dir):
                os.chown(d, entry.pw_uid, entry.pw_gid)
            # The site may lie where www-data cannot read it (a clone in /root).
            shutil.copytree(self.site, os.path.join(self.tmp, 'site'))
            self.site = os.path.join(self.tmp, 'site')
        mods = '/usr/lib/apache2/modules'
        conf = f"""
ServerRoot "{self.tmp}"
PidFile "{self.tmp}/apache.pid"
Mutex file:{self.tmp}
Listen 127.0.0.1:{self.port}
ServerName 127.0.0.1
User {user}
Group {user if not entry else 'www-data'}
LoadModule mpm_event_module {mods}/mod_mpm_event.so
LoadModule authz_core_module {mods}/mod_authz_core.so
LoadModule mime_module {mods}/mod_mime.so
LoadModule dir_module {mods}/mod_dir.so
LoadModule alias_module {mods}/mod_alias.so
LoadModule dav_module {mods}/mod_dav.so
LoadModule dav_fs_module {mods}/mod_dav_fs.so
ErrorLog "{self.tmp}/error.log"
LogLevel warn
TypesConfig /etc/mime.types
DocumentRoot "{self.site}"
DirectoryIndex index.html
DavLockDB "{self.lock_dir}/DavLock"
<Directory />
  Require all granted
  AllowOverride None
</Directory>
Alias /class "{self.root}"
<Directory "{self.root}">
  Dav On
  Options None
  AllowOverride None
  Require all granted
</Directory>
"""
        self.conf = os.path.join(self.tmp, 'apache.conf')
        with open(self.conf, 'w') as f:
            f.write(conf)

    def command(self):
        return ['/usr/sbin/apache2', '-f', self.conf, '-DFOREGROUND']


class Lighttpd(DavServer):
    name = 'lighttpd'

    def configure(self):
        mods = '/usr/lib/lighttpd'
        conf = f"""
server.modules = ("mod_alias", "mod_webdav")
static-file.etags = "enable"
server.max-request-size = 65536
server.module-directory = "{mods}"
server.bind = "127.0.0.1"
server.port = {self.port}
server.document-root = "{self.site}"
server.errorlog = "{self.tmp}/error.log"
server.pid-file = "{self.tmp}/lighttpd.pid"
index-file.names = ("index.html")
mimetype.assign = (".html" => "text/html; charset=utf-8", ".js" => "text/javascript",
                   ".svg" => "image/svg+xml", ".wasm" => "application/wasm", ".txt" => "text/plain")
alias.url = ("/class/" => "{self.root}/")
$HTTP["url"] =^ "/class/" {{
  webdav.activate = "enable"
  webdav.is-readonly = "disable"
  webdav.sqlite-db-name = "{self.tmp}/webdav.sqlite"
}}
"""
        self.conf = os.path.join(self.tmp, 'lighttpd.conf')
        with open(self.conf, 'w') as f:
            f.write(conf)

    def command(self):
        return ['/usr/sbin/lighttpd', '-D', '-f', self.conf]


SERVERS = (Apache, Lighttpd)

LOCKINFO = ('<?xml version="1.0" encoding="utf-8"?><D:lockinfo xmlns:D="DAV:"><D:lockscope><D:exclusive/>'
            '</D:lockscope><D:locktype><D:write/></D:locktype><D:owner>test</D:owner></D:lockinfo>')


# A saved program: output 8 on, then 19 empty steps.
PROGRAM = b'\x8fo\x97\xcd  8\x81@ON\r\n' + b'\r\n' * 19


class BrokenServer:
    """A WebDAV server that misbehaves as `self.mode` says, in this process:
    'huge' lists 100 000 files, 'names' lists names that climb out of the
    folder, 'fail' answers 500 to everything, 'silent' never answers,
    'large' lists a 1 GB file and serves another without end. The page's
    own files it serves as they are."""

    def __init__(self, site):
        import http.server
        import threading
        self.site = os.path.abspath(site)
        self.mode = 'fail'
        self.quit = threading.Event()
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = 'HTTP/1.1'

            def log_message(self, *args):
                pass

            def answer(self, status, body=b'', headers=()):
                self.send_response(status)
                for k, v in headers:
                    self.send_header(k, v)
                self.send_header('Content-Length', str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def handle_any(self):
                n = int(self.headers.get('Content-Length') or 0)
                if n:
                    self.rfile.read(n)
                if not self.path.startswith('/class/'):
                    return self.site_file()
                mode = server.mode
                if mode == 'fail':
                    return self.answer(500, b'<h1>Internal Server Error</h1>')
                if mode == 'silent':
                    server.quit.wait(120)
                    return
                if self.command == 'PROPFIND':
                    return self.listing(mode, self.headers.get('Depth') == '0')
                if self.command == 'GET' and mode == 'large' and self.path.endswith('%EF%BD%B2'):  # ｲ
                    return self.endless()
                if self.command == 'GET' and mode == 'names' and self.path.endswith('%EF%BD%B7'):
                    return self.answer(200, PROGRAM)
                return self.answer(404 if self.command == 'GET' else 403)

            def listing(self, mode, depth0):
                def resp(href, size=20, collection=False):
                    kind = '<D:collection/>' if collection else ''
                    return (f'<D:response><D:href>{href}</D:href><D:propstat><D:prop><D:resourcetype>{kind}'
                            f'</D:resourcetype><D:getcontentlength>{size}</D:getcontentlength><D:getetag>"x"</D:getetag>'
                            '</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>')
                parts = [resp('/class/', 0, True)]
                if not depth0:
                    if mode == 'huge':
                        parts += [resp(f'/class/P{i:05d}') for i in range(100000)]
                    elif mode == 'names':
                        parts += [resp('/class/%EF%BD%B7', len(PROGRAM))]  # ｷ, a good one among them
                        parts += [resp(h) for h in ('/class/..%2F..%2FEVIL', '/class/../index.html', '/etc/passwd',
                                                    'http://elsewhere.example/class/X', '/class/sub/ｱ', '/class/%00A',
                                                    '/class/A%2FB', '/class/TOOLONGNAME12.TXT', '/class/.rikoro')]
                    elif mode == 'large':
                        parts += [resp('/class/%EF%BD%B1', 1 << 30), resp('/class/%EF%BD%B2', 283)]  # ｱ, ｲ
                body = ('<?xml version="1.0" encoding="utf-8"?><D:multistatus xmlns:D="DAV:">' + ''.join(parts) +
                        '</D:multistatus>').encode()
                self.answer(207, body, [('Content-Type', 'application/xml; charset=utf-8')])

            def endless(self):
                self.send_response(200)
                self.send_header('Content-Type', 'application/octet-stream')
                self.send_header('Connection', 'close')
                self.end_headers()
                chunk = b'\x8f' * 65536
                try:
                    for _ in range((1 << 30) // len(chunk)):
                        self.wfile.write(chunk)
                except OSError:
                    pass
                self.close_connection = True

            def site_file(self):
                path = os.path.join(server.site, self.path.split('?')[0].lstrip('/') or 'index.html')
                if '..' in self.path or not os.path.isfile(path):
                    return self.answer(404)
                with open(path, 'rb') as f:
                    body = f.read()
                kind = 'text/html' if path.endswith('.html') else 'text/javascript' if path.endswith('.js') else \
                    'image/svg+xml' if path.endswith('.svg') else 'application/octet-stream'
                self.answer(200, body, [('Content-Type', kind)])

            do_GET = do_PUT = do_PROPFIND = do_LOCK = do_UNLOCK = do_DELETE = do_HEAD = handle_any

        class Server(http.server.ThreadingHTTPServer):
            def handle_error(self, request, client_address):
                pass  # the page hanging up on an answer is what some cases are for

        self.httpd = Server(('127.0.0.1', 0), Handler)
        self.httpd.daemon_threads = True
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    @property
    def origin(self):
        return f'http://127.0.0.1:{self.port}'

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.quit.set()
        self.httpd.shutdown()
        self.httpd.server_close()
