// The page's file storage, file by file. Every page of the origin shares it;
// each call is whole and at once towards the others: it runs inside one Web
// Lock and one IndexedDB transaction, and reads what it needs there first.
// A store answers list, read, create (never replacing), append and remove;
// another store (a class folder on a server) can stand in for this one by
// RikoroStore.add. The records keep the form emscripten's IDBFS gave them,
// so files saved by earlier pages are still found.
var RikoroStore = (function () {
  'use strict';
  var DB = '/rikoro', TABLE = 'FILE_DATA', PREFIX = '/rikoro/', VERSION = 21;
  var LOCK = 'rikoro-data';
  var FILE_MODE = 33188;  // a regular file, rw-r--r--
  var providers = [];
  var browserStore = null;

  // ASCII letters without regard to case, as DOS names match.
  function fold(name) { return name.replace(/[a-z]/g, function (c) { return c.toUpperCase(); }); }

  function openDb() {
    return new Promise(function (resolve, reject) {
      var req = indexedDB.open(DB, VERSION);
      req.onupgradeneeded = function () {
        var db = req.result, table;
        if (db.objectStoreNames.contains(TABLE)) table = req.transaction.objectStore(TABLE);
        else table = db.createObjectStore(TABLE);
        if (!table.indexNames.contains('timestamp')) table.createIndex('timestamp', 'timestamp', { unique: false });
      };
      req.onsuccess = function () { resolve(req.result); };
      req.onerror = function () { reject(req.error); };
      req.onblocked = function () { reject(new Error('the browser storage is busy in another page')); };
    });
  }

  function request(req) {
    return new Promise(function (resolve, reject) {
      req.onsuccess = function () { resolve(req.result); };
      req.onerror = function () { reject(req.error); };
    });
  }

  // The names of the files right in the folder.
  function names(table) {
    return request(table.getAllKeys()).then(function (keys) {
      return keys.filter(function (k) {
        return typeof k === 'string' && k.indexOf(PREFIX) === 0 && k.length > PREFIX.length &&
               k.indexOf('/', PREFIX.length) < 0;
      }).map(function (k) { return k.slice(PREFIX.length); });
    });
  }

  function isFile(rec) { return rec && rec.contents instanceof Uint8Array; }

  // The stored name that is `name`: the exact name first, else one equal
  // without regard to case; with its record (null when there is none).
  function find(table, name) {
    return names(table).then(function (all) {
      var folded = fold(name), found = null;
      for (var i = 0; i < all.length; ++i) {
        if (all[i] === name) { found = name; break; }
        if (found === null && fold(all[i]) === folded) found = all[i];
      }
      if (found === null) return null;
      return request(table.get(PREFIX + found)).then(function (rec) {
        return isFile(rec) ? [found, rec] : null;
      });
    });
  }

  function stampOf(rec) {
    if (typeof rec.stamp === 'string') return rec.stamp;
    var t = rec.timestamp instanceof Date ? rec.timestamp.getTime() : 0;
    return t + ':' + rec.contents.length;
  }

  var counter = 0;
  function record(bytes) {
    return { timestamp: new Date(), mode: FILE_MODE, contents: bytes,
             stamp: Date.now().toString(36) + '.' + Math.random().toString(36).slice(2) + '.' + (++counter) };
  }

  function browser() {
    if (browserStore) return browserStore;
    var db = null;
    var ready = function () { return db ? Promise.resolve(db) : openDb().then(function (d) { db = d; return d; }); };
    // One transaction inside the lock every page of the origin takes.
    var atomically = function (mode, work) {
      var run = function () {
        return ready().then(function (d) {
          var tx = d.transaction([TABLE], mode), table = tx.objectStore(TABLE);
          var done = new Promise(function (resolve, reject) {
            tx.oncomplete = resolve;
            tx.onerror = function () { reject(tx.error); };
            tx.onabort = function () { reject(tx.error || new Error('the browser storage refused the change')); };
          });
          return Promise.resolve(work(table)).then(function (answer) {
            return done.then(function () { return answer; });
          }, function (e) {
            try { tx.abort(); } catch (ignored) { /* already over */ }
            throw e;
          });
        });
      };
      return navigator.locks ? navigator.locks.request(LOCK, run) : run();
    };
    browserStore = {
      label: 'ブラウザ / browser',
      list: function () {
        return atomically('readonly', function (table) {
          return Promise.all([request(table.getAllKeys()), request(table.getAll())]).then(function (r) {
            var out = [];
            for (var i = 0; i < r[0].length; ++i) {
              var key = r[0][i], rec = r[1][i];
              if (typeof key !== 'string' || key.indexOf(PREFIX) !== 0 || !isFile(rec)) continue;
              var name = key.slice(PREFIX.length);
              if (!name || name.indexOf('/') >= 0) continue;
              out.push({ name: name, size: rec.contents.length, stamp: stampOf(rec),
                         mtime: rec.timestamp instanceof Date ? rec.timestamp.getTime() : 0 });
            }
            return out;
          });
        });
      },
      read: function (name) {
        return atomically('readonly', function (table) {
          return find(table, name).then(function (f) { return f ? f[1].contents : null; });
        });
      },
      create: function (name, bytes) {
        return atomically('readwrite', function (table) {
          return names(table).then(function (all) {
            var folded = fold(name);
            if (all.some(function (n) { return fold(n) === folded; })) return 'taken';
            return request(table.put(record(new Uint8Array(bytes)), PREFIX + name)).then(function () { return 'done'; });
          });
        });
      },
      append: function (name, bytes) {
        return atomically('readwrite', function (table) {
          return find(table, name).then(function (f) {
            var old = f ? f[1].contents : new Uint8Array(0);
            var all = new Uint8Array(old.length + bytes.length);
            all.set(old, 0);
            all.set(bytes, old.length);
            return request(table.put(record(all), PREFIX + (f ? f[0] : name))).then(function () { return 'done'; });
          });
        });
      },
      remove: function (name) {
        return atomically('readwrite', function (table) {
          return find(table, name).then(function (f) {
            if (!f) return 'missing';
            return request(table.delete(PREFIX + f[0])).then(function () { return 'done'; });
          });
        });
      }
    };
    return browserStore;
  }

  // Files kept in the page only, for a browser whose storage does not answer.
  function memory() {
    var files = new Map();
    var find = function (name) {
      if (files.has(name)) return name;
      var folded = fold(name), found = null;
      files.forEach(function (v, n) { if (found === null && fold(n) === folded) found = n; });
      return found;
    };
    var put = function (name, bytes) { files.set(name, { bytes: bytes, mtime: Date.now(), stamp: String(++counter) }); };
    return {
      label: 'このページだけ / this page only',
      list: function () {
        var out = [];
        files.forEach(function (f, n) { out.push({ name: n, size: f.bytes.length, mtime: f.mtime, stamp: f.stamp }); });
        return Promise.resolve(out);
      },
      read: function (name) {
        var n = find(name);
        return Promise.resolve(n === null ? null : files.get(n).bytes);
      },
      create: function (name, bytes) {
        if (find(name) !== null) return Promise.resolve('taken');
        put(name, new Uint8Array(bytes));
        return Promise.resolve('done');
      },
      append: function (name, bytes) {
        var n = find(name), old = n === null ? new Uint8Array(0) : files.get(n).bytes;
        var all = new Uint8Array(old.length + bytes.length);
        all.set(old, 0);
        all.set(bytes, old.length);
        put(n === null ? name : n, all);
        return Promise.resolve('done');
      },
      remove: function (name) {
        var n = find(name);
        if (n === null) return Promise.resolve('missing');
        files.delete(n);
        return Promise.resolve('done');
      }
    };
  }

  return {
    add: function (provider) { providers.push(provider); },
    browser: browser,
    memory: memory,
    // The first provider that takes the page, else the browser's storage.
    open: function (params) {
      var i = 0;
      var next = function () {
        if (i >= providers.length) return Promise.resolve(browser());
        var p = providers[i++];
        return Promise.resolve().then(function () { return p(params, browser()); }).then(function (store) {
          return store || next();
        });
      };
      return next();
    }
  };
})();
