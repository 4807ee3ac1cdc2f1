// The page's side of the web backend, run before the kit starts (emcc
// --pre-js): the canvas, keys and on-screen buttons, tones, the text mirror,
// the data folder's buttons and downloads.
var Rikoro = (function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var input = [];  // lines for the kit (web_backend.cpp reads them)
  var inputFlag = 0;  // the kit's word set to 1 when lines wait, so it need not ask at each poll
  var wake = null;
  var canvas = null, context = null;
  var board = null, boardContext = null;  // the board's part of the picture, shown on its own when narrow
  var BOARD_X = 640;  // the board's left edge in the picture
  var NARROW = 700;   // a window narrower than this shows the board under the screen
  var fittedScale = 0;  // the device scale the picture was last fitted to
  var picture = null, pictureAt = 0;  // the kit's picture, seen in its memory
  var audio = null, toneEnd = 0, audioIdleTimer = null;
  var shiftKey = false, shiftLatch = false, shiftSent = false;
  var unsaved = false;  // the kit's program has changed since it was last saved
  // The board on Web Serial: the port the pupil chose, what it sent, whether
  // the kit's Firmata device holds it.
  var serial = { port: null, writer: null, inbox: [], taken: false };

  function $(id) { return document.getElementById(id); }

  function send(line) {
    input.push(line);
    if (inputFlag) HEAP32[inputFlag >> 2] = 1;
    if (wake) wake();
  }

  // SHIFT is down while the key is held or the button is latched.
  function updateShift() {
    var on = shiftKey || shiftLatch;
    if (on !== shiftSent) {
      shiftSent = on;
      send(on ? 'SHIFT-DOWN' : 'SHIFT-UP');
    }
    var keys = document.querySelectorAll('[data-fn]');
    for (var i = 0; i < keys.length; ++i) {
      var n = Number(keys[i].dataset.fn);
      keys[i].textContent = 'f\u00b7' + (on ? n + 10 : n);
    }
    $('shift').setAttribute('aria-pressed', shiftLatch ? 'true' : 'false');
  }

  // Browsers start sound only after a gesture on the page.
  function startAudio() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!audio && Context) audio = new Context();
  }

  function tone(hz, seconds) {
    if (!audio || !(seconds > 0) || !(hz > 0)) return;
    if (audio.state !== 'running') audio.resume();
    var now = audio.currentTime;
    var start = toneEnd > now && toneEnd < now + 0.5 ? toneEnd : now;  // never lag behind the screen
    var osc = audio.createOscillator(), gain = audio.createGain();
    osc.type = 'square';
    osc.frequency.value = hz;
    gain.gain.value = 0.06;
    osc.connect(gain).connect(audio.destination);
    osc.start(start);
    osc.stop(start + Math.min(seconds, 10));
    toneEnd = start + Math.min(seconds, 10);
    // A running audio context costs time even when silent: suspend it after the tones.
    clearTimeout(audioIdleTimer);
    audioIdleTimer = setTimeout(function () { if (audio.currentTime >= toneEnd) audio.suspend(); },
                                (toneEnd - now) * 1000 + 1000);
  }

  var KEYS = {
    ArrowUp: 'UP', ArrowDown: 'DOWN', ArrowLeft: 'LEFT', ArrowRight: 'RIGHT', Escape: 'ESC',
    Enter: 'RET', Pause: 'STOP', F12: 'STOP', End: 'HELP', F11: 'HELP'
  };
  for (var f = 1; f <= 10; ++f) KEYS['F' + f] = 'F' + f;

  // The key typed with Ctrl that the kit takes (web_backend.cpp hands it
  // to the kit's Ctrl keys): a letter, Space (pause), - and the keypad's
  // minus (slower), = + ^ and the keypad's plus (faster).
  function ctrlKeyOf(e) {
    if (e.code === 'NumpadSubtract') return '-';
    if (e.code === 'NumpadAdd') return '+';
    if (e.key === ' ' || e.code === 'Space') return ' ';
    if (e.key.length === 1 && /^[a-z\-_=+^]$/i.test(e.key)) return e.key;
    return null;
  }

  // Every key the kit takes has the browser's own use of it prevented
  // (Ctrl+- must not zoom, F5 not reload, Ctrl+N not open a window where
  // the browser lets a page keep it).
  function onKeyDown(e) {
    if (e.target.closest && e.target.closest('#tools')) return;
    if (e.isComposing || e.keyCode === 229) return;  // the input method's: its text comes whole
    startAudio();
    if (e.key === 'Shift') {
      shiftKey = true;
      updateShift();
      return;
    }
    var item = KEYS[e.key];
    if (item) {
      e.preventDefault();
      send(item);
    } else if (e.ctrlKey && !e.altKey && !e.metaKey) {
      var c = ctrlKeyOf(e);
      if (c) {
        e.preventDefault();
        send('@ctrl ' + c);
      }
    } else if (e.key.length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey) {
      e.preventDefault();
      send('@text ' + e.key);
    }
  }

  // Text from an input method or a soft keyboard (a kana keyboard's ﾝ, ﾐ)
  // reaches the kit as the keys it spells; the field is emptied each time.
  function onTyped(text) {
    var field = $('typing');
    if (text) send('@text ' + text.replace(/[\r\n]/g, ''));
    field.value = '';
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) return document.exitFullscreen();
    if (!document.documentElement.requestFullscreen) return status('このブラウザでは全画面にできません / no full screen here');
    document.documentElement.requestFullscreen().then(function () {
      // Ctrl+N, Ctrl+W, Ctrl+T reach the kit only while the keyboard is locked.
      if (navigator.keyboard && navigator.keyboard.lock) return navigator.keyboard.lock();
    }).catch(function (e) { status('全画面にできません / no full screen: ' + e.message); });
  }

  function onKeyUp(e) {
    if (e.key === 'Shift') {
      shiftKey = false;
      updateShift();
    }
  }

  // Pointer on a canvas, in picture pixels (the board is on the screen's
  // right, from BOARD_X). Both show the picture's full height, at one scale.
  function canvasPoint(e, on, left) {
    var r = on.getBoundingClientRect(), k = on.height / r.height;
    return [left + Math.floor((e.clientX - r.left) * k), Math.floor((e.clientY - r.top) * k)];
  }

  // The largest whole number of device pixels per kit pixel that fits
  // without scrolling, with the buttons under the picture or, where that
  // gives a larger picture, beside it. Nothing fits whole: the fitting
  // fraction (still unblurred by the browser). A narrow window (a phone):
  // the screen and chart across the full width (the fraction that takes),
  // the board under them at a whole number of device pixels per kit pixel,
  // the buttons under the board.
  function fit() {
    var dpr = fittedScale = window.devicePixelRatio || 1;
    var margin = 16, gap = 8;
    var body = document.body, panel = $('panel');
    var narrow = window.innerWidth < NARROW;
    body.classList.toggle('narrow', narrow);
    var w = document.documentElement.clientWidth - margin, h = window.innerHeight - margin;
    if (narrow) {
      body.classList.remove('side');
      var s = w / BOARD_X, b = Math.max(1, Math.floor(dpr * Math.max(s, 1))) / dpr;
      canvas.style.width = w + 'px';
      canvas.style.height = canvas.height * s + 'px';
      board.style.width = board.width * b + 'px';
      board.style.height = board.height * b + 'px';
      return;
    }
    var scaleFor = function (side) {
      body.classList.toggle('side', side);
      var cw = side ? w - panel.offsetWidth - gap : w, ch = side ? h : h - panel.offsetHeight - gap;
      return Math.min(cw * dpr / canvas.width, ch * dpr / canvas.height);
    };
    var below = scaleFor(false), beside = scaleFor(true);
    var side = Math.floor(beside) > Math.floor(below);
    body.classList.toggle('side', side);
    var scale = Math.floor(side ? beside : below);
    if (scale < 1) scale = Math.min(side ? beside : below, 1);
    canvas.style.width = canvas.width * scale / dpr + 'px';
    canvas.style.height = canvas.height * scale / dpr + 'px';
  }

  // A new device scale (the page moved to another display, or zoomed) fits
  // again: at the media query's change, and where a browser changes the
  // scale without it (or with a resize sent before the new scale), at the
  // kit's next wait (it waits at least once a second).
  function watchDeviceScale() {
    if (!window.matchMedia) return;
    var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    var changed = function () {
      query.removeEventListener('change', changed);
      fit();
      watchDeviceScale();
    };
    query.addEventListener('change', changed);
  }

  function setUpPage() {
    canvas = $('screen');
    // Desynchronized: a put is shown without a new frame of the whole page,
    // which costs the browser about half as much at each of the kit's frames.
    context = canvas.getContext('2d', { desynchronized: true });
    board = $('board');
    boardContext = board.getContext('2d', { desynchronized: true });
    document.addEventListener('keydown', onKeyDown);
    var typing = $('typing');
    typing.addEventListener('compositionend', function (e) { onTyped(e.data); });
    typing.addEventListener('input', function (e) {
      if (!e.isComposing && e.inputType === 'insertText') onTyped(e.data);
    });
    var keepTyping = function () { typing.focus({ preventScroll: true }); };
    keepTyping();
    document.addEventListener('fullscreenchange', function () {
      if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
      fit();
    });
    $('fullscreen').addEventListener('click', toggleFullscreen);
    window.addEventListener('beforeunload', function (e) {
      if (!unsaved) return;
      e.preventDefault();
      e.returnValue = '';
    });
    document.addEventListener('keyup', onKeyUp);
    document.addEventListener('pointerdown', startAudio, true);
    [[canvas, 0], [board, BOARD_X]].forEach(function (c) {
      var on = c[0], left = c[1];
      on.addEventListener('pointerdown', function (e) {
        keepTyping();
        var p = canvasPoint(e, on, left);
        on.setPointerCapture(e.pointerId);
        send('@down ' + p[0] + ' ' + p[1]);
      });
      on.addEventListener('pointermove', function (e) {
        if (e.buttons) send('@move ' + canvasPoint(e, on, left)[0]);
      });
      on.addEventListener('pointerup', function () { send('@up'); });
    });
    var buttons = document.querySelectorAll('#keys button');
    for (var i = 0; i < buttons.length; ++i) {
      buttons[i].addEventListener('pointerdown', function (e) {
        e.preventDefault();  // keeps the keyboard's focus where it was
        var b = e.currentTarget;
        if (b.id === 'shift') {
          shiftLatch = !shiftLatch;
          updateShift();
        } else {
          send(b.dataset.fn ? 'F' + b.dataset.fn : b.dataset.key);
        }
      });
    }
    $('export-zip').addEventListener('click', exportZip);
    $('download').addEventListener('click', downloadChosen);
    $('logs').addEventListener('click', downloadTodaysLogs);
    $('printer').addEventListener('click', downloadPrinter);
    $('import').addEventListener('change', importPrograms);
    $('connect').addEventListener('click', connectBoard);
    $('files').addEventListener('focus', function () { listFiles(); });
    window.addEventListener('resize', fit);
    updateShift();
    fit();
    watchDeviceScale();
  }

  // ---- a board on Web Serial (Chrome, Edge) ----

  function connectBoard() {
    if (!navigator.serial) return status('このブラウザでは使えません (Chrome, Edge) / no Web Serial in this browser');
    navigator.serial.requestPort().then(function (port) {
      return port.open({ baudRate: 57600 }).then(function () {
        if (serial.port) serial.port.close().catch(function () {});
        serial = { port: port, writer: port.writable.getWriter(), inbox: [], taken: false };
        readSerial(serial);
        status('ボードをつなぎました / board connected');
        if (!params.get('io')) status('ボードをつなぎました。?io=firmata で開くと使えます / board connected: open the page with ?io=firmata');
      });
    }).catch(function (e) { status('ボードにつなげません / cannot connect the board: ' + e.message); });
  }

  function readSerial(s) {
    var reader = s.port.readable.getReader();
    var next = function () {
      reader.read().then(function (r) {
        if (r.done) return gone(s);
        s.inbox.push(r.value);
        next();
      }, function () { gone(s); });
    };
    next();
  }

  // Unplugged: the kit sees the line gone and waits for a new connection.
  function gone(s) {
    if (serial === s) serial = { port: null, writer: null, inbox: [], taken: s.taken, lost: true };
  }

  function serialTake() {
    if (!serial.port || serial.taken) return 0;
    serial.taken = true;
    return 1;
  }

  function serialRead(into) {
    if (serial.lost) return -1;
    var n = 0;
    while (serial.inbox.length && n < into.length) {
      var chunk = serial.inbox[0], k = Math.min(chunk.length, into.length - n);
      into.set(chunk.subarray(0, k), n);
      n += k;
      if (k === chunk.length) serial.inbox.shift();
      else serial.inbox[0] = chunk.subarray(k);
    }
    return n;
  }

  function serialWrite(bytes) {
    if (!serial.writer) return 0;
    serial.writer.write(bytes).catch(function () { gone(serial); });
    return 1;
  }

  function serialRelease() {
    serial.taken = false;
    if (serial.lost) serial.lost = false;
  }

  // ---- the data folder: the mirror of the page's store (page_folder.js) ----

  var DATA = RikoroFolder.DIR;

  // The files the mirror holds, as the store had them at its last refresh.
  function dataFiles() {
    return FS.readdir(DATA).filter(function (n) {
      return RikoroFolder.isSafe(n) && FS.isFile(FS.stat(DATA + '/' + n).mode);
    }).sort();
  }

  // The page's buttons show what every page has stored.
  function fresh(then) {
    RikoroFolder.refresh().then(function (code) {
      if (code !== RikoroFolder.DONE) status('保存領域が読めません / the storage does not answer');
      then();
    });
  }

  function status(text) { $('status').textContent = text; }

  function saveFile(name, bytes, type) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], { type: type || 'application/octet-stream' }));
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
  }

  function today() {
    var d = new Date();
    return d.getFullYear() + '-' + ('0' + (d.getMonth() + 1)).slice(-2) + '-' + ('0' + d.getDate()).slice(-2);
  }

  function zipOf(names, zipName) {
    if (typeof fflate === 'undefined') return status('この版には ZIP がありません / no ZIP in this build');
    if (!names.length) return status('ファイルがありません / no files');
    var entries = {};
    names.forEach(function (n) { entries[n] = FS.readFile(DATA + '/' + n); });
    saveFile(zipName, fflate.zipSync(entries, { level: 6 }), 'application/zip');
  }

  function exportZip() { fresh(function () { zipOf(dataFiles(), 'rikoro-' + today() + '.zip'); }); }

  function downloadTodaysLogs() {
    fresh(function () {
      var day = new Date().toDateString();
      zipOf(dataFiles().filter(function (n) {
        return /\.LOG$/i.test(n) && new Date(FS.stat(DATA + '/' + n).mtime).toDateString() === day;
      }), 'logs-' + today() + '.zip');
    });
  }

  // The newest job's PDF (each job is a new RIKORO-n.PDF), and the byte
  // stream RIKORO.PRN where a printer setting writes one.
  function downloadPrinter() {
    fresh(function () {
      var mtime = function (n) { return FS.stat(DATA + '/' + n).mtime; };
      var pdfs = dataFiles().filter(function (n) { return /^RIKORO(-\d+)?\.PDF$/i.test(n); });
      pdfs.sort(function (a, b) { return mtime(b) - mtime(a) || b.length - a.length || (b > a ? 1 : -1); });
      var names = pdfs.slice(0, 1).concat(dataFiles().filter(function (n) { return /^RIKORO\.PRN$/i.test(n); }));
      if (!names.length) return status('印刷はまだありません / nothing printed yet');
      names.forEach(function (n) { saveFile(n, FS.readFile(DATA + '/' + n), /\.PDF$/i.test(n) ? 'application/pdf' : undefined); });
    });
  }

  function listFiles(then) {
    fresh(function () {
      var select = $('files'), chosen = select.value;
      select.textContent = '';
      dataFiles().forEach(function (n) {
        var o = document.createElement('option');
        o.value = o.textContent = n;
        select.appendChild(o);
      });
      if (chosen) select.value = chosen;
      if (typeof then === 'function') then();
    });
  }

  function downloadChosen() {
    listFiles(function () {
      var n = $('files').value;
      if (n && dataFiles().indexOf(n) >= 0) saveFile(n, FS.readFile(DATA + '/' + n));
    });
  }

  // Whether the kit can list and load a file of this name as a program
  // (app/web/import_name.cpp: the kit's own rules, in Shift-JIS).
  function isProgramName(n) {
    if (typeof n !== 'string' || n.length > 64) return false;
    var size = lengthBytesUTF8(n) + 1, p = _malloc(size);
    try {
      stringToUTF8(n, p, size);
      return Module._rk_program_name(p) === 1;
    } finally {
      _free(p);
    }
  }

  // The grid holds this many programs; an import past it would not show.
  var GRID_PROGRAMS = 112;

  // Each file on its own: a new name only, never replacing a program of
  // that name saved by this page or another.
  function importPrograms(e) {
    var list = Array.prototype.slice.call(e.target.files), done = [], refused = [];
    e.target.value = '';
    fresh(function () {
      var programs = dataFiles().filter(isProgramName).length;
      var next = function () {
        if (!list.length) {
          status((done.length ? '読み込みました / imported: ' + done.join(' ') + ' ' : '') +
                 (refused.length ? '読み込めません / not imported: ' + refused.join(' ') : ''));
          return;
        }
        var file = list.shift();
        // A program file is 20 short lines.
        if (!isProgramName(file.name)) {
          refused.push(file.name + ' (名前 / name)');
          return next();
        }
        if (file.size > 16384) {
          refused.push(file.name + ' (大きすぎます / too large)');
          return next();
        }
        if (programs >= GRID_PROGRAMS) {
          refused.push(file.name + ' (一覧がいっぱい / the list is full)');
          return next();
        }
        file.arrayBuffer().then(function (buf) {
          return RikoroFolder.create(file.name, new Uint8Array(buf));
        }).then(function (code) {
          if (code === RikoroFolder.DONE) {
            done.push(file.name);
            ++programs;
          } else {
            refused.push(file.name + (code === RikoroFolder.TAKEN ? ' (同じ名前があります / name taken)' : ' (保存できません / cannot store)'));
          }
          next();
        }, function () {
          refused.push(file.name + ' (読めません / unreadable)');
          next();
        });
      };
      next();
    });
  }

  // The data folder's store, reached before the kit starts. Storage that
  // does not answer in time (a browser on virtual time, a broken profile)
  // leaves files in this page only, and it says so: a late answer is not
  // taken, so it never meets a kit already writing.
  Module.preRun = (Module.preRun || []).concat([function () {
    var settled = false;
    var settle = function (store, why) {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      if (why) {
        store = RikoroStore.memory();
        status('ブラウザの保存領域が使えません。ファイルはページを閉じると消えます / ' +
               'no browser storage (' + why + '): files last until the page is closed');
      }
      RikoroFolder.start(store).catch(function (e) {
        status('保存領域が読めません / the storage cannot be read: ' + (e && e.message ? e.message : e));
      }).then(function () { removeRunDependency('rikoro-data'); });
    };
    addRunDependency('rikoro-data');
    var timer = setTimeout(function () { settle(null, 'no answer'); }, 10000);
    RikoroStore.open(params).then(function (store) {
      return store.list().then(function () { settle(store); });
    }).catch(function (e) { settle(null, e && e.message ? e.message : String(e)); });
  }]);
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', setUpPage);
  else setUpPage();

  return {
    param: function (name) {
      var v = params.get(name);
      if (v === null) return 0;
      var n = lengthBytesUTF8(v) + 1, p = _malloc(n);
      stringToUTF8(v, p, n);
      return p;
    },
    // A rectangle of the picture that changed: the kit's whole RGBA picture
    // at `at` in its memory is seen in place, and only the rectangle put.
    present: function (at, x, y, w, h) {
      if (!picture || picture.data.buffer !== HEAPU8.buffer || pictureAt !== at) {
        pictureAt = at;
        picture = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, at, canvas.width * canvas.height * 4),
                                canvas.width, canvas.height);
      }
      context.putImageData(picture, 0, 0, x, y, w, h);
      if (x + w > BOARD_X) {  // the board's own canvas is kept up to date, shown or not
        var from = Math.max(x, BOARD_X);
        boardContext.putImageData(picture, -BOARD_X, 0, from, y, x + w - from, h);
      }
    },
    unsaved: function (on) { unsaved = !!on; },
    boardText: function (text) { $('board-text').textContent = text; },
    // The screen's rows for screen readers (the kit sends them a few times a second at most).
    mirror: function (text) { $('screen-text').textContent = text; },
    tone: tone,
    serialTake: serialTake,
    serialRead: serialRead,
    serialWrite: serialWrite,
    serialRelease: serialRelease,
    inputFlag: function (at) { inputFlag = at; },
    takeInput: function () {
      if (!input.length) return 0;
      var s = input.join('\n');
      input = [];
      var n = lengthBytesUTF8(s) + 1, p = _malloc(n);
      stringToUTF8(s, p, n);
      return p;
    },
    // The kit's wait: until the time is up or the page has input for it.
    wait: function (ms) {
      if (canvas && (window.devicePixelRatio || 1) !== fittedScale) fit();
      return new Promise(function (resolve) {
        if (input.length) return resolve();
        // Whole milliseconds up: a timer of 13.7 ms fires after 13, and the
        // kit, woken before its time, would wait once more for the rest.
        var timer = setTimeout(function () { wake = null; resolve(); }, Math.ceil(ms));
        wake = function () { clearTimeout(timer); wake = null; resolve(); };
      });
    },
    ended: function (code, why) {
      status(why ? why : '終了しました。再読み込みで始まります / the kit has ended; reload the page to start again');
    }
  };
})();
