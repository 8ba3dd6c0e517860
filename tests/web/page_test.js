// The page in headless Chromium shows, dot for dot, what the headless display shows after
// the same keys: typed from the URL's key script, downloaded with "Download PNG", pressed on
// the page or tapped on its on-screen keys, after a reload that must find what was saved, and
// after "Open depth PNG…". And the page keeps the user's files: from a second tab, from a
// key script in a link, from a picture of a name that is taken, and says when it cannot.
//
//   node page_test.js SOURCE_DIR NATIVE_BUILD_DIR WEB_BUILD_DIR OUTPUT_DIR
//
// Builds the page with scripts/web.sh, serves it on 127.0.0.1 (a free port) and ends with 77
// (skipped) where Chromium or Emscripten is missing. A screen that differs is kept in
// OUTPUT_DIR beside the headless display's, with the count of differing dots.
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { Browser, onPath, run, serveDirectory } = require('./browser.js');

const [sourceDir, nativeBuild, webBuild, outputDir] = process.argv.slice(2).map((p) => path.resolve(p));
const skipped = 77;
const settleMs = 60000;

// Drive A as the page has it: the samples, nothing else.
function freshDrive(name) {
  const drive = path.join(outputDir, name, 'A');
  fs.rmSync(path.dirname(drive), { recursive: true, force: true });
  fs.mkdirSync(drive, { recursive: true });
  for (const sample of fs.readdirSync(path.join(sourceDir, 'samples'))) {
    fs.copyFileSync(path.join(sourceDir, 'samples', sample), path.join(drive, sample));
  }
  return drive;
}

// The headless display's screen after `keys`, as 640x400 RGB bytes.
function headlessScreen(drive, keys) {
  const dir = path.dirname(drive);
  fs.writeFileSync(path.join(dir, 'keys'), `${keys}\nsnap headless\n`);
  run(path.join(nativeBuild, 'dotweave'), [], {
    cwd: drive,
    env: { ...process.env, DOTWEAVE_DISPLAY: 'headless', DOTWEAVE_KEYS: path.join(dir, 'keys'),
           DOTWEAVE_SNAP_DIR: dir, DOTWEAVE_DRIVES: `A=${drive}` },
  });
  return path.join(dir, 'headless.png');
}

function rgb(file) {
  return spawnSync('convert', [file, '-depth', '8', 'rgb:-'], { maxBuffer: 64 << 20 }).stdout;
}

// The count of dots that differ, and where the first one is.
function compare(name, screenshot, reference) {
  const shot = path.join(outputDir, name, 'page.png');
  fs.writeFileSync(shot, screenshot);
  const a = rgb(shot);
  const b = rgb(reference);
  if (a.length !== 640 * 400 * 3 || b.length !== a.length) return `${name}: a screen is not 640x400`;
  let differing = 0;
  let first = -1;
  for (let i = 0; i < a.length; i += 3) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
      if (first < 0) first = i / 3;
      differing += 1;
    }
  }
  if (!differing) return null;
  return `${name}: ${differing} dots differ from the headless display's, the first at ` +
         `(${first % 640}, ${Math.floor(first / 640)}); see ${shot} and ${reference}`;
}


async function settle(page, what) {
  const settled = "document.documentElement.dataset.state === 'settled' && " +
                  "!['saving', undefined].includes(document.documentElement.dataset.storage)";
  if (!(await page.waitFor(settled, settleMs))) {
    throw new Error(`${what}: the page did not settle (${await page.evaluate('document.documentElement.dataset.state')});` +
                    ` console:\n${page.console.join('\n')}`);
  }
}

async function show(page, url, keys, what) {
  await page.navigate(`${url}?bare=1&scale=1${keys ? '&keys=' + encodeURIComponent(keys) : ''}`);
  await settle(page, what);
  return page.screenshot();
}

async function statusText(page) {
  return page.evaluate("document.getElementById('status').textContent");
}

async function waitForStatus(page, text, what) {
  if (!(await page.waitFor(`document.getElementById('status').textContent.includes(${JSON.stringify(text)})`,
                           settleMs))) {
    throw new Error(`${what}: the page never said "${text}": ${await statusText(page)}`);
  }
}

