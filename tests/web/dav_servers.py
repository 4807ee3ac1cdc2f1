"""WebDAV servers for the class-folder tests, each an ordinary process on
127.0.0.1 with its own config in a temporary directory: Debian's Apache 2.4
(mod_dav, mod_dav_fs) and lighttpd (mod_webdav). Each serves the page's
site at / and a writable WebDAV folder at /class/ (the same origin), the
folder's files plain files on disk under `self.folder`. Standard library only."""
import os
import pwd
import shutil
import socket
import subprocess
import tempfile
import time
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
            except OSError:
                if self.proc.poll() is not None:
                    break
                time.sleep(0.1)
        raise RuntimeError(f'{self.name} did not start:\n' + open(self.log, errors='replace').read()[-3000:])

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
