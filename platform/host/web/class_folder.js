// The class folder: the page's files in a WebDAV folder (RFC 4918) on the
// school's server, on the page's own origin. It is a store as page_store.js
// describes one (list, read, create, append, remove); when the server does
// not answer, the same calls go to the browser's own store, and what was
// written there meanwhile is sent once the server answers again, never
// replacing anything on it. The teacher's page reads the folder through
// RikoroClassFolder.server(url).
var RikoroClassFolder = (function () {
  'use strict';
  var TIMEOUT_MS = 10000;        // one request; a server that never answers is "no answer"
  var STARTING_MS = 4000;        // the same while the page starts: it waits 10 s in all for its store
  var LISTING_BYTES = 4 << 20;   // a class's folder is a few hundred files
  var LISTING_ENTRIES = 5000;
  var LOCK_SECONDS = 20;         // a save's hold on a name: a page that dies frees it soon (where the server times locks out)
  var BUSY_MS = 30000;           // how long a log record waits for another page's lock
  var PROBE_MS = 5000;           // offline: how often the server is asked again
  var REMEMBER = 'rikoro-class-folder';
  var JOURNAL = 'rikoro-class-journal ';
  var UNRELEASED = 'rikoro-class-locks ';
  var JOURNAL_BYTES = 1 << 20;
  var LABEL = 'RIKORO.LBL';      // each pupil's own: in the browser, never on the class folder

  // The largest file of each kind the page takes from the server: a program
  // is 20 short lines, a day's log a few hundred records.
  function limitOf(name) {
    if (name.indexOf('.') < 0) return 16384;
    if (/\.(PDF|PRN)$/i.test(name)) return 32 << 20;
    return 4 << 20;
  }

  function fold(name) { return name.replace(/[a-z]/g, function (c) { return c.toUpperCase(); }); }

  // A name the kit itself could have written: 8.3 in Shift-JIS bytes (a
  // half-width katakana one byte, other Japanese two), one folder, no device
  // characters. Everything else a server lists is left out.
  function sjisBytes(s) {
    var n = 0;
    for (var i = 0; i < s.length; ++i) {
      var c = s.charCodeAt(i);
      n += c < 0x80 || (c >= 0xff61 && c <= 0xff9f) ? 1 : 2;
    }
    return n;
  }
  function isKitName(name) {
    if (typeof name !== 'string' || !name || name.length > 12) return false;
    if (/[\\\/:*?"<>|\x00-\x20\x7f]/.test(name) || name.charAt(0) === '.') return false;
    var parts = name.split('.');
    if (parts.length > 2) return false;
    var b = sjisBytes(parts[0]);
    return b >= 1 && b <= 8 && (parts.length === 1 || (parts[1].length >= 1 && sjisBytes(parts[1]) <= 3));
  }

  function say(text) {
    var el = typeof document !== 'undefined' && document.getElementById('status');
    if (el) el.textContent = text;
  }

  function sleep(ms) { return new Promise(function (r) { setTimeout(r, ms); }); }

  // A failure of the server, with the text the status line shows.
  // offline: the page goes on in the browser's storage.
  function ServerError(text, offline) {
    var e = new Error(text);
    e.offline = offline;
    return e;
  }

  function sizeText(n) {
    return n >= 1 << 30 ? (n / (1 << 30)).toFixed(1) + ' GB' : n >= 1 << 20 ? (n / (1 << 20)).toFixed(1) + ' MB' :
           Math.ceil(n / 1024) + ' KB';
  }

  // One request. The answer's body is read up to `limit` bytes and no
  // further; the whole exchange ends after TIMEOUT_MS.
  function send(method, url, opts) {
    var abort = new AbortController();
    var timer = setTimeout(function () { abort.abort(); }, opts.timeout || TIMEOUT_MS);
    var timedOut = false;
    abort.signal.addEventListener('abort', function () { timedOut = true; });
    var done = function (v) { clearTimeout(timer); return v; };
    return fetch(url, { method: method, headers: opts.headers || {}, body: opts.body, signal: abort.signal,
                        cache: 'no-store', credentials: 'same-origin', redirect: 'error' })
      .then(function (res) {
        if (res.status >= 500) {
          abort.abort();
          throw ServerError('教室のフォルダーが答えません (' + res.status + ') / the class folder answers ' + res.status, true);
        }
        if (res.status === 401 || res.status === 403) {
          abort.abort();
          throw ServerError('教室のフォルダーに入れません (' + res.status + ') / the class folder refuses this page (' + res.status + ')', true);
        }
        var limit = opts.limit || 65536;  // an answer that is only a status
        var length = Number(res.headers.get('Content-Length'));
        var tooLarge = function () {
          abort.abort();
          return ServerError((opts.what || url) + ': 大きすぎます / too large (over ' + sizeText(limit) + ')', !!opts.offlineWhenLarge);
        };
        if (!(res.status >= 200 && res.status < 300)) {
          abort.abort();
          return done({ status: res.status, headers: res.headers, body: null });
        }
        if (length > limit) throw tooLarge();
        if (!res.body) return done({ status: res.status, headers: res.headers, body: new Uint8Array(0) });
        var reader = res.body.getReader(), chunks = [], total = 0;
        var next = function () {
          return reader.read().then(function (r) {
            if (r.done) {
              var all = new Uint8Array(total), at = 0;
              chunks.forEach(function (c) { all.set(c, at); at += c.length; });
              return done({ status: res.status, headers: res.headers, body: all });
            }
            total += r.value.length;
            if (total > limit) throw tooLarge();
            chunks.push(r.value);
            return next();
          });
        };
        return next();
      })
      .catch(function (e) {
        clearTimeout(timer);
        if (e && e.offline !== undefined) throw e;
        if (timedOut) throw ServerError('教室のフォルダーが ' + (opts.timeout || TIMEOUT_MS) / 1000 + ' 秒答えません / no answer from the class folder', true);
        throw ServerError('教室のフォルダーにつながりません / cannot reach the class folder', true);
      });
  }

  function text(bytes) { return new TextDecoder().decode(bytes); }

  var PROPFIND = '<?xml version="1.0" encoding="utf-8"?><D:propfind xmlns:D="DAV:"><D:prop>' +
                 '<D:resourcetype/><D:getcontentlength/><D:getlastmodified/><D:getetag/></D:prop></D:propfind>';
  var LOCKINFO = '<?xml version="1.0" encoding="utf-8"?><D:lockinfo xmlns:D="DAV:"><D:lockscope><D:exclusive/>' +
                 '</D:lockscope><D:locktype><D:write/></D:locktype><D:owner>rikoro</D:owner></D:lockinfo>';

  // The WebDAV folder itself: every call goes to the server or fails.
  function server(folderUrl) {
    var base = new URL(folderUrl, location.href);
    if (!/\/$/.test(base.pathname)) base.pathname += '/';
    var locks = true;  // until the server says it has none (a class-1 server)
    var timeout = TIMEOUT_MS;
    var request = function (method, u, opts) {
      opts = opts || {};
      opts.timeout = timeout;
      return send(method, u, opts);
    };

    function url(name) { return new URL(encodeURIComponent(name), base).href; }

    // The folder's files: PROPFIND, Depth 1. Hrefs outside the folder, in a
    // subfolder or not a kit name are left out (`ignored` counts them).
    function list() {
      return request('PROPFIND', base.href, {
        headers: { Depth: '1', 'Content-Type': 'application/xml; charset=utf-8' }, body: PROPFIND,
        limit: LISTING_BYTES, what: '教室のフォルダーの一覧 / the class folder\'s listing', offlineWhenLarge: true
      }).then(function (r) {
        if (r.status === 404) throw ServerError('教室のフォルダーがありません / no such class folder: ' + base.pathname, true);
        if (r.status !== 207) throw ServerError('教室のフォルダーの一覧が読めません (' + r.status + ') / the class folder gives no listing', true);
        var doc = new DOMParser().parseFromString(text(r.body), 'application/xml');
        if (doc.getElementsByTagName('parsererror').length)
          throw ServerError('教室のフォルダーの一覧が読めません / the class folder\'s listing is not WebDAV', true);
        var responses = doc.getElementsByTagNameNS('DAV:', 'response');
        if (responses.length > LISTING_ENTRIES)
          throw ServerError('教室のフォルダーのファイルが多すぎます (' + responses.length + ') / too many files in the class folder', true);
        var files = [], ignored = 0, large = [];
        for (var i = 0; i < responses.length; ++i) {
          var f = entry(responses[i]);
          if (f === null) continue;
          if (f === false) ++ignored;
          else if (f.size > limitOf(f.name)) large.push(f.name + ' (' + sizeText(f.size) + ')');
          else files.push(f);
        }
        files.ignored = ignored;
        files.large = large;
        return files;
      });
    }

    function first(el, tag) {
      var found = el.getElementsByTagNameNS('DAV:', tag);
      return found.length ? found[0] : null;
    }

    // One response of the listing: a file, null (the folder itself, a
    // subfolder) or false (a name the kit cannot take).
    function entry(resp) {
      var href = first(resp, 'href');
      if (!href) return false;
      var path;
      try {
        path = new URL(href.textContent.trim(), base).pathname;
      } catch (e) {
        return false;
      }
      if (path.indexOf(base.pathname) !== 0 || new URL(href.textContent.trim(), base).origin !== base.origin) return false;
      var rest = path.slice(base.pathname.length);
      if (rest === '' || first(resp, 'collection')) return null;
      var name;
      try {
        name = decodeURIComponent(rest);
      } catch (e) {
        return false;
      }
      if (!isKitName(name) || rest.indexOf('%2F') >= 0 || rest.indexOf('%2f') >= 0) return false;
      var props = null, stats = resp.getElementsByTagNameNS('DAV:', 'propstat');
      for (var i = 0; i < stats.length && !props; ++i) {
        var st = first(stats[i], 'status');
        if (!st || / 200 /.test(st.textContent + ' ')) props = stats[i];
      }
      if (!props) return false;
      var size = first(props, 'getcontentlength'), when = first(props, 'getlastmodified'), tag = first(props, 'getetag');
      var n = size ? Number(size.textContent.trim()) : 0;
      var mtime = when ? Date.parse(when.textContent.trim()) : 0;
      return { name: name, size: n >= 0 && n < 2e15 ? n : 0, mtime: mtime > 0 ? mtime : 0,
               stamp: (tag ? tag.textContent.trim() : '') + '/' + n + '/' + mtime };
    }

    // The name on the server that `name` is: the exact one first, else one
    // equal without regard to ASCII case.
    function resolve(name, files) {
      var folded = fold(name), other = null;
      for (var i = 0; i < files.length; ++i) {
        if (files[i].name === name) return files[i];
        if (other === null && fold(files[i].name) === folded) other = files[i];
      }
      return other;
    }

    function get(name) {
      var limit = limitOf(name);
      return request('GET', url(name), { limit: limit, what: name }).then(function (r) {
        if (r.status === 404) return null;
        if (r.status !== 200) throw ServerError(name + ': 読めません (' + r.status + ') / cannot read', false);
        return { bytes: r.body, etag: r.headers.get('ETag') };
      });
    }

    function read(name) {
      return get(name).then(function (got) {
        if (got) return got.bytes;
        return list().then(function (files) {
          var f = resolve(name, files);
          return f && f.name !== name ? get(f.name).then(function (g) { return g && g.bytes; }) : null;
        });
      });
    }

    // The locks this page took and could not give back: the server went
    // away before the UNLOCK. A server keeps a lock over its restart, and
    // some never time one out, so the token is kept (in localStorage, over a
    // reload) and the UNLOCK sent (RFC 4918 9.11) before the next LOCK.
    var unreleasedKey = UNRELEASED + base.href;
    function unreleased() {
      var raw;
      try {
        raw = JSON.parse(localStorage.getItem(unreleasedKey) || '[]');
      } catch (e) {
        raw = [];
      }
      return (Array.isArray(raw) ? raw : []).filter(function (u) {
        return u && isKitName(u.name) && typeof u.token === 'string' && u.token.length < 200;
      });
    }
    function keepUnreleased(list) {
      try {
        if (list.length) localStorage.setItem(unreleasedKey, JSON.stringify(list.slice(-50)));
        else localStorage.removeItem(unreleasedKey);
      } catch (e) {}
    }
    // Any answer ends a token: released, or no longer a lock (it timed out,
    // the server forgot it). No answer: it is tried again next time.
    function release() {
      var next = function (all) {
        if (!all.length) return Promise.resolve();
        return request('UNLOCK', url(all[0].name), { headers: { 'Lock-Token': all[0].token } }).then(function () {
          keepUnreleased(unreleased().filter(function (u) { return u.token !== all[0].token; }));
          return next(all.slice(1));
        });
      };
      return next(unreleased()).catch(function () {});
    }

    // An exclusive write lock on one name (RFC 4918 9.10): the token, or
    // 'busy' (another page holds it), or null (the server has no locks).
    function lock(name) {
      if (!locks) return Promise.resolve(null);
      return release().then(function () {
        return request('LOCK', url(name), {
          headers: { Depth: '0', Timeout: 'Second-' + LOCK_SECONDS, 'Content-Type': 'application/xml; charset=utf-8' },
          body: LOCKINFO, limit: 65536
        });
      }).then(function (r) {
        if (r.status === 423) return 'busy';
        var token = r.headers.get('Lock-Token');
        if ((r.status === 200 || r.status === 201) && token) return token.trim();
        if (r.status === 405 || r.status === 501 || r.status === 400 || r.status === 412 || r.status === 415) {
          locks = false;
          return null;
        }
        throw ServerError(name + ': 書けません (LOCK ' + r.status + ') / cannot write', false);
      });
    }

    function unlock(name, token) {
      if (!token) return Promise.resolve();
      return request('UNLOCK', url(name), { headers: { 'Lock-Token': token } }).then(function () {}, function () {
        keepUnreleased(unreleased().concat([{ name: name, token: token }]));
      });
    }

    function put(name, bytes, headers) {
      headers['Content-Type'] = 'application/octet-stream';
      return request('PUT', url(name), { headers: headers, body: bytes }).then(function (r) { return r.status; });
    }

    // A new file, never replacing: the name is locked first, so of two pages
    // saving one name at once one holds it and the other hears 'taken'
    // (servers check If-None-Match and write later, with room between for
    // another PUT). A server without locks gets If-None-Match: * alone.
    function create(name, bytes) {
      return lock(name).then(function (token) {
        if (token === 'busy') return 'busy';
        return list().then(function (files) {
          var f = resolve(name, files);
          // A locked name may already be an empty file (the lock made it, or
          // a page that died holding it): the holder fills it.
          if (f && !(token && f.name === name && f.size === 0)) return 'taken';
          var headers = {};
          if (token) headers.If = '(' + token + ')';
          if (!f) headers['If-None-Match'] = '*';
          return put(name, bytes, headers).then(function (status) {
            if (status === 201 || status === 204 || status === 200) return 'done';
            if (status === 412 || status === 423) return 'taken';
            throw ServerError(name + ': 保存できません (' + status + ') / cannot save', false);
          });
        }).then(function (v) {
          return unlock(name, token).then(function () { return v; });
        }, function (e) {
          return unlock(name, token).then(function () { throw e; });
        });
      });
    }

    // A record at the end of a log: under the name's lock, the file read,
    // and written back with the record only if it is still the one read
    // (If-Match on a strong ETag, If-None-Match: * when it was not there).
    // Another page's lock or a changed file: wait a little, try again.
    function append(name, bytes) {
      var until = Date.now() + BUSY_MS, tries = 0;
      var again = function () {
        if (Date.now() > until) throw ServerError(name + ': ほかのページが書き続けています / another page keeps writing this log', true);
        return sleep(Math.min(2000, 50 * (1 << Math.min(tries++, 5))) * (0.5 + Math.random())).then(attempt);
      };
      // One try: 'done', or null to try again.
      var once = function (target, token) {
        return get(target).then(function (got) {
          var old = got ? got.bytes : new Uint8Array(0);
          var all = new Uint8Array(old.length + bytes.length);
          all.set(old);
          all.set(bytes, old.length);
          var headers = {};
          if (token) headers.If = '(' + token + ')';
          if (!got) {
            if (!token) headers['If-None-Match'] = '*';
          } else if (got.etag && !/^W\//.test(got.etag)) {
            headers['If-Match'] = got.etag;
          } else if (!token) {
            return null;  // a weak tag proves nothing: it turns strong a second later
          }
          return put(target, all, headers).then(function (status) {
            if (status === 201 || status === 204 || status === 200) return 'done';
            if (status === 412 || status === 423) return null;
            throw ServerError(name + ': 書けません (' + status + ') / cannot write', false);
          });
        });
      };
      var attempt = function () {
        return list().then(function (files) {
          var f = resolve(name, files), target = f ? f.name : name;
          return lock(target).then(function (token) {
            if (token === 'busy') return again();
            return once(target, token).then(function (v) {
              return unlock(target, token).then(function () { return v || again(); });
            }, function (e) {
              return unlock(target, token).then(function () { throw e; });
            });
          });
        });
      };
      return attempt();
    }

    function remove(name) {
      return list().then(function (files) {
        var f = resolve(name, files);
        if (!f) return 'missing';
        return request('DELETE', url(f.name)).then(function (r) {
          if (r.status === 404) return 'missing';
          if (r.status >= 200 && r.status < 300) return 'done';
          throw ServerError(name + ': 消せません (' + r.status + ') / cannot delete', false);
        });
      });
    }

    // Whether the folder answers at all (PROPFIND, Depth 0).
    function probe() {
      return request('PROPFIND', base.href, {
        headers: { Depth: '0', 'Content-Type': 'application/xml; charset=utf-8' }, body: PROPFIND, limit: 65536
      }).then(function (r) {
        if (r.status === 404) throw ServerError('教室のフォルダーがありません / no such class folder: ' + base.pathname, true);
        if (r.status !== 207) throw ServerError('教室のフォルダーが WebDAV で答えません (' + r.status + ') / the class folder is not WebDAV', true);
      });
    }

    return { href: base.href, list: list, read: read, create: create, append: append, remove: remove, probe: probe,
             starting: function (on) { timeout = on ? STARTING_MS : TIMEOUT_MS; } };
  }

  // ---- what was written in the browser while the server did not answer ----

  function base64(bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; ++i) s += String.fromCharCode(bytes[i]);
    return btoa(s);
  }
  function unbase64(s) {
    var b = atob(s), out = new Uint8Array(b.length);
    for (var i = 0; i < b.length; ++i) out[i] = b.charCodeAt(i);
    return out;
  }

  // The journal lives in localStorage, shared by the origin's pages; another
  // tab may have written anything there, so each entry is checked.
  function journal(key) {
    function load() {
      var raw = null;
      try {
        raw = JSON.parse(localStorage.getItem(key) || '[]');
      } catch (e) {
        raw = [];
      }
      return (Array.isArray(raw) ? raw : []).filter(function (e) {
        return e && typeof e === 'object' && isKitName(e.name) && typeof e.id === 'string' &&
               (e.op === 'create' || (e.op === 'append' && typeof e.data === 'string' && e.data.length <= JOURNAL_BYTES));
      });
    }
    function store(entries) {
      if (entries.length) localStorage.setItem(key, JSON.stringify(entries));
      else localStorage.removeItem(key);
    }
    // One page at a time changes or sends the journal.
    function held(fn) {
      if (navigator.locks) return navigator.locks.request(key, fn);
      return Promise.resolve().then(fn);
    }
    return { load: load, store: store, held: held };
  }

  var ids = 0;
  function newId() { return Date.now().toString(36) + '.' + Math.random().toString(36).slice(2) + '.' + (++ids); }

  // ---- the store: the server while it answers, the browser while not ----

  function classStore(folderUrl, browserStore) {
    var dav = server(folderUrl);
    var log = journal(JOURNAL + dav.href);
    var online = true, probing = null, sending = false;
    var store = { label: '教室のフォルダー / class folder', onchange: null };

    function goOffline(e) {
      if (online) say(e.message + ' — ブラウザに保存し、つながったら送ります / working in this browser; sent when the server answers');
      online = false;
      if (!probing) probing = setInterval(tryAgain, PROBE_MS);
    }

    function tryAgain() {
      if (sending) return;
      sending = true;
      dav.probe().then(send).then(function (kept) {
        var wasOffline = !online;
        online = true;
        // Saved in the browser while this round was sending, or waiting for a lock: the next round.
        if (!log.load().length) {
          clearInterval(probing);
          probing = null;
        } else if (!probing) {
          probing = setInterval(tryAgain, PROBE_MS);
        }
        if (kept.length) {
          say('同じ名前が教室のフォルダーにあったため、このブラウザに残しました / kept in this browser, the name was taken on the ' +
              'class folder meanwhile: ' + kept.join(' ') + ' (ZIP で保存できます / save them with the ZIP button)');
        } else if (wasOffline) {
          say('教室のフォルダーにつながりました / the class folder answers again');
        }
        if (store.onchange) store.onchange();
      }, function (e) {
        if (e && e.offline === false) say(e.message);
        if (online) goOffline(e);
      }).then(function () { sending = false; });
    }

    // Sends the journal in order. A create whose name was taken on the
    // server meanwhile stays in the browser and is named in `kept`; one
    // whose name another page holds right now waits for the next round.
    function send() {
      return log.held(function () {
        var entries = log.load(), kept = [], waiting = [];
        var next = function () {
          if (!entries.length) {
            log.store(waiting);
            return kept;
          }
          var e = entries[0];
          var done = function () { entries.shift(); return next(); };
          var step = e.op === 'append' ? dav.append(e.name, unbase64(e.data)) :
            browserStore.read(e.name).then(function (bytes) {
              if (!bytes) return 'done';
              return dav.create(e.name, bytes).then(function (r) {
                // A lock held now (another page's save, or this page's own
                // from before the server went away): the next round.
                if (r === 'busy') throw ServerError(e.name + ': busy', false);
                if (r !== 'taken') return r;
                return dav.read(e.name).then(function (there) {
                  if (!there || !same(there, bytes)) kept.push(e.name);
                  return 'done';
                });
              });
            });
          return step.then(done, function (err) {
            if (err && err.offline === false) {
              waiting.push(e);
              return done();
            }
            log.store(waiting.concat(entries));
            throw err;
          });
        };
        return next();
      });
    }

    function same(a, b) {
      if (a.length !== b.length) return false;
      for (var i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
      return true;
    }

    function note(entry) {
      return log.held(function () {
        var entries = log.load();
        entry.id = newId();
        entries.push(entry);
        log.store(entries);
        return entry.id;
      });
    }
    function forget(test) {
      return log.held(function () { log.store(log.load().filter(function (e) { return !test(e); })); });
    }

    // The server first; if it does not answer, the browser (and, for a
    // change, the journal).
    function either(onServer, inBrowser) {
      if (!online) return inBrowser();
      return onServer().catch(function (e) {
        if (!e || !e.offline) {
          if (e && e.message) say(e.message);
          throw e;
        }
        goOffline(e);
        return inBrowser();
      });
    }

    function isLabel(name) { return fold(name) === LABEL; }

    store.list = function () {
      return either(function () {
        return Promise.all([dav.list(), browserStore.list()]).then(function (both) {
          var files = both[0];
          if (files.ignored) say('教室のフォルダーの ' + files.ignored + ' 個の名前は使えません / ' + files.ignored + ' names on the class folder are not the kit\'s');
          if (files.large.length) say('教室のフォルダーのファイルが大きすぎます / too large on the class folder, left out: ' + files.large.join(' '));
          return files.filter(function (f) { return !isLabel(f.name); })
                      .concat(both[1].filter(function (f) { return isLabel(f.name); }));
        });
      }, function () { return browserStore.list(); });
    };
    // A file the server will not give whole (too large, refused) is left
    // out of the folder, and the status line says why.
    store.read = function (name) {
      if (isLabel(name)) return browserStore.read(name);
      return either(function () { return dav.read(name); }, function () { return browserStore.read(name); })
        .catch(function (e) {
          if (!e || e.offline !== false) throw e;
          return null;
        });
    };
    store.create = function (name, bytes) {
      if (isLabel(name)) return browserStore.create(name, bytes);
      return either(function () {
        return dav.create(name, bytes).then(function (r) {
          // Where the server has it, the browser has it too: offline the pupil still sees it.
          if (r === 'done') browserStore.create(name, bytes).catch(function () {});
          return r === 'busy' ? 'taken' : r;  // another pupil is saving that name right now
        });
      }, function () {
        return note({ op: 'create', name: name }).then(function (id) {
          return browserStore.create(name, bytes).then(function (r) {
            if (r === 'taken') return forget(function (e) { return e.id === id; }).then(function () { return r; });
            return r;
          }, function (e) {
            return forget(function (x) { return x.id === id; }).then(function () { throw e; });
          });
        });
      });
    };
    store.append = function (name, bytes) {
      if (isLabel(name)) return browserStore.append(name, bytes);
      return either(function () {
        return dav.append(name, bytes).then(function (r) {
          browserStore.append(name, bytes).catch(function () {});
          return r;
        });
      }, function () {
        return note({ op: 'append', name: name, data: base64(bytes) }).then(function () {
          return browserStore.append(name, bytes);
        });
      });
    };
    store.remove = function (name) {
      if (isLabel(name)) return browserStore.remove(name);
      return either(function () {
        return dav.remove(name).then(function (r) {
          browserStore.remove(name).catch(function () {});
          return r;
        });
      }, function () {
        // Offline, only the browser's copy goes: nothing is deleted on the
        // server that the pupil cannot see.
        return forget(function (e) { return e.op === 'create' && fold(e.name) === fold(name); }).then(function () {
          return browserStore.remove(name);
        });
      });
    };

    // Starting: the server is asked once, briefly; what an earlier page
    // left in the journal goes out first.
    dav.starting(true);
    var started = function () { dav.starting(false); };
    var wrapped = store.list;
    store.list = function () {
      store.list = wrapped;
      return wrapped().then(function (v) { started(); return v; }, function (e) { started(); throw e; });
    };
    return dav.probe().then(function () {
      say('教室のフォルダー / class folder: ' + dav.href);
      if (log.load().length) setTimeout(tryAgain, 0);  // while the kit starts
      return store;
    }, function (e) {
      goOffline(e);
      return store;
    });
  }

  // ---- which folder ----

  // ?class=URL for this page; else the one the class-folder button kept.
  // Only a folder on the page's own origin.
  function chosen(params) {
    var v = params.get('class');
    if (v === null) {
      try {
        v = localStorage.getItem(REMEMBER);
      } catch (e) {
        v = null;
      }
    }
    if (!v) return null;
    var u;
    try {
      u = new URL(v, location.href);
    } catch (e) {
      say('教室のフォルダーの URL が読めません / not a URL: ' + v);
      return null;
    }
    if (u.origin !== location.origin || !/^https?:$/.test(u.protocol)) {
      say('教室のフォルダーはこのページと同じサーバーに置きます / the class folder must be on this page\'s server: ' + v);
      return null;
    }
    return u.href;
  }

  function addButton() {
    var tools = document.getElementById('tools');
    if (!tools || document.getElementById('class-folder')) return;
    var b = document.createElement('button');
    b.id = 'class-folder';
    b.textContent = '教室のフォルダー / class folder';
    b.addEventListener('click', function () {
      var now = '';
      try {
        now = localStorage.getItem(REMEMBER) || '';
      } catch (e) {}
      var v = window.prompt('教室のフォルダーの URL (空欄: このブラウザだけ) / the class folder\'s URL (empty: this browser only)', now);
      if (v === null) return;
      v = v.trim();
      if (v) localStorage.setItem(REMEMBER, v);
      else localStorage.removeItem(REMEMBER);
      var p = new URLSearchParams(location.search);
      p.delete('class');
      location.search = p.toString();
    });
    tools.appendChild(b);
  }

  // ?label=ABCD: this page's pupil, written to the browser's label file.
  // Up to 4 letters, digits or half-width katakana (Shift-JIS one byte each).
  function setLabel(params, browserStore) {
    var label = params.get('label');
    if (label === null) return Promise.resolve();
    if (!/^[0-9A-Za-z\uff66-\uff9f]{1,4}$/.test(label)) {
      say('ラベルは半角4文字までです / the label is up to 4 letters, digits or half-width kana: ' + label);
      return Promise.resolve();
    }
    var bytes = new Uint8Array(label.length + 2);
    for (var i = 0; i < label.length; ++i) {
      var c = label.charCodeAt(i);
      bytes[i] = c < 0x80 ? c : c - 0xff61 + 0xa1;
    }
    bytes.set([13, 10], label.length);
    return browserStore.remove(LABEL).then(function () { return browserStore.create(LABEL, bytes); });
  }

  if (typeof RikoroStore !== 'undefined') {
    RikoroStore.add(function (params, browserStore) {
      var u = chosen(params);
      if (!u) return null;
      return setLabel(params, browserStore).then(function () { return classStore(u, browserStore); });
    });
    if (typeof document !== 'undefined') {
      if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', addButton);
      else addButton();
    }
  }

  return { server: server, chosen: chosen, isKitName: isKitName, say: say };
})();