// As a person types on the page: key events, not a script. "text" types its characters.
async function press(page, keys) {
  const named = { Enter: ['Enter', 13], Up: ['ArrowUp', 38], Down: ['ArrowDown', 40], Right: ['ArrowRight', 39],
                  Left: ['ArrowLeft', 37], Esc: ['Escape', 27], Space: [' ', 32], Tab: ['Tab', 9] };
  for (const key of keys.match(/"[^"]*"|\S+/g)) {
    const typed = key.startsWith('"') ? Array.from(key.slice(1, -1)) : [key];
    for (const one of typed) {
      const [value, code] = named[one] || [one, one.toUpperCase().charCodeAt(0)];
      const text = value.length === 1 ? value : undefined;
      await page.send('Input.dispatchKeyEvent', { type: 'keyDown', key: value, windowsVirtualKeyCode: code, text });
      await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key: value, windowsVirtualKeyCode: code });
    }
  }
}

// A file of drive A as the page holds it (its bytes as hex), or null.
async function driveFile(page, name) {
  return page.evaluate(`FS.analyzePath('/A/${name}').exists ? Array.from(FS.readFile('/A/${name}'), (b) =>
    b.toString(16).padStart(2, '0')).join('') : null`);
}

// A page of the address, settled, with keys pressed on it.
async function pressed(page, url, keys, what) {
  await page.navigate(url);
  await settle(page, what);
  if (keys) {
    await press(page, keys);
    await settle(page, what);
  }
}

// What `action` makes the page download into OUTPUT_DIR/case/downloads: the file's path.
async function download(page, name, file, action) {
  const downloads = path.join(outputDir, name, 'downloads');
  fs.mkdirSync(downloads, { recursive: true });
  await page.downloadInto(downloads);
  await action();
  const wanted = path.join(downloads, file);
  const end = Date.now() + settleMs;
  while (!fs.existsSync(wanted) && Date.now() < end) await new Promise((resolve) => setTimeout(resolve, 50));
  if (!fs.existsSync(wanted)) {
    throw new Error(`${name}: no ${file} was downloaded (${fs.readdirSync(downloads).join(', ') || 'nothing'})`);
  }
  return wanted;
}

// A PNG of width x height dots, each row its own grey, written without ImageMagick so that
// a picture of 400 million dots costs next to nothing: the rows go through the compressor
// one at a time.
async function writeGreyPng(file, width, height, grey = (y) => y % 256) {
  const zlib = require('zlib');
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xFFFFFFFF;
    for (const b of bytes) c = crcTable[(c ^ b) & 255] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  };
  const chunk = (type, data) => {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    out.write(type, 4, 'latin1');
    data.copy(out, 8);
    out.writeUInt32BE(crc(out.subarray(4, 8 + data.length)), 8 + data.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;   // bits a sample
  header[9] = 0;   // grey
  const compressor = zlib.createDeflate({ level: 9 });
  const parts = [];
  compressor.on('data', (part) => parts.push(part));
  const ended = new Promise((resolve) => compressor.on('end', resolve));
  const row = Buffer.alloc(width + 1);
  for (let y = 0; y < height; ++y) {
    row.fill(grey(y), 1);
    if (!compressor.write(Buffer.from(row))) await new Promise((resolve) => compressor.once('drain', resolve));
  }
  compressor.end();
  await ended;
  fs.writeFileSync(file, Buffer.concat([Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]),
    chunk('IHDR', header), chunk('IDAT', Buffer.concat(parts)), chunk('IEND', Buffer.alloc(0))]));
  return file;
}

// As if the user picked `files` in the file chooser `selector` names.
async function pickFiles(page, selector, files) {
  const { root } = await page.send('DOM.getDocument');
  const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector });
  await page.send('DOM.setFileInputFiles', { nodeId, files });
}

async function openPicture(page, picture) {
  await pickFiles(page, '#picture', [picture]);
}

// The screen in device pixels against the headless display's, each dot `factor` device
// pixels a side. `shot` holds the canvas and a margin of `slack` device pixels around it:
// where the browser puts the canvas's first pixel is its own business, but from there every
// dot must be whole device pixels.
function compareScaled(name, shot, reference, factor, slack) {
  const file = path.join(outputDir, name, 'page.png');
  fs.writeFileSync(file, shot);
  const size = run('identify', ['-format', '%w %h', file]).split(' ').map(Number);
  const a = rgb(file);
  const b = rgb(reference);
  let best = null;
  for (let dy = 0; dy <= 2 * slack; ++dy) {
    for (let dx = 0; dx <= 2 * slack; ++dx) {
      if (dx + 640 * factor > size[0] || dy + 400 * factor > size[1]) continue;
      let differing = 0;
      let first = null;
      for (let y = 0; y < 400 * factor && (!best || differing < best.differing); ++y) {
        for (let x = 0; x < 640 * factor; ++x) {
          const i = ((y + dy) * size[0] + x + dx) * 3;
          const j = (Math.floor(y / factor) * 640 + Math.floor(x / factor)) * 3;
          if (a[i] !== b[j] || a[i + 1] !== b[j + 1] || a[i + 2] !== b[j + 2]) {
            differing += 1;
            if (!first) first = `(${x}, ${y})`;
          }
        }
      }
      if (!best || differing < best.differing) best = { differing, first };
    }
  }
  if (!best) return `${name}: the screen is ${size.join('x')} device pixels`;
  return best.differing ? `${name}: ${best.differing} device pixels differ from the headless display's dots at ` +
                          `${factor} a dot, the first at ${best.first}; see ${file}` : null;
}

