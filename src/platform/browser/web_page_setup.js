// The page around the program (runs before it): the canvas, the keys (the keyboard's and the
// on-screen ones), the bell, drive A in the browser's storage, the buttons and the files, and
// the URL's settings:
//   bare=1     the canvas alone at the page's top left
//   scale=N    N device pixels a dot (else as the Size choice says)
//   keys=...   a key script typed as the program waits (the headless display's syntax); such
//              a page runs on a drive of its own, never read from or written to the storage
// The page's state is in <html data-state>: loading, running, settled (the program waits
// for the user, any key script typed), ended; in data-storage: saving, saved (the browser
// holds every file as the program left it), failed, unavailable (the browser keeps nothing),
// scratch (the page keeps nothing); and in data-bells (bells rung).
var page = Module.page = (function () {
  var params = new URLSearchParams(location.search);
  var root = document.documentElement;
  var stage = document.getElementById('stage');
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d');
  var status = document.getElementById('status');
  var driveA = '/A';
  var storeName = 'FILE_DATA';
  // The screen one pixel a dot; the canvas shows it scaled.
  var dots = document.createElement('canvas');
  dots.width = 640;
  dots.height = 400;
  var dotsContext = dots.getContext('2d');
  var state = {
    keys: [],
    wake: null,
    timer: null,
    ended: false,
    running: false,
    audio: null,
    bellUntil: 0,
    bells: 0,
    picture: null,
    layout: { factor: 1, width: 640, height: 400 },
  };
  var storage = {
    mode: params.has('keys') ? 'scratch' : 'kept',
    db: null,
    known: {},
    dirty: false,
    syncing: false,
    channel: null,
    // The samples this drive was given once; one the user deleted is not given again.
    samples: {},
    samplesChanged: false,
  };
  var samplesKey = 'samples given';

  function setState(name) {
    root.dataset.state = name;
  }

  function setStorage(name) {
    root.dataset.storage = name;
  }

  function report(text) {
    status.textContent = text;
    if (text) console.log('dotweave: ' + text);
  }

  function isExit(error) {
    return error && (error.name === 'ExitStatus' || (typeof ExitStatus !== 'undefined' && error instanceof ExitStatus));
  }

  // The program ran into something it could not go on from: say so, and offer a new start.
  function died(error) {
    if (state.ended) return;
    state.ended = true;
    state.running = false;
    setState('ended');
    persist();
    report('Dotweave stopped: ' + (error && error.message ? error.message : String(error)) + '.');
    addRestart('Restart');
  }

  function addRestart(label) {
    var button = document.createElement('button');
    button.type = 'button';
    button.id = 'restart';
    button.textContent = label;
    button.addEventListener('click', function () { location.reload(); });
    status.appendChild(button);
  }

  // --- the screen: whole device pixels a dot, or a crisp fill -----------------------------
  function sizeChoice() {
    var chosen = null;
    try { chosen = localStorage.getItem('dotweave-size'); } catch (error) { /* no storage */ }
    if (chosen) return chosen;
    return matchMedia('(pointer: coarse)').matches ? 'fill' : 'whole';
  }

  // A CSS length of whole pixels that is whole device pixels too, at least `device` of them.
  function wholeCss(device, ratio) {
    var css = Math.ceil(device / ratio - 1e-6);
    for (var tries = 0; tries < 64; ++tries, ++css) {
      if (Math.abs(css * ratio - Math.round(css * ratio)) < 1e-6) return css;
    }
    return Math.ceil(device / ratio - 1e-6);
  }

  // The canvas starts on a whole device pixel, else every dot's edge falls between two; in
  // fullscreen it is centred by whole device pixels.
  function placeOnDevicePixels(ratio, full, cssWidth, cssHeight) {
    var onPixel = function (css) { return Math.ceil(css * ratio - 1e-3) / ratio; };
    // A relative shift, which moves nothing around it (a margin would collapse into others).
    canvas.style.left = canvas.style.top = '0px';
    var box = canvas.getBoundingClientRect();
    var left = box.left + window.scrollX, top = box.top + window.scrollY;
    var wantedLeft = full ? onPixel(Math.max(0, (window.innerWidth - cssWidth) / 2)) : onPixel(left);
    var wantedTop = full ? onPixel(Math.max(0, (window.innerHeight - cssHeight) / 2)) : onPixel(top);
    canvas.style.left = (wantedLeft - left) + 'px';
    canvas.style.top = (wantedTop - top) + 'px';
  }

  function layOut() {
    var ratio = window.devicePixelRatio || 1;
    var full = document.fullscreenElement === stage;
    var keys = document.getElementById('touch-keys');
    var keysHeight = document.body.classList.contains('touch') ? keys.offsetHeight + 8 : 0;
    var style = getComputedStyle(document.body);
    var margins = full ? 0 : parseFloat(style.marginLeft) + parseFloat(style.marginRight);
    var width = document.documentElement.clientWidth - margins;
    var top = full ? 0 : stage.getBoundingClientRect().top + window.scrollY;
    var height = window.innerHeight - top - keysHeight - (full ? 0 : 40);
    var choice = sizeChoice();
    var coarse = matchMedia('(pointer: coarse)').matches;
    var fit = Math.min(width * ratio / 640, (coarse && !full ? Infinity : height * ratio / 400));
    var asked = parseInt(params.get('scale'), 10);
    var factor;
    if (asked > 0) factor = asked;
    else if (/^[0-9]+$/.test(choice)) factor = Math.max(1, Math.round(parseInt(choice, 10) * ratio));
    else if (choice === 'fill' || fit < 1) factor = Math.max(fit, 0.25);
    else factor = Math.floor(fit);
    var drawWidth = Math.round(640 * factor);
    var drawHeight = Math.round(400 * factor);
    var cssWidth = wholeCss(drawWidth, ratio);
    var cssHeight = wholeCss(drawHeight, ratio);
    // A fill rounded up to whole CSS pixels may pass the margin: a few device pixels less.
    while (factor !== Math.floor(factor) && cssWidth > width && drawWidth > 160) {
      drawWidth -= 1;
      drawHeight = Math.round(drawWidth * 400 / 640);
      factor = drawWidth / 640;
      cssWidth = wholeCss(drawWidth, ratio);
      cssHeight = wholeCss(drawHeight, ratio);
    }
    canvas.width = Math.round(cssWidth * ratio);
    canvas.height = Math.round(cssHeight * ratio);
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    placeOnDevicePixels(ratio, full, cssWidth, cssHeight);
    state.layout = { factor: factor, width: drawWidth, height: drawHeight };
    root.dataset.factor = String(Math.round(factor * 1000) / 1000);
    context.imageSmoothingEnabled = false;
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.drawImage(dots, 0, 0, 640, 400, 0, 0, drawWidth, drawHeight);
  }

  function show(rgba, x, y, width, height) {
    dotsContext.putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), x, y);
    var layout = state.layout;
    if (layout.factor === Math.floor(layout.factor)) {
      var f = layout.factor;
      context.drawImage(dots, x, y, width, height, x * f, y * f, width * f, height * f);
    } else {
      context.drawImage(dots, 0, 0, 640, 400, 0, 0, layout.width, layout.height);
    }
  }

  // --- keys -------------------------------------------------------------------------
  // The program never uses Tab: it moves between the page's buttons.
  var namedKeys = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Enter', 'Escape', 'Backspace', ' '];

  // The same rule as the program's key mapping (web_keys.cpp): keys with Ctrl, Alt or
  // Meta stay the browser's.
  function isProgramKey(event) {
    if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return false;
    return namedKeys.indexOf(event.key) >= 0 || Array.from(event.key).length === 1;
  }

  function onControl(event) {
    return event.target && event.target.closest &&
           event.target.closest('button, input, select, textarea, summary, a, [contenteditable]');
  }

  function wakeUp() {
    if (!state.wake) return;
    var wake = state.wake;
    state.wake = null;
    clearTimeout(state.timer);
    try {
      wake();
    } catch (error) {
      if (!isExit(error)) died(error);
    }
  }

  function pushKey(key, modifiers) {
    if (state.ended) return;
    state.keys.push({ key: key, modifiers: modifiers || 0 });
    setState('running');
    wakeUp();
  }

  document.addEventListener('keydown', function (event) {
    if (state.ended) return;
    if (onControl(event)) {
      // Esc on a button gives the keyboard back to the program.
      if (event.key === 'Escape' && event.target.id !== 'type') event.target.blur();
      return;
    }
    if (!isProgramKey(event)) return;
    event.preventDefault();
    pushKey(event.key, (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.metaKey ? 4 : 0));
  });

  function waitForKey(timeoutMs, wake) {
    persist();
    if (state.keys.length) {
      wake();
      return;
    }
    state.wake = wake;
    if (timeoutMs >= 0) state.timer = setTimeout(wakeUp, timeoutMs);
  }

  // On a touch screen: keys to tap, and a box whose typing goes to the program (a phone
  // shows its keyboard for a text box only).
  function wireTouchKeys() {
    if (matchMedia('(pointer: coarse)').matches) document.body.classList.add('touch');
    document.getElementById('touch-toggle').addEventListener('click', function (event) {
      event.currentTarget.blur();
      document.body.classList.toggle('touch');
      layOut();
    });
    // At the touch, not at the click a tap may make later (or never, when it looks like a
    // double tap); a key pressed on a focused button is a click without a pointer.
    document.querySelectorAll('#touch-keys button').forEach(function (button) {
      button.addEventListener('pointerdown', function (event) {
        event.preventDefault();
        pushKey(button.dataset.key);
      });
      button.addEventListener('click', function (event) {
        if (event.detail === 0) pushKey(button.dataset.key);
        button.blur();
      });
    });
    var box = document.getElementById('type');
    var passOn = { Enter: 1, Escape: 1, ArrowUp: 1, ArrowDown: 1, ArrowLeft: 1, ArrowRight: 1 };
    box.addEventListener('keydown', function (event) {
      if (passOn[event.key] || (event.key === 'Backspace' && !box.value)) {
        event.preventDefault();
        pushKey(event.key);
      }
    });
    var sendTyped = function () {
      var text = box.value;
      box.value = '';
      Array.from(text).forEach(function (character) { pushKey(character); });
    };
    box.addEventListener('input', function (event) {
      if (!event.isComposing) sendTyped();
    });
    box.addEventListener('compositionend', sendTyped);
  }

  // --- the bell: a 2 kHz square wave for 100 ms, as the window rings it ------------------
  function bell() {
    state.bells += 1;
    root.dataset.bells = state.bells;
    try {
      var audio = state.audio || (state.audio = new AudioContext());
      if (audio.state === 'suspended') audio.resume();
      var now = audio.currentTime;
      // Bells in a burst ring as one, as on the machine's buzzer.
      if (now < state.bellUntil) return;
      var tone = audio.createOscillator();
      tone.type = 'square';
      tone.frequency.value = 2000;
      var level = audio.createGain();
      level.gain.setValueAtTime(0, now);
      level.gain.linearRampToValueAtTime(0.18, now + 0.003);
      level.gain.setValueAtTime(0.18, now + 0.097);
      level.gain.linearRampToValueAtTime(0, now + 0.1);
      tone.connect(level).connect(audio.destination);
      tone.start(now);
      tone.stop(now + 0.1);
      state.bellUntil = now + 0.1;
    } catch (error) {
      // A page without sound rings silently.
    }
  }

  // --- drive A: the samples, and what the user saves, kept in the browser's storage -------
  // Each file is a record of its own (the database IDBFS made for /A, in its format), and a
  // tab writes and deletes only the records of files it changed: two tabs never undo each
  // other's saves.
  function storageNote(text) {
    var note = document.getElementById('storage-note');
    note.textContent = text;
    note.hidden = !text;
    document.getElementById('files-kept').textContent = text || 'These files stay in this browser.';
  }

  function localSet() {
    var entries = {};
    var check = [driveA];
    while (check.length) {
      var dir = check.pop();
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        var stat = FS.stat(path);
        if (FS.isDir(stat.mode)) {
          entries[path] = 'dir';
          check.push(path);
        } else {
          entries[path] = stat.mtime.getTime() + ':' + stat.size;
        }
      });
    }
    return entries;
  }

  function storageUnavailable(error) {
    storage.mode = 'unavailable';
    storage.db = null;
    setStorage('unavailable');
    storageNote('This browser keeps no files for this page (its storage is blocked, as when cookies are off): ' +
                'what you save lasts only until you leave or reload the page. Download it to keep it.');
    console.log('dotweave: storage: ' + (error && error.message ? error.message : error));
  }

  function loadStored(done) {
    var settled = false;
    var finish = function (error) {
      if (settled) return;
      settled = true;
      if (error) storageUnavailable(error);
      done();
    };
    try {
      IDBFS.getDB(driveA, function (error, db) {
        if (error || !db) return finish(error || new Error('the browser refused its storage'));
        storage.db = db;
        var records = [];
        try {
          var transaction = db.transaction([storeName], 'readonly');
          transaction.objectStore(storeName).openCursor().onsuccess = function (event) {
            var cursor = event.target.result;
            if (cursor) {
              records.push([cursor.key, cursor.value]);
              cursor.continue();
              return;
            }
            records.forEach(function (record) {
              if (record[0] === samplesKey) storage.samples = record[1] || {};
              if (record[0].indexOf(driveA + '/') !== 0) return;
              IDBFS.storeLocalEntry(record[0], record[1], function () {});
            });
            finish(null);
          };
          transaction.onerror = function (event) {
            event.preventDefault();
            finish(transaction.error || new Error('the stored files could not be read'));
          };
        } catch (readError) {
          finish(readError);
        }
      });
    } catch (openError) {
      finish(openError);
    }
  }

  function mountDrive() {
    FS.mkdir(driveA);
    FS.mount(MEMFS, {}, driveA);
    ENV.DOTWEAVE_DRIVES = 'A=' + driveA;
    FS.chdir(driveA);
    if (storage.mode === 'scratch') {
      setStorage('scratch');
      storageNote('This page types the key script in its address on a drive of its own: it reads none of the files ' +
                  'this browser keeps, and keeps none of its own.');
      return;
    }
    addRunDependency('drive-a');
    loadStored(function () { removeRunDependency('drive-a'); });
  }

  // A sample the user saved over, or a file of the same name, stays as the user left it, and
  // one the user deleted stays deleted.
  function copySamples() {
    FS.readdir('/samples').forEach(function (name) {
      if (name === '.' || name === '..' || storage.samples[name]) return;
      storage.samples[name] = true;
      storage.samplesChanged = true;
      if (FS.analyzePath(driveA + '/' + name).exists) return;
      FS.writeFile(driveA + '/' + name, FS.readFile('/samples/' + name));
    });
  }

  function watchWrites() {
    var original = {};
    ['write', 'rename', 'unlink', 'mkdir', 'rmdir', 'truncate', 'ftruncate', 'chmod', 'fchmod', 'utime'].forEach(
      function (name) {
        original[name] = FS[name];
        FS[name] = function () {
          storage.dirty = true;
          return original[name].apply(FS, arguments);
        };
      });
    // Download PNG is named after the picture the program last read or wrote.
    var open = FS.open;
    FS.open = function (path) {
      var match = typeof path === 'string' && /([^/]+)\.b1$/i.exec(path);
      if (match) state.picture = match[1].toLowerCase();
      return open.apply(FS, arguments);
    };
  }

  function fileNames(paths) {
    return paths.map(function (path) { return path.slice(driveA.length + 1); }).join(', ');
  }

  // The changes since the browser last held drive A, file by file.
  function changes() {
    var now = localSet();
    var changed = Object.keys(now).filter(function (path) { return now[path] !== storage.known[path]; });
    var removed = Object.keys(storage.known).filter(function (path) { return !(path in now); });
    return { now: now, changed: changed.sort(), removed: removed.sort().reverse() };
  }

  function persist() {
    if (!storage.dirty || storage.syncing) return;
    storage.dirty = false;
    var change = changes();
    if (!change.changed.length && !change.removed.length && !storage.samplesChanged) {
      if (storage.mode === 'kept') setStorage('saved');
      return;
    }
    if (storage.mode !== 'kept') {
      storage.known = change.now;
      if (storage.mode === 'unavailable' && change.changed.length) {
        report('Not kept: ' + fileNames(change.changed) + ' stay only until you leave this page ' +
               '(the browser keeps no files for it).');
      }
      refreshFiles();
      return;
    }
    storage.syncing = true;
    setStorage('saving');
    // Once: a transaction that failed may still say so twice (error, then abort).
    var done = false;
    var failed = function (error) {
      if (done) return;
      done = true;
      storage.syncing = false;
      storage.dirty = true;
      storage.samplesChanged = true;
      setStorage('failed');
      report('Not kept: the browser did not store ' + fileNames(change.changed.concat(change.removed)) +
             (error && error.message ? ' (' + error.message + ')' : '') + '.');
    };
    var transaction = null;
    try {
      transaction = storage.db.transaction([storeName], 'readwrite');
      var store = transaction.objectStore(storeName);
      change.changed.forEach(function (path) {
        IDBFS.loadLocalEntry(path, function (error, entry) {
          if (error) throw error;
          // The file's own bytes, not the whole buffer MEMFS keeps them in.
          if (entry.contents) entry.contents = new Uint8Array(entry.contents);
          store.put(entry, path);
        });
      });
      change.removed.forEach(function (path) { store.delete(path); });
      if (storage.samplesChanged) store.put(storage.samples, samplesKey);
      storage.samplesChanged = false;
      transaction.oncomplete = function () {
        if (done) return;
        done = true;
        storage.syncing = false;
        change.changed.forEach(function (path) { storage.known[path] = change.now[path]; });
        change.removed.forEach(function (path) { delete storage.known[path]; });
        if (storage.channel) storage.channel.postMessage({ changed: fileNames(change.changed.concat(change.removed)) });
        refreshFiles();
        if (storage.dirty) persist();
        else setStorage('saved');
      };
      transaction.onerror = function (event) {
        event.preventDefault();
        failed(transaction.error);
      };
      transaction.onabort = function () { failed(transaction.error); };
    } catch (error) {
      // Nothing of a half-made change is stored.
      try { if (transaction) transaction.abort(); } catch (ignored) { /* already over */ }
      failed(error);
    }
  }

  function writeToDrive(path, bytes) {
    FS.writeFile(path, bytes);
    storage.dirty = true;
  }

  // --- files in and out ---------------------------------------------------------------
  function saveBlob(blob, name) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
  }

  var zipLibrary = null;
  function loadZip() {
    if (!zipLibrary) {
      zipLibrary = new Promise(function (resolve, reject) {
        var script = document.createElement('script');
        script.src = 'jszip.js';
        script.onload = function () { resolve(window.JSZip.default || window.JSZip); };
        script.onerror = function () { reject(new Error('jszip.js could not be loaded')); };
        document.head.appendChild(script);
      });
    }
    return zipLibrary;
  }

  function driveFiles() {
    return FS.readdir(driveA).filter(function (name) {
      return name !== '.' && name !== '..' && FS.isFile(FS.stat(driveA + '/' + name).mode);
    }).sort();
  }

  // A set is its plane files and its .RDS: every file of the name, whatever the extension.
  function setFiles(base) {
    var lower = base.toLowerCase();
    return driveFiles().filter(function (name) { return name.replace(/\.[^.]*$/, '').toLowerCase() === lower; });
  }

  function downloadZip(names, zipName) {
    loadZip().then(function (JSZip) {
      var zip = new JSZip();
      names.forEach(function (name) { zip.file(name, FS.readFile(driveA + '/' + name)); });
      return zip.generateAsync({ type: 'blob', compression: 'DEFLATE' });
    }).then(function (blob) {
      saveBlob(blob, zipName);
      report(zipName + ': ' + names.join(', ') + '.');
    }).catch(function (error) { report('No zip was made: ' + error.message); });
  }

  function refreshFiles() {
    var list = document.getElementById('file-list');
    if (!document.getElementById('files').open || !FS.analyzePath(driveA).exists) return;
    list.textContent = '';
    var button = function (label, title, action) {
      var b = document.createElement('button');
      b.type = 'button';
      b.textContent = label;
      b.title = title;
      b.addEventListener('click', action);
      return b;
    };
    driveFiles().forEach(function (name) {
      var row = list.insertRow();
      row.insertCell().textContent = name;
      row.insertCell().textContent = FS.stat(driveA + '/' + name).size + ' bytes';
      var actions = row.insertCell();
      actions.appendChild(button('Download', 'This file', function () {
        saveBlob(new Blob([FS.readFile(driveA + '/' + name)]), name);
      }));
      actions.appendChild(button('Delete', 'Remove it from drive A', function () {
        if (!confirm('Delete ' + name + ' from drive A?')) return;
        FS.unlink(driveA + '/' + name);
        storage.dirty = true;
        persist();
        refreshFiles();
      }));
      var set = /^(.*)\.b1$/i.exec(name);
      if (set) {
        actions.appendChild(button('Set as zip', 'Its plane files and its .RDS', function () {
          downloadZip(setFiles(set[1]), set[1].toLowerCase() + '.zip');
        }));
      }
    });
  }

  // Uploaded files go on drive A under their own names; a file there of the same name is
  // replaced only when the user says so.
  function upload(files) {
    var entries = [];
    var reads = Array.from(files).map(function (file) {
      if (/\.zip$/i.test(file.name)) {
        return loadZip().then(function (JSZip) { return JSZip.loadAsync(file); }).then(function (zip) {
          var inner = [];
          zip.forEach(function (path, item) {
            if (!item.dir) inner.push(item.async('uint8array').then(function (bytes) {
              entries.push([path.replace(/^.*\//, ''), bytes]);
            }));
          });
          return Promise.all(inner);
        });
      }
      return file.arrayBuffer().then(function (buffer) { entries.push([file.name, new Uint8Array(buffer)]); });
    });
    Promise.all(reads).then(function () {
      var written = [];
      entries.forEach(function (entry) {
        var name = entry[0];
        var existing = driveFiles().filter(function (n) { return n.toLowerCase() === name.toLowerCase(); })[0];
        if (existing && !confirm(existing + ' is on drive A already. Replace it?')) return;
        writeToDrive(driveA + '/' + (existing || name), entry[1]);
        written.push(existing || name);
      });
      report(written.length ? 'On drive A: ' + written.join(', ') + '.' : 'Nothing was added to drive A.');
      persist();
      refreshFiles();
    }).catch(function (error) { report('The files could not be read: ' + error.message); });
  }

  function restoreSamples() {
    var changed = FS.readdir('/samples').filter(function (name) {
      if (name === '.' || name === '..') return false;
      var path = driveA + '/' + name;
      if (!FS.analyzePath(path).exists) return true;
      var a = FS.readFile(path), b = FS.readFile('/samples/' + name);
      return a.length !== b.length || a.some(function (byte, i) { return byte !== b[i]; });
    });
    if (!changed.length) { report('The samples are as they came.'); return; }
    if (!confirm('Put back ' + changed.join(', ') + ' as they came?')) return;
    changed.forEach(function (name) { writeToDrive(driveA + '/' + name, FS.readFile('/samples/' + name)); });
    report('Restored: ' + changed.join(', ') + '.');
    persist();
    refreshFiles();
  }

  // --- "Open depth PNG…" ------------------------------------------------------------------
  // The size comes from the file's header, so a picture too large to read is never decoded.
  function pngSize(file) {
    return file.slice(0, 24).arrayBuffer().then(function (buffer) {
      var bytes = new DataView(buffer);
      var signature = [0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A];
      var isPng = buffer.byteLength >= 24 && signature.every(function (b, i) { return bytes.getUint8(i) === b; }) &&
                  String.fromCharCode(bytes.getUint8(12), bytes.getUint8(13), bytes.getUint8(14), bytes.getUint8(15)) === 'IHDR';
      return isPng ? { width: bytes.getUint32(16), height: bytes.getUint32(20) } : null;
    });
  }

  function withText(text, use) {
    var size = lengthBytesUTF8(text) + 1;
    var pointer = _malloc(size);
    if (!pointer) throw new Error('out of memory');
    stringToUTF8(text, pointer, size);
    try { return use(pointer); } finally { _free(pointer); }
  }

  // The browser decodes the picture, without colour management, and hands it to the
  // companion's own conversion a band of rows at a time, so the program's memory holds no
  // more than a band. Called directly, not through ccall: the program sleeps in its wait for a
  // key, and ccall would hold the answer back until that wait ends.
  var bandRows = 64;
  function openPicture(file) {
    if (!state.running || state.ended) {
      report('Dotweave is not running: ' + file.name + ' was not read.');
      return;
    }
    pngSize(file).then(function (size) {
      if (!size) { report(file.name + ': not a PNG file; not read.'); return; }
      var refusal = withText(file.name, function (name) {
        return UTF8ToString(_dotweave_picture_refusal(size.width, size.height, name));
      });
      if (refusal) { report(refusal); return; }
      report('Reading ' + file.name + '…');
      return createImageBitmap(file, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' })
        .catch(function () { throw new Error(file.name + ': the browser cannot read it as a picture.'); })
        .then(function (picture) {
          var band = document.createElement('canvas');
          band.width = picture.width;
          band.height = bandRows;
          var bandContext = band.getContext('2d', { willReadFrequently: true });
          var buffer = _malloc(picture.width * bandRows * 4);
          if (!buffer) throw new Error(file.name + ': there is not memory enough to read it.');
          try {
            withText(file.name, function (name) { _dotweave_picture_start(picture.width, picture.height, name); });
            for (var y = 0; y < picture.height; y += bandRows) {
              var rows = Math.min(bandRows, picture.height - y);
              bandContext.clearRect(0, 0, picture.width, bandRows);
              bandContext.drawImage(picture, 0, y, picture.width, rows, 0, 0, picture.width, rows);
              HEAPU8.set(bandContext.getImageData(0, 0, picture.width, rows).data, buffer);
              _dotweave_picture_rows(buffer, rows);
            }
          } finally {
            _free(buffer);
            picture.close();
          }
          // The set it saves is not the picture on the screen: Download PNG keeps its name.
          var shown = state.picture;
          report(UTF8ToString(_dotweave_picture_finish()));
          state.picture = shown;
          persist();
        });
    }).catch(function (error) {
      if (isExit(error)) return;
      if (error instanceof WebAssembly.RuntimeError) died(error);
      else report(error.message);
    });
  }

  // --- the buttons ---------------------------------------------------------------------
  function downloadScreen() {
    dots.toBlob(function (blob) { saveBlob(blob, (state.picture || 'dotweave') + '.png'); }, 'image/png');
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(function (error) { report('No fullscreen: ' + error.message); });
    }
  }

  function wireButtons() {
    var click = function (id, action) {
      document.getElementById(id).addEventListener('click', function (event) {
        // Keys go back to the program after a click.
        event.currentTarget.blur();
        action();
      });
    };
    var chooser = document.getElementById('picture');
    var uploads = document.getElementById('upload-files');
    click('download', downloadScreen);
    click('open', function () { chooser.click(); });
    click('fullscreen', toggleFullscreen);
    click('upload', function () { uploads.click(); });
    click('download-all', function () { downloadZip(driveFiles(), 'dotweave-drive-a.zip'); });
    click('restore', restoreSamples);
    chooser.addEventListener('change', function () {
      if (chooser.files.length) openPicture(chooser.files[0]);
      chooser.value = '';
    });
    uploads.addEventListener('change', function () {
      if (uploads.files.length) upload(uploads.files);
      uploads.value = '';
    });
    var size = document.getElementById('size');
    size.value = sizeChoice();
    size.addEventListener('change', function () {
      try { localStorage.setItem('dotweave-size', size.value); } catch (error) { /* not kept */ }
      layOut();
      size.blur();
    });
    document.getElementById('files').addEventListener('toggle', refreshFiles);
    // The newcomer's help is open until closed once.
    var help = document.getElementById('help');
    try { if (localStorage.getItem('dotweave-help') === 'closed') help.open = false; } catch (error) { /* open */ }
    help.addEventListener('toggle', function () {
      try { localStorage.setItem('dotweave-help', help.open ? 'open' : 'closed'); } catch (error) { /* not kept */ }
    });
    canvas.addEventListener('click', function () {
      if (document.activeElement && document.activeElement !== document.body) document.activeElement.blur();
    });
    document.addEventListener('fullscreenchange', layOut);
  }

  // The studio is built beside the page where it is built at all.
  function linkStudio() {
    fetch('studio.html', { method: 'HEAD' }).then(function (response) {
      if (response.ok) document.getElementById('studio').hidden = false;
    }).catch(function () {});
  }

  // The tab's icon: random dots and the two guide marks, as the program draws them.
  function drawIcon() {
    var icon = document.createElement('canvas');
    icon.width = icon.height = 32;
    var c = icon.getContext('2d');
    var seed = 12345;
    for (var y = 0; y < 32; ++y) {
      for (var x = 0; x < 32; ++x) {
        seed = (seed * 1103515245 + 12345) & 0x7fffffff;
        c.fillStyle = (seed >> 16) & 1 ? '#fff' : '#000';
        c.fillRect(x, y, 1, 1);
      }
    }
    c.fillStyle = '#f00';
    c.fillRect(6, 3, 5, 5);
    c.fillRect(21, 3, 5, 5);
    document.getElementById('icon').href = icon.toDataURL('image/png');
  }

  // --- start ----------------------------------------------------------------------------
  if (params.get('bare') === '1') document.body.classList.add('bare');
  dotsContext.fillStyle = '#000';
  dotsContext.fillRect(0, 0, 640, 400);
  wireTouchKeys();
  wireButtons();
  layOut();
  window.addEventListener('resize', layOut);
  // What stands above the screen moves it: a font that came late, a link shown.
  if (typeof ResizeObserver !== 'undefined') {
    new ResizeObserver(function () { layOut(); }).observe(document.querySelector('header'));
  }
  window.addEventListener('pagehide', persist);
  document.addEventListener('visibilitychange', function () { if (document.hidden) persist(); });
  window.addEventListener('error', function (event) {
    if (isExit(event.error)) { event.preventDefault(); return; }
    if (state.running && event.error instanceof WebAssembly.RuntimeError) died(event.error);
  });
  if (typeof BroadcastChannel !== 'undefined' && storage.mode === 'kept') {
    storage.channel = new BroadcastChannel('dotweave-drive-a');
    storage.channel.onmessage = function (event) {
      report('Another tab changed ' + event.data.changed + ' on drive A: reload this page to see them here.');
    };
  }
  drawIcon();
  linkStudio();
  setState('loading');

  var progress = document.getElementById('progress');
  Module.setStatus = function (text) {
    var parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (parts) progress.value = parts[1] / parts[2];
  };
  Module.preRun = (Module.preRun || []).concat(mountDrive);
  Module.onRuntimeInitialized = function () {
    progress.hidden = true;
    layOut();
    if (storage.mode === 'kept' && !storage.db) storage.mode = 'unavailable';
    // What the browser holds is what was read from it: the samples copied now are stored next.
    if (storage.mode === 'kept') storage.known = localSet();
    copySamples();
    if (storage.mode !== 'kept') storage.known = localSet();
    watchWrites();
    storage.dirty = true;
    if (storage.mode === 'kept') storageNote('');
    state.running = true;
    setState('running');
    if (status.textContent === 'Loading…') report('');
  };
  Module.onExit = function (code) {
    state.ended = true;
    state.running = false;
    setState('ended');
    persist();
    report('Dotweave has ended' + (code ? ' (exit code ' + code + ')' : '') + '.');
    addRestart('Start it again');
  };
  Module.onAbort = function (what) { died(what); };

  return {
    keys: state.keys,
    openScreen: function () { canvas.classList.add('on'); },
    closeScreen: function () { canvas.classList.remove('on'); },
    show: show,
    waitForKey: waitForKey,
    settled: function () { setState('settled'); },
    bell: bell,
    keyScript: function () { return params.get('keys'); },
    report: report,
  };
})();
