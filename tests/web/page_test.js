// The page in headless Chromium shows, dot for dot, what the headless display shows after
// the same keys: typed from the URL's key script, downloaded with "Download PNG", pressed on
// the page, after a reload that must find what was saved, and after "Open depth PNG…".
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
                  "document.documentElement.dataset.storage === 'saved'";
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

// As a person types on the page: key events, not a script.
async function press(page, keys) {
  const named = { Enter: ['Enter', 13], Up: ['ArrowUp', 38], Down: ['ArrowDown', 40], Right: ['ArrowRight', 39],
                  Left: ['ArrowLeft', 37], Esc: ['Escape', 27], Space: [' ', 32] };
  for (const key of keys.split(' ')) {
    const [value, code] = named[key];
    const event = { key: value, windowsVirtualKeyCode: code, text: value === ' ' ? ' ' : undefined };
    await page.send('Input.dispatchKeyEvent', { type: 'keyDown', ...event });
    await page.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
  }
}

const toStereogram = 'Enter Right Right Right Enter Up Enter Space Down Enter';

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
    // "Download PNG" gives the screen one pixel a dot, whatever the page's scale.
    name: 'downloaded_screen',
    async run(browser, url) {
      const drive = freshDrive(this.name);
      const page = await browser.newPage(1400, 900);
      await page.navigate(`${url}?scale=2&keys=${encodeURIComponent('Down Down')}`);
      await settle(page, this.name);
      const downloads = path.join(outputDir, this.name, 'downloads');
      fs.mkdirSync(downloads);
      await page.downloadInto(downloads);
      await page.evaluate("document.getElementById('download').click()");
      const file = path.join(downloads, 'dotweave.png');
      const end = Date.now() + settleMs;
      while (!fs.existsSync(file) && Date.now() < end) await new Promise((resolve) => setTimeout(resolve, 50));
      if (!fs.existsSync(file)) return `${this.name}: no dotweave.png was downloaded`;
      return compare(this.name, fs.readFileSync(file), headlessScreen(drive, 'Down Down'));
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
    // Saved, then the page loaded anew: the file selector lists the saved set.
    name: 'saved_across_reloads',
    async run(browser, url) {
      const drive = freshDrive(this.name);
      const save = `${toStereogram} Space Down Enter "OUT" Enter Up Enter`;
      const page = await browser.newPage();
      await show(page, url, save, this.name);
      headlessScreen(drive, save);
      return compare(this.name, await show(page, url, 'Enter', this.name), headlessScreen(drive, 'Enter'));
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
      await show(page, url, '', this.name);
      const { root } = await page.send('DOM.getDocument');
      const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#picture' });
      await page.send('DOM.setFileInputFiles', { nodeId, files: [picture] });
      if (!(await page.waitFor("document.getElementById('status').textContent.includes('RIDGE')", settleMs))) {
        return `${this.name}: the page did not make the plane set: ${await page.evaluate("document.getElementById('status').textContent")}`;
      }
      const load = 'Enter Right Right Enter Up Enter';
      await press(page, load);
      await settle(page, this.name);
      return compare(this.name, await page.screenshot(), headlessScreen(drive, load));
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
  try {
    for (const c of cases) {
      const problem = await c.run(browser, url);
      console.log(`${problem ? 'FAILED' : 'passed'}: ${c.name}`);
      if (problem) problems.push(problem);
    }
  } finally {
    await browser.close();
    server.close();
  }
  for (const problem of problems) console.log(problem);
  console.log(`${cases.length - problems.length} passed, ${problems.length} failed`);
  return problems.length ? 1 : 0;
}

main().then((code) => process.exit(code), (error) => {
  console.log(error.stack || String(error));
  process.exit(1);
});