function exceptions(page) {
  return page.console.filter((line) => line.startsWith('exception:'));
}

const toStereogram = 'Enter Right Right Right Enter Up Enter Space Down Enter';
const saveAsOut = 'Space Down Enter "OUT" Enter Up Enter';
// Another sample's stereogram, saved as OUT too.
const otherAsOut = 'Enter Right Right Right Right Enter Up Enter Space Down Enter ' + saveAsOut;

const cases = [
  {
    name: 'main_menu',
    async run(browser, url) {
      const drive = freshDrive(this.name);
      const page = await browser.newPage();
      return compare(this.name, await show(page, url, 'Down Down', this.name), headlessScreen(drive, 'Down Down'));
    },
  },
  {
    // "Download PNG" gives the screen one pixel a dot, whatever the page's scale, named after
    // the picture the program last read (dotweave.png before it read one).
    name: 'downloaded_screen',
    async run(browser, url) {
      const drive = freshDrive(this.name);
      const page = await browser.newPage(1400, 900);
      await page.navigate(`${url}?scale=2&keys=${encodeURIComponent('Down Down')}`);
      await settle(page, this.name);
      const click = () => page.evaluate("document.getElementById('download').click()");
      const first = await download(page, this.name, 'dotweave.png', click);
      const problem = compare(this.name, fs.readFileSync(first), headlessScreen(drive, 'Down Down'));
      if (problem) return problem;
      await press(page, 'Up Up Enter Right Right Right Enter Up Enter');
      await settle(page, this.name);
      const named = await download(page, this.name, 'rittai.png', click);
      return compare(this.name, fs.readFileSync(named), headlessScreen(freshDrive(this.name), 'Enter Right Right Right Enter Up Enter'));
    },
  },
  {
    // Waiting for a key, the program sleeps: a page that polled would run script all along.
    name: 'idle',
    async run(browser, url) {
      const page = await browser.newPage();
      await show(page, url, 'Down Down', this.name);
      await page.send('Performance.enable');
      const scriptMs = async () => (await page.send('Performance.getMetrics')).metrics
        .find((metric) => metric.name === 'ScriptDuration').value * 1000;
      const before = await scriptMs();
      await new Promise((resolve) => setTimeout(resolve, 2000));
      const ran = (await scriptMs()) - before;
      return ran < 100 ? null : `${this.name}: the page ran script for ${ran.toFixed(0)} ms of 2000 at the main menu`;
    },
  },
  {
    // Make with no picture loaded: the error box, and the bell rung once.
    name: 'bell',
    async run(browser, url) {
      const drive = freshDrive(this.name);
      const page = await browser.newPage();
      await show(page, url, 'Down', this.name);
      await press(page, 'Enter');
      await settle(page, this.name);
      const bells = await page.evaluate('document.documentElement.dataset.bells');
      if (bells !== '1') return `${this.name}: the page rang ${bells || 'no'} bells, not 1`;
      return compare(this.name, await page.screenshot(), headlessScreen(drive, 'Down Enter'));
    },
  },
  {
    name: 'stereogram',
    async run(browser, url) {
      const drive = freshDrive(this.name);
      const page = await browser.newPage();
      return compare(this.name, await show(page, url, toStereogram, this.name), headlessScreen(drive, toStereogram));
    },
  },
  {
    // Saved with keys pressed, then the page loaded anew: the file selector lists the saved set.
    name: 'saved_across_reloads',
    async run(browser, url) {
      const drive = freshDrive(this.name);
      const save = `${toStereogram} ${saveAsOut}`;
      const page = await browser.newPage();
      await pressed(page, `${url}?bare=1&scale=1`, save, this.name);
      headlessScreen(drive, save);
      await pressed(page, `${url}?bare=1&scale=1`, 'Enter', this.name);
      return compare(this.name, await page.screenshot(), headlessScreen(drive, 'Enter'));
    },
  },
  {
    // Two tabs of one browser: what each saves stays, whichever saved first.
    name: 'two_tabs',
    async run(browser, url) {
      const first = await browser.newPage();
      await pressed(first, url, '', this.name);
      const second = await browser.newPage(640, 400, { sameStorageAs: first });
      await pressed(second, url, `${toStereogram} ${saveAsOut}`, this.name);
      await press(first, `${toStereogram} Space Down Enter "OUT2" Enter Up Enter`);
      await settle(first, this.name);
      const third = await browser.newPage(640, 400, { sameStorageAs: first });
      await pressed(third, url, '', this.name);
      const lost = [];
      for (const name of ['OUT.B1', 'OUT.E1', 'OUT2.B1', 'OUT2.E1']) {
        if (!(await driveFile(third, name))) lost.push(name);
      }
      return lost.length ? `${this.name}: lost ${lost.join(', ')}` : null;
    },
  },
  {
    // A link's key script runs on a drive of its own: it does not see the saved OUT, and its
    // own OUT does not replace it.
    name: 'key_script_on_a_drive_of_its_own',
    async run(browser, url) {
      const page = await browser.newPage();
      await pressed(page, `${url}?bare=1&scale=1`, `${toStereogram} ${saveAsOut}`, this.name);
      const saved = await driveFile(page, 'OUT.B1');
      const linked = await browser.newPage(640, 400, { sameStorageAs: page });
      const problem = compare(this.name, await show(linked, url, 'Enter', this.name),
                              headlessScreen(freshDrive(this.name), 'Enter'));
      if (problem) return `${problem} (the script's drive lists what the browser keeps)`;
      await show(linked, url, otherAsOut, this.name);
      if ((await driveFile(linked, 'OUT.B1')) === saved) return `${this.name}: the script made the same OUT`;
      await pressed(page, url, '', this.name);
      return (await driveFile(page, 'OUT.B1')) === saved ? null
        : `${this.name}: the saved OUT.B1 was replaced by the key script's`;
    },
  },
  {
    // A depth map picked with "Open depth PNG…" is the plane set dotweave-convert makes of
    // it; the page's own keys load it.
    name: 'opened_depth_picture',
    async run(browser, url) {
      const drive = freshDrive(this.name);
      const picture = path.join(path.dirname(drive), 'ridge.png');
      run('convert', ['-size', '320x180', 'gradient:black-white', '-rotate', '90', '-strip', `PNG24:${picture}`]);
      run(path.join(nativeBuild, 'tools', 'dotweave-convert'), ['planes', '--depth', picture, path.join(drive, 'RIDGE')]);
      const page = await browser.newPage();
      await pressed(page, `${url}?bare=1&scale=1`, '', this.name);
      await openPicture(page, picture);
      await waitForStatus(page, 'plane set RIDGE ', this.name);
      const load = 'Enter Right Right Enter Up Enter';
      await press(page, load);
      await settle(page, this.name);
      return compare(this.name, await page.screenshot(), headlessScreen(drive, load));
    },
  },
  {
    // A picture named as a set on drive A, a sample's or the user's, makes a set of a free name
    // and says which; the set of that name stays.
    name: 'depth_picture_of_a_taken_name',
    async run(browser, url) {
      const dir = path.join(outputDir, this.name);
      fs.mkdirSync(dir, { recursive: true });
      const scene = path.join(dir, 'scene.png');
      const japanese = path.join(dir, '深度.png');
      run('convert', ['-size', '64x40', 'gradient:black-white', '-strip', `PNG24:${scene}`]);
      fs.copyFileSync(scene, japanese);
      const page = await browser.newPage();
      await pressed(page, url, '', this.name);
      const sample = await driveFile(page, 'SCENE.B1');
      const made = [];
      for (const [picture, name] of [[scene, 'SCENE1'], [scene, 'SCENE2'], [japanese, 'PICTURE'], [japanese, 'PICTURE1']]) {
        await openPicture(page, picture);
        await waitForStatus(page, `plane set ${name} `, this.name);
        made.push(name);
      }
      await settle(page, this.name);
      if ((await driveFile(page, 'SCENE.B1')) !== sample) return `${this.name}: the sample SCENE was replaced`;
      for (const name of made) if (!(await driveFile(page, `${name}.B1`))) return `${this.name}: no ${name}.B1`;
      return null;
    },
  },
  {
    // Too large a picture is refused from its header, never decoded; the program goes on, and
    // a large one it reads leaves the program's memory small (it came a band at a time).
    name: 'large_pictures',
    async run(browser, url) {
      const dir = path.join(outputDir, this.name);
      fs.mkdirSync(dir, { recursive: true });
      const huge = await writeGreyPng(path.join(dir, 'huge.png'), 20000, 20000);
      const large = await writeGreyPng(path.join(dir, 'large.png'), 4096, 4096, (y) => Math.floor(y / 16));
      const page = await browser.newPage();
      await pressed(page, `${url}?bare=1&scale=1`, '', this.name);
      const memory = () => page.evaluate('HEAPU8.length');
      const before = await memory();
      await page.evaluate(`window.decoded = 0; const decode = window.createImageBitmap;
        window.createImageBitmap = function () { window.decoded += 1; return decode.apply(this, arguments); }`);
      await openPicture(page, huge);
      await waitForStatus(page, 'larger than 8192', this.name);
      if (await page.evaluate('window.decoded')) return `${this.name}: the 20000x20000 picture was decoded before it was refused`;
      await openPicture(page, large);
      await waitForStatus(page, 'plane set LARGE ', this.name);
      const grown = (await memory()) - before;
      if (grown > 16 << 20) return `${this.name}: the program's memory grew by ${grown >> 20} MB for a 4096x4096 picture`;
      await press(page, 'Down Down');
      await settle(page, this.name);
      return compare(this.name, await page.screenshot(), headlessScreen(freshDrive(this.name), 'Down Down'));
    },
  },
  {
    // When the program dies the page says so and offers a new start, which starts it.
    name: 'program_stopped',
    async run(browser, url) {
      const page = await browser.newPage(1000, 700);
      await pressed(page, url, '', this.name);
      await page.evaluate("setTimeout(() => abort('the test pulled the plug'))");
      await waitForStatus(page, 'Dotweave stopped', this.name);
      if (await page.evaluate("document.documentElement.dataset.state") !== 'ended') {
        return `${this.name}: the page still says ${await page.evaluate("document.documentElement.dataset.state")}`;
      }
      await page.click('#restart');
      await settle(page, this.name);
      return null;
    },
  },
  {
    // Storage blocked, as with cookies off, whether the browser refuses the database at once or
    // fails its request: the page says its files are not kept, and never that they are. And a
    // database that opens but takes no writes (a full disk) is said to have kept nothing.
    name: 'blocked_storage',
    async run(browser, url) {
      const blockers = [
        ['refused', 'unavailable', "IDBFactory.prototype.open = function () { throw new DOMException('denied', 'SecurityError'); };"],
        ['failed', 'unavailable', `IDBFactory.prototype.open = function () {
          const request = new EventTarget();
          request.error = new DOMException('denied', 'UnknownError');
          setTimeout(() => { const e = new Event('error', { cancelable: true }); request.onerror && request.onerror(e); });
          return request;
        };`],
        ['full', 'failed', "IDBObjectStore.prototype.put = function () { throw new DOMException('full', 'QuotaExceededError'); };"],
      ];
      for (const [how, wanted, blocker] of blockers) {
        const page = await browser.newPage(1000, 700);
        await page.send('Page.addScriptToEvaluateOnNewDocument', { source: blocker });
        await pressed(page, url, `${toStereogram} ${saveAsOut}`, this.name);
        const what = `${this.name} (${how})`;
        const storage = await page.evaluate('document.documentElement.dataset.storage');
        const note = await page.evaluate("document.getElementById('storage-note').hidden ? '' : " +
                                         "document.getElementById('storage-note').textContent");
        const said = await statusText(page);
        if (storage !== wanted) return `${what}: data-storage says ${storage}, not ${wanted}`;
        if (wanted === 'unavailable' && !note.includes('keeps no files')) {
          return `${what}: the page does not say files are not kept: "${note}"`;
        }
        if (!/^Not kept: .*OUT\.B1/.test(said)) return `${what}: the save went unremarked: ${said}`;
        if (exceptions(page).length) return `${what}: ${exceptions(page).join('\n')}`;
      }
      return null;
    },
  },
  {
    // The page's margin counts at a whole factor; at device pixel ratios 1.5 and 3 each dot is
    // whole device pixels; a quit leaves no uncaught error and nothing missing was asked for.
    name: 'layout',
    async run(browser, url, server) {
      const page = await browser.newPage(1290, 1000);
      await pressed(page, url, '', this.name);
      const overflow = await page.evaluate('document.documentElement.scrollWidth - document.documentElement.clientWidth');
      const right = await page.evaluate("document.getElementById('screen').getBoundingClientRect().right");
      if (overflow > 0 || right > 1290 - 16) return `${this.name}: at 1290x1000 the screen reaches ${right} (${overflow} px too wide)`;
      await press(page, 'Esc Up Enter');
      if (!(await page.waitFor("document.documentElement.dataset.state === 'ended'", settleMs))) return `${this.name}: no quit`;
      if (exceptions(page).length) return `${this.name}: after a quit: ${exceptions(page).join('\n')}`;
      const reference = headlessScreen(freshDrive(this.name), 'Down Down');
      for (const [ratio, width, height] of [[1.5, 1400, 900], [3, 700, 500], [1.5, 900, 620]]) {
        const dense = await browser.newPage(width, height, { deviceScaleFactor: ratio });
        await pressed(dense, url, 'Down Down', this.name);
        const box = await dense.evaluate(`(() => { const c = document.getElementById('screen');
          const r = c.getBoundingClientRect();
          return { x: r.left, y: r.top, width: c.style.width, height: c.style.height,
                   factor: Number(document.documentElement.dataset.factor) }; })()`);
        if (!/^\d+px$/.test(box.width) || !/^\d+px$/.test(box.height)) {
          return `${this.name}: at ${ratio} device pixels a CSS pixel the screen is ${box.width} x ${box.height}`;
        }
        const slack = Math.ceil(ratio);
        const shot = await dense.screenshot((640 * box.factor + 2 * slack) / ratio, (400 * box.factor + 2 * slack) / ratio,
                                            box.x - slack / ratio, box.y - slack / ratio);
        const problem = compareScaled(`${this.name}`, shot, reference, box.factor, slack);
        if (problem) return `${problem} (at ${ratio} device pixels a CSS pixel, ${width}x${height})`;
      }
      const missing = server.missing.filter((name) => name !== '/studio.html');
      return missing.length ? `${this.name}: the page asked for ${missing.join(', ')}` : null;
    },
  },
  {
    // The Size choice: CSS pixels a dot follow the device pixel ratio (as the browser's zoom
    // changes it), each dot whole device pixels; "fill" fits the window without whole factors.
    name: 'size_choices',
    async run(browser, url) {
      for (const [choice, ratio, width, height, factor] of [['2', 1.5, 1400, 900, 3], ['3', 1, 2100, 1400, 3],
                                                             ['1', 2, 900, 700, 2], ['fill', 1, 1000, 700, null]]) {
        const page = await browser.newPage(width, height, { deviceScaleFactor: ratio });
        await pressed(page, url, '', this.name);
        await page.evaluate(`(() => { const size = document.getElementById('size'); size.value = ${JSON.stringify(choice)};
                             size.dispatchEvent(new Event('change')); })()`);
        const shown = await page.evaluate(`(() => { const c = document.getElementById('screen');
          return { factor: Number(document.documentElement.dataset.factor), width: c.style.width,
                   right: c.getBoundingClientRect().right, height: c.getBoundingClientRect().bottom }; })()`);
        const what = `${this.name}: "${choice}" at ${ratio} device pixels a CSS pixel`;
        if (!/^\d+px$/.test(shown.width)) return `${what} gives the screen ${shown.width}`;
        if (factor && shown.factor !== factor) return `${what} shows ${shown.factor} device pixels a dot, not ${factor}`;
        if (!factor && (shown.factor === Math.floor(shown.factor) || shown.right > width - 16 || shown.height > height)) {
          return `${what} shows ${shown.factor} device pixels a dot, reaching ${shown.right} x ${shown.height}`;
        }
      }
      return null;
    },
  },
  {
    // On a phone: the screen fills the width, the on-screen keys are the program's, and the
    // typing box types a save name.
    name: 'touch_keys',
    async run(browser, url) {
      const page = await browser.newPage(390, 844, { deviceScaleFactor: 3, mobile: true });
      await pressed(page, url, '', this.name);
      const widths = await page.evaluate(`[document.getElementById('screen').getBoundingClientRect().width,
                                           document.documentElement.clientWidth]`);
      if (widths[0] < widths[1] - 32 - 2) return `${this.name}: the screen is ${widths[0]} of ${widths[1]} CSS pixels wide`;
      for (const key of ['ArrowDown', 'ArrowDown']) {
        await page.tap(`#touch-keys [data-key="${key}"]`);
        await settle(page, this.name);
      }
      const shot = await download(page, this.name, 'dotweave.png',
                                  () => page.evaluate("document.getElementById('download').click()"));
      const problem = compare(this.name, fs.readFileSync(shot), headlessScreen(freshDrive(this.name), 'Down Down'));
      if (problem) return problem;
      const tapped = ['ArrowUp', 'ArrowUp', 'Enter', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'Enter', 'ArrowUp', 'Enter',
                      ' ', 'ArrowDown', 'Enter', ' ', 'ArrowDown', 'Enter'];
      for (const key of tapped) {
        await page.tap(`#touch-keys [data-key="${key}"]`);
        await settle(page, this.name);
      }
      const { root } = await page.send('DOM.getDocument');
      const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#type' });
      await page.send('DOM.focus', { nodeId });
      await page.send('Input.insertText', { text: 'OUT' });
      for (const key of ['Enter', 'Y', 'Enter']) {
        await page.tap(`#touch-keys [data-key="${key}"]`);
        await settle(page, this.name);
      }
      return (await driveFile(page, 'OUT.E1')) ? null : `${this.name}: no OUT was saved: ${await statusText(page)}`;
    },
  },
  {
    // Tab goes through the page's buttons to the help; Esc gives the keys back to the program.
    name: 'keyboard_reaches_the_page',
    async run(browser, url) {
      const page = await browser.newPage(1000, 800);
      await pressed(page, url, '', this.name);
      const reached = [];
      for (let i = 0; i < 12; ++i) {
        await press(page, 'Tab');
        reached.push(await page.evaluate('document.activeElement.id || document.activeElement.textContent.trim()'));
      }
      for (const wanted of ['download', 'open', 'fullscreen', 'size', 'What is this?']) {
        if (!reached.includes(wanted)) return `${this.name}: Tab never reached ${wanted}: ${reached.join(', ')}`;
      }
      await press(page, 'Esc Down Down');
      await settle(page, this.name);
      const shot = await download(page, this.name, 'dotweave.png',
                                  () => page.evaluate("document.getElementById('download').click()"));
      return compare(this.name, fs.readFileSync(shot), headlessScreen(freshDrive(this.name), 'Down Down'));
    },
  },
  {
    // The Fullscreen button shows the screen alone, as large as the screen holds it.
    name: 'fullscreen',
    async run(browser, url) {
      const page = await browser.newPage(1000, 700);
      await pressed(page, url, '', this.name);
      const before = await page.evaluate('Number(document.documentElement.dataset.factor)');
      await page.click('#fullscreen');
      if (!(await page.waitFor("document.fullscreenElement && document.fullscreenElement.id === 'stage'", settleMs))) {
        return `${this.name}: the page did not go fullscreen: ${await statusText(page)}`;
      }
      const sizes = await page.evaluate(`({ factor: Number(document.documentElement.dataset.factor),
        width: innerWidth, height: innerHeight })`);
      const fits = Math.floor(Math.min(sizes.width / 640, sizes.height / 400));
      if (sizes.factor !== fits) return `${this.name}: fullscreen at ${sizes.width}x${sizes.height} shows ${sizes.factor} a dot, not ${fits}`;
      return before <= fits ? null : `${this.name}: fullscreen made the screen smaller`;
    },
  },
  {
    // A set comes out of drive A as a zip of its files, one file at a time, and goes back in;
    // a file deleted stays deleted, and a deleted sample can be put back.
    name: 'files_in_and_out',
    async run(browser, url) {
      const page = await browser.newPage(1000, 800);
      await pressed(page, url, '', this.name);
      await page.evaluate("document.getElementById('files').open = true");
      await page.waitFor("document.querySelectorAll('#file-list tr').length > 0", settleMs);
      const zip = await download(page, this.name, 'scene.zip', () => page.evaluate(`[...document.querySelectorAll('#file-list tr')]
        .find((row) => row.cells[0].textContent === 'SCENE.B1').querySelector('button[title^="Its plane"]').click()`));
      const listing = run('python3', ['-c', `import zipfile, sys
z = zipfile.ZipFile(sys.argv[1])
for n in sorted(z.namelist()): print(n, z.read(n) == open(sys.argv[2] + '/' + n, 'rb').read())`, zip,
        path.join(sourceDir, 'samples')]).trim().split('\n');
      const wanted = ['SCENE.B1 True', 'SCENE.E1 True', 'SCENE.G1 True', 'SCENE.R1 True', 'SCENE.RDS True'];
      if (listing.join() !== wanted.join()) return `${this.name}: scene.zip holds ${listing.join(', ')}`;
      const one = await download(page, this.name, 'SCENE.RDS', () => page.evaluate(`[...document.querySelectorAll('#file-list tr')]
        .find((row) => row.cells[0].textContent === 'SCENE.RDS').querySelector('button').click()`));
      if (!fs.readFileSync(one).equals(fs.readFileSync(path.join(sourceDir, 'samples', 'SCENE.RDS')))) {
        return `${this.name}: SCENE.RDS came out changed`;
      }
      const renamed = path.join(outputDir, this.name, 'copy.zip');
      run('python3', ['-c', `import zipfile, sys
src = zipfile.ZipFile(sys.argv[1]); out = zipfile.ZipFile(sys.argv[2], 'w')
for n in src.namelist(): out.writestr(n.replace('SCENE', 'COPY'), src.read(n))`, zip, renamed]);
      await pickFiles(page, '#upload-files', [renamed]);
      await waitForStatus(page, 'On drive A: COPY', this.name);
      await settle(page, this.name);
      if ((await driveFile(page, 'COPY.B1')) !== (await driveFile(page, 'SCENE.B1'))) {
        return `${this.name}: the uploaded COPY.B1 is not SCENE.B1`;
      }
      // Deleted, after a question: gone from the drive and from what the browser keeps; the
      // samples put back.
      page.acceptDialogs();
      const press = (file, label) => page.evaluate(`[...document.querySelectorAll('#file-list tr')]
        .find((row) => row.cells[0].textContent === '${file}').querySelector('button[title="Remove it from drive A"]').click()`);
      await press('COPY.B1');
      await press('SCENE.RDS');
      await page.waitFor("document.documentElement.dataset.storage === 'saved'", settleMs);
      await pressed(page, url, '', this.name);
      if (await driveFile(page, 'COPY.B1')) return `${this.name}: the deleted COPY.B1 came back after a reload`;
      if (await driveFile(page, 'SCENE.RDS')) return `${this.name}: the deleted sample SCENE.RDS came back after a reload`;
      await page.evaluate("document.getElementById('restore').click()");
      await waitForStatus(page, 'Restored: SCENE.RDS', this.name);
      await page.waitFor("document.documentElement.dataset.storage === 'saved'", settleMs);
      if (page.dialogs.length !== 3) return `${this.name}: ${page.dialogs.length} questions, not 3: ${page.dialogs.join(' / ')}`;
      return (await driveFile(page, 'COPY.E1')) && (await driveFile(page, 'SCENE.RDS')) ? null
        : `${this.name}: COPY.E1 went with COPY.B1, or SCENE.RDS was not put back`;
    },
  },
];

