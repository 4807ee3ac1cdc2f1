// The kit's data folder in emscripten's file system as the mirror of the
// page's store (page_store.js). The kit asks for a refresh before it looks
// at a name and hands every change here as one call on the store, which is
// made there first and then in the mirror: a page never writes back, or
// deletes, a file it did not itself change. The page's own buttons (import,
// downloads) take their turn in the same queue.
var RikoroFolder = (function () {
  'use strict';
  var DIR = '/rikoro';
  var store = null;
  var known = new Map();  // name -> the store's stamp of the bytes in the mirror
  var queue = Promise.resolve();
  var mirroring = false;  // the mirror's own writes, not the kit's
  // The most of one file the mirror takes from the store: far more than any
  // file the kit writes, far less than would choke the page.
  var MAX_FILE = 16 * 1024 * 1024;
  // The codes the kit reads (web_shared_folder.cpp).
  var DONE = 0, TAKEN = 1, MISSING = 2, FULL = 3, FAILED = 4;

  // The hand-over file belongs to this page's visit to a plant: another
  // page must neither take it back nor be stopped by it.
  function isPrivate(name) { return /^rikoro\$\$$/i.test(name); }

  // A name from the store is untrusted: only a plain name of this folder
  // that the kit's names can be, and never the page's scratch files.
  function isSafe(name) {
    return typeof name === 'string' && name.length > 0 && name.length <= 64 && name !== '.' && name !== '..' &&
           !/[\/\\\x00-\x1f\x7f]/.test(name) && name[0] !== '.' && !isPrivate(name);
  }

  function path(name) { return DIR + '/' + name; }

  function exists(name) {
    try {
      return FS.isFile(FS.stat(path(name)).mode);
    } catch (e) {
      return false;
    }
  }

  function put(name, bytes, mtime) {
    mirroring = true;
    try {
      FS.writeFile(path(name), bytes);
      if (mtime) FS.utime(path(name), mtime, mtime);
    } finally {
      mirroring = false;
    }
  }

  function drop(name) {
    try {
      FS.unlink(path(name));
    } catch (e) { /* not in the mirror */ }
  }

  // One call at a time per page, in order.
  function serial(work) {
    var run = queue.then(work);
    queue = run.catch(function () {});
    return run;
  }

  function failure(e) {
    if (e && e.name === 'QuotaExceededError') return FULL;
    console.warn('rikoro: the data folder: ' + (e && e.message ? e.message : e));
    return FAILED;
  }

  function refreshNow() {
    return store.list().then(function (list) {
      if (!Array.isArray(list)) throw new Error('the store gave no list');
      var seen = new Set(), reads = [];
      list.forEach(function (f) {
        if (!f || !isSafe(f.name) || seen.has(f.name)) return;
        seen.add(f.name);
        var stamp = String(f.stamp);
        if (known.get(f.name) === stamp && exists(f.name)) return;
        if (!(f.size <= MAX_FILE)) return;
        reads.push(store.read(f.name).then(function (bytes) {
          if (!(bytes instanceof Uint8Array) || bytes.length > MAX_FILE) return;
          put(f.name, bytes, Number(f.mtime) > 0 ? Number(f.mtime) : Date.now());
          known.set(f.name, stamp);
        }));
      });
      return Promise.all(reads).then(function () {
        known.forEach(function (stamp, name) {
          if (!seen.has(name)) {
            drop(name);
            known.delete(name);
          }
        });
        return DONE;
      });
    });
  }

  function refresh() { return serial(refreshNow).catch(failure); }

  function create(name, bytes) {
    return serial(function () {
      if (isPrivate(name)) {
        if (exists(name)) return TAKEN;
        put(name, bytes);
        return DONE;
      }
      return store.create(name, bytes).then(function (r) {
        if (r === 'taken') return TAKEN;
        if (r !== 'done') throw new Error('the store answered ' + r);
        put(name, bytes);
        known.set(name, null);  // the next refresh reads back what the store holds
        return DONE;
      });
    }).catch(failure);
  }

  function append(name, bytes) {
    return serial(function () {
      var mirrorAppend = function () {
        var old = exists(name) ? FS.readFile(path(name)) : new Uint8Array(0);
        var all = new Uint8Array(old.length + bytes.length);
        all.set(old, 0);
        all.set(bytes, old.length);
        put(name, all);
      };
      if (isPrivate(name)) {
        mirrorAppend();
        return DONE;
      }
      return store.append(name, bytes).then(function (r) {
        if (r !== 'done') throw new Error('the store answered ' + r);
        mirrorAppend();
        known.set(name, null);
        return DONE;
      });
    }).catch(failure);
  }

  function remove(name) {
    return serial(function () {
      if (isPrivate(name)) {
        if (!exists(name)) return MISSING;
        drop(name);
        return DONE;
      }
      return store.remove(name).then(function (r) {
        drop(name);
        known.delete(name);
        return r === 'missing' ? MISSING : DONE;
      });
    }).catch(failure);
  }

  // A file the kit made in the folder without asking (the printer's PDF of
  // a job, opened as a new file): stored under its name, or the next free
  // one of its kind (NAME-2.PDF, ...) when another page took the name.
  function adopt(name) {
    if (!isSafe(name)) return;
    serial(function () {
      var bytes = FS.readFile(path(name)), dot = name.lastIndexOf('.');
      var stem = dot > 0 ? name.slice(0, dot) : name, ext = dot > 0 ? name.slice(dot) : '';
      var attempt = function (n) {
        var as = n === 1 ? name : stem + '-' + n + ext;
        if (n > 1 && exists(as)) return attempt(n + 1);
        return store.create(as, bytes).then(function (r) {
          if (r === 'taken') {
            if (n >= 999) throw new Error(name + ': no free name left');
            return attempt(n + 1);
          }
          if (as !== name) {
            mirroring = true;
            try { FS.rename(path(name), path(as)); } finally { mirroring = false; }
          }
          known.set(as, null);
        });
      };
      return attempt(1);
    }).catch(failure);
  }

  function watchNewFiles() {
    var close = FS.close;
    FS.close = function (stream) {
      var made = !mirroring && (stream.flags & 64 /* O_CREAT */) && (stream.flags & 128 /* O_EXCL */) &&
                 typeof stream.path === 'string' && stream.path.indexOf(DIR + '/') === 0;
      var r = close.apply(this, arguments);
      if (made) adopt(stream.path.slice(DIR.length + 1));
      return r;
    };
  }

  return {
    DIR: DIR,
    // Before the kit starts: the store, the folder and its first refresh.
    start: function (chosen) {
      store = chosen;
      try { FS.mkdir(DIR); } catch (e) { /* there already */ }
      watchNewFiles();
      return serial(refreshNow);
    },
    store: function () { return store; },
    refresh: refresh,
    create: create,
    append: append,
    remove: remove,
    isSafe: isSafe,
    DONE: DONE, TAKEN: TAKEN
  };
})();
