// The page around the program (runs before it): the canvas at a whole factor, the keys, the
// bell, drive A in the browser's storage, the two buttons, and the URL's settings:
//   bare=1     the canvas alone at the page's top left
//   scale=N    N device pixels a dot (else the largest whole factor the window holds)
//   keys=...   a key script typed as the program waits (the headless display's syntax)
// The page's state is in <html data-state>: loading, running, settled (the program waits
// for the user, any key script typed), ended; and in data-storage (saving, saved) and
// data-bells (bells rung).
var page = Module.page = (function () {
  var params = new URLSearchParams(location.search);
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d');
  var status = document.getElementById('status');
  var driveA = '/A';
  var state = {
    keys: [],
    wake: null,
    timer: null,
    dirty: false,
    syncing: false,
    ended: false,
    running: false,
    audio: null,
    bellUntil: 0,
    bells: 0,
  };

  function setState(name) {
    document.documentElement.dataset.state = name;
  }

  function report(text) {
    status.textContent = text;
    if (text) console.log('dotweave: ' + text);
  }

  // Whole device pixels a dot, so every dot is a crisp square.
  function scale() {
    var ratio = window.devicePixelRatio || 1;
    var asked = parseInt(params.get('scale'), 10);
    if (asked > 0) return asked;
    var width = document.documentElement.clientWidth * ratio;
    var height = (window.innerHeight - canvas.getBoundingClientRect().top - 48) * ratio;
    return Math.max(1, Math.floor(Math.min(width / 640, height / 400)));
  }

  function layOut() {
    var ratio = window.devicePixelRatio || 1;
    var factor = scale();
    canvas.style.width = (640 * factor) / ratio + 'px';
    canvas.style.height = (400 * factor) / ratio + 'px';
  }

  // --- keys -------------------------------------------------------------------------
  var namedKeys = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Enter', 'Escape', 'Backspace', 'Tab', ' '];

  // The same rule as the program's key mapping (web_keys.cpp): keys with Ctrl, Alt or
  // Meta stay the browser's.
  function isProgramKey(event) {
    if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return false;
    return namedKeys.indexOf(event.key) >= 0 || Array.from(event.key).length === 1;
  }

  function wakeUp() {
    if (!state.wake) return;
    var wake = state.wake;
    state.wake = null;
    clearTimeout(state.timer);
    wake();
  }

  document.addEventListener('keydown', function (event) {
    if (state.ended || !isProgramKey(event)) return;
    event.preventDefault();
    state.keys.push({ key: event.key, modifiers: (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.metaKey ? 4 : 0) });
    setState('running');
    wakeUp();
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

  // --- the bell: a 2 kHz square wave for 100 ms, as the window rings it ------------------
  function bell() {
    state.bells += 1;
    document.documentElement.dataset.bells = state.bells;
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
  function mountDrive() {
    FS.mkdir(driveA);
    FS.mount(IDBFS, {}, driveA);
    ENV.DOTWEAVE_DRIVES = 'A=' + driveA;
    FS.chdir(driveA);
    addRunDependency('drive-a');
    FS.syncfs(true, function (error) {
      if (error) report('The browser keeps no files for this page: what you save is lost on leaving it.');
      removeRunDependency('drive-a');
    });
  }

  // A sample the user saved over, or a file of the same name, stays as the user left it.
  function copySamples() {
    FS.readdir('/samples').forEach(function (name) {
      if (name === '.' || name === '..' || FS.analyzePath(driveA + '/' + name).exists) return;
      FS.writeFile(driveA + '/' + name, FS.readFile('/samples/' + name));
    });
    watchWrites();
    state.dirty = true;
  }

  function watchWrites() {
    ['write', 'rename', 'unlink', 'mkdir', 'rmdir', 'truncate', 'ftruncate', 'chmod', 'fchmod', 'utime'].forEach(
      function (name) {
        var original = FS[name];
        FS[name] = function () {
          state.dirty = true;
          return original.apply(FS, arguments);
        };
      });
  }

  // <html data-storage> is "saved" once the browser holds every file as the program left it.
  function persist() {
    if (!state.dirty || state.syncing) return;
    state.dirty = false;
    state.syncing = true;
    document.documentElement.dataset.storage = 'saving';
    FS.syncfs(false, function (error) {
      state.syncing = false;
      if (error) report('The browser did not keep the files: ' + error);
      if (state.dirty) persist();
      else document.documentElement.dataset.storage = 'saved';
    });
  }

  // --- the buttons ---------------------------------------------------------------------
  function downloadScreen() {
    canvas.toBlob(function (blob) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = 'dotweave.png';
      link.click();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
    }, 'image/png');
  }

  // The browser decodes the picture, without colour management, and the companion's own
  // conversion makes the plane set.
  function openPicture(file) {
    if (!state.running || state.ended) {
      report('Dotweave is not running: ' + file.name + ' was not read.');
      return;
    }
    createImageBitmap(file, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' })
      .then(function (picture) {
        var work = document.createElement('canvas');
        work.width = picture.width;
        work.height = picture.height;
        var workContext = work.getContext('2d', { willReadFrequently: true });
        workContext.drawImage(picture, 0, 0);
        var dots = workContext.getImageData(0, 0, picture.width, picture.height).data;
        // Called directly, not through ccall: the program sleeps in its wait for a key, and
        // ccall would hold the answer back until that wait ends.
        var pointer = _malloc(dots.length);
        HEAPU8.set(dots, pointer);
        var nameSize = lengthBytesUTF8(file.name) + 1;
        var name = _malloc(nameSize);
        stringToUTF8(file.name, name, nameSize);
        var message = UTF8ToString(_dotweave_open_picture(pointer, picture.width, picture.height, name));
        _free(name);
        _free(pointer);
        report(message);
        persist();
      })
      .catch(function () {
        report(file.name + ': the browser cannot read it as a picture.');
      });
  }

  function wireButtons() {
    var chooser = document.getElementById('picture');
    document.getElementById('download').addEventListener('click', function (event) {
      event.currentTarget.blur();
      downloadScreen();
    });
    document.getElementById('open').addEventListener('click', function (event) {
      event.currentTarget.blur();
      chooser.click();
    });
    chooser.addEventListener('change', function () {
      if (chooser.files.length) openPicture(chooser.files[0]);
      chooser.value = '';
    });
  }

  // --- start ----------------------------------------------------------------------------
  if (params.get('bare') === '1') document.body.classList.add('bare');
  context.fillStyle = '#000';
  context.fillRect(0, 0, 640, 400);
  layOut();
  window.addEventListener('resize', layOut);
  window.addEventListener('pagehide', persist);
  wireButtons();
  setState('loading');

  Module.preRun = (Module.preRun || []).concat(mountDrive);
  Module.onRuntimeInitialized = function () {
    copySamples();
    state.running = true;
    setState('running');
    if (status.textContent === 'Loading…') report('');
  };
  Module.onExit = function (code) {
    state.ended = true;
    state.running = false;
    setState('ended');
    report('Dotweave has ended' + (code ? ' (exit code ' + code + ')' : '') + '. Reload the page to start it again.');
    persist();
  };
  Module.onAbort = function (what) {
    state.ended = true;
    setState('ended');
    report('Dotweave stopped: ' + what);
  };

  return {
    keys: state.keys,
    openScreen: function () { canvas.classList.add('on'); },
    closeScreen: function () { canvas.classList.remove('on'); },
    show: function (rgba, x, y, width, height) {
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), x, y);
    },
    waitForKey: waitForKey,
    settled: function () { setState('settled'); },
    bell: bell,
    keyScript: function () { return params.get('keys'); },
    report: report,
  };
})();