async function main() {
  const chromium = process.env.DOTWEAVE_CHROMIUM || onPath(['chromium', 'chromium-browser']);
  if (!chromium || !onPath(['emcc'])) {
    console.log('skipped: the page test needs chromium and emscripten (scripts/test.sh installs them)');
    return skipped;
  }
  fs.mkdirSync(outputDir, { recursive: true });
  run(path.join(sourceDir, 'scripts', 'web.sh'), ['build'], { env: { ...process.env, DOTWEAVE_WEB_BUILD_DIR: webBuild } });
  const server = await serveDirectory(path.join(webBuild, 'site'));
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const browser = new Browser(chromium);
  const problems = [];
  let ran = 0;
  try {
    // DOTWEAVE_PAGE_CASES=a,b runs those cases only.
    const only = (process.env.DOTWEAVE_PAGE_CASES || '').split(',').filter(Boolean);
    for (const c of cases.filter((c) => !only.length || only.includes(c.name))) {
      let problem;
      try {
        problem = await c.run(browser, url, server);
      } catch (error) {
        problem = error.message;
      }
      await browser.closePages();
      ran += 1;
      console.log(`${problem ? 'FAILED' : 'passed'}: ${c.name}`);
      if (problem) problems.push(problem);
    }
  } finally {
    await browser.close();
    server.close();
  }
  for (const problem of problems) console.log(problem);
  console.log(`${ran - problems.length} passed, ${problems.length} failed`);
  return problems.length ? 1 : 0;
}

main().then((code) => process.exit(code), (error) => {
  console.log(error.stack || String(error));
  process.exit(1);
});
