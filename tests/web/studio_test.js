// The studio in headless Chromium makes, dot for dot, what `dotweave-convert render` makes
// with the same options and seed: its bare picture (with the engine's threads, where the
// page is cross-origin isolated, and without), a depth map given through the file chooser
// and one dropped, Download PNG with the same text chunks; a shared address restores every
// control; a dropped stereogram is revealed as `reveal` reveals it; a phone reaches every
// control.
//
//   node studio_test.js SOURCE_DIR NATIVE_BUILD_DIR WEB_BUILD_DIR OUTPUT_DIR
//
// Builds the page with scripts/web.sh and ends with 77 (skipped) where Chromium or
// Emscripten is missing. A picture that differs is kept in OUTPUT_DIR beside the CLI's.
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { Browser, onPath, run, serveDirectory } = require('./browser.js');

const [sourceDir, nativeBuild, webBuild, outputDir] = process.argv.slice(2).map((p) => path.resolve(p));
const skipped = 77;
const waitMs = 60000;
const convertTool = path.join(nativeBuild, 'tools', 'dotweave-convert');
const isolation = { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' };

function folder(name) {
  const dir = path.join(outputDir, name);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  return dir;
}

// A PNG file's size, its dots as 8-bit RGB, and its text chunks.
function readPng(file) {
  const bytes = fs.readFileSync(file);
  const texts = {};
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at), type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'tEXt') {
      const zero = body.indexOf(0);
      texts[body.toString('latin1', 0, zero)] = body.toString('latin1', zero + 1);
    } else if (type === 'iTXt') {
      const zero = body.indexOf(0);
      let rest = body.subarray(zero + 3);
      rest = rest.subarray(rest.indexOf(0) + 1);
      rest = rest.subarray(rest.indexOf(0) + 1);
      texts[body.toString('latin1', 0, zero)] =
        body[zero + 1] ? zlib.inflateSync(rest).toString('utf8') : rest.toString('utf8');
    }
    at += 12 + length;
  }
  const size = run('identify', ['-format', '%w %h', file]).split(' ').map(Number);
  const rgb = spawnSync('convert', [file, '-depth', '8', 'rgb:-'], { maxBuffer: 256 << 20 }).stdout;
  return { width: size[0], height: size[1], rgb, texts };
}

// What differs between two pictures, or null.
function differences(what, page, cli) {
  if (page.width !== cli.width || page.height !== cli.height) {
    return `${what}: the page's picture is ${page.width}x${page.height}, the CLI's ${cli.width}x${cli.height}`;
  }
  let differing = 0, first = -1;
  for (let i = 0; i < cli.rgb.length; i += 3) {
    if (page.rgb[i] !== cli.rgb[i] || page.rgb[i + 1] !== cli.rgb[i + 1] || page.rgb[i + 2] !== cli.rgb[i + 2]) {
      if (first < 0) first = i / 3;
      differing++;
    }
  }
  if (!differing) return null;
  return `${what}: ${differing} dots differ from the CLI's, the first at (${first % cli.width}, ${Math.floor(first / cli.width)})`;
}

// `render` as the command line has it, into dir/cli.png.
function cliRender(dir, args) {
  const out = path.join(dir, 'cli.png');
  run(convertTool, ['render', ...args, '-o', out, '-q']);
  return out;
}

async function ready(page, what, state = 'ready') {
  const expression = `['${state}', 'failed'].includes(document.documentElement.dataset.state)`;
  if (!(await page.waitFor(expression, waitMs)) || (await page.evaluate('document.documentElement.dataset.state')) !== state) {
    const status = await page.evaluate('document.documentElement.dataset.status');
    throw new Error(`${what}: the page was not ${state} (${status}); console:\n${page.console.join('\n')}`);
  }
}

// The picture the page drew, as a PNG file in `dir`.
async function pagePicture(page, dir, name = 'page.png') {
  const data = await page.evaluate("document.getElementById('picture').toDataURL('image/png')");
  const file = path.join(dir, name);
  fs.writeFileSync(file, Buffer.from(data.split(',')[1], 'base64'));
  return readPng(file);
}

const gallery = (name) => path.join(sourceDir, 'docs', 'gallery', name);
const map = (name) => path.join(sourceDir, 'src', 'studio', 'maps', `${name}.png`);

const japaneseLines = '立体視は、目の焦点をずらして「奥行き」を見る方法です。';
const spacedLines = "Look closer: the dots (all 3,000 of them) hide a shape -- don't they?\n立体 (3D)!";

// The address's options and the command line's, for the same picture.
const bareCases = [
  { name: 'text_bw', query: 'text=立体&size=800x450&seed=7&dots=bw', cli: ['--text', '立体', '--size', '800x450', '--seed', '7', '--dots', 'bw'] },
  { name: 'map_colour', query: 'map=gallery&seed=3&size=800x450', cli: [gallery('depth.png'), '--size', '800x450', '--seed', '3'] },
  { name: 'pattern', query: 'map=dome&pattern=gallery&pattern-scale=2&seed=5', cli: [map('dome'), '--pattern', gallery('tile.png'), '--pattern-scale', '2', '--seed', '5'] },
  { name: 'oversample_guides', query: 'map=gallery&oversample=4&guides=top&dots=grey&seed=9&size=640x360',
    cli: [gallery('depth.png'), '--oversample', '4', '--guides', '--dots', 'grey', '--seed', '9', '--size', '640x360'] },
  { name: 'classic_cross_planes', query: 'map=disc&classic=1&cross=1&separation=40,90&dots=bw&density=0.3&guides=inside&seed=11',
    cli: [map('disc'), '--classic', '--cross', '--separation', '40,90', '--dots', 'bw', '--density', '0.3', '--guides=inside', '--seed', '11'] },
  { name: 'palette_blocks_tileable', query: `map=rings&colours=${encodeURIComponent('#ff0000,#00ff80,#202020')}&dot-size=3&tileable=1&seed=6`,
    cli: [map('rings'), '--colours', '#ff0000,#00ff80,#202020', '--dot-size', '3', '--tileable', '--seed', '6'] },
  { name: 'text_own_lines_geometry', query: `text=${encodeURIComponent('立体 dots\nand more')}&level=9&size=700x300&dpi=72&eye-sep=6.4cm&depth=0.4&seed=18446744073709551615`,
    cli: ['--text', '立体 dots\nand more', '--level', '9', '--size', '700x300', '--dpi', '72', '--eye-sep', '6.4cm', '--depth', '0.4', '--seed', '18446744073709551615'] },
  { name: 'two_dpis_start_guides_below', query: 'map=gallery&dpi=120,60&start=centre&guides=bottom&guide-size=14&dots=bw&seed=12&size=640x360',
    cli: [gallery('depth.png'), '--dpi', '120,60', '--start', 'centre', '--guides=bottom', '--guide-size', '14', '--dots', 'bw', '--seed', '12', '--size', '640x360'] },
  // Broken where the command line breaks them: Japanese between its characters but not
  // before a closing mark, and at spaces but not after an opening parenthesis.
  { name: 'text_lines_japanese', query: `text=${encodeURIComponent(japaneseLines)}&lines=1&level=12&size=800x450&seed=31`,
    cli: ['--text', japaneseLines, '--lines', '--level', '12', '--size', '800x450', '--seed', '31'] },
  { name: 'text_lines_spaces_punctuation', query: `text=${encodeURIComponent(spacedLines)}&lines=1&dots=bw&size=600x600&seed=32`,
    cli: ['--text', spacedLines, '--lines', '--dots', 'bw', '--size', '600x600', '--seed', '32'] },
  { name: 'pattern_fit_start_left', query: 'map=dome&pattern=gallery&pattern-fit=1&start=left&guides=inside&guide-size=30&seed=8',
    cli: [map('dome'), '--pattern', gallery('tile.png'), '--pattern-fit', '--start', 'left', '--guides=inside', '--guide-size', '30', '--seed', '8'] },
];

function bareCase(c, isolated) {
  return {
    name: `bare_${c.name}_${isolated ? 'threads' : 'one_thread'}`,
    isolated,
    async run(browser, url) {
      const dir = folder(this.name);
      const page = await browser.newPage(1200, 800);
      await page.navigate(`${url}?bare=1&${c.query}`);
      await ready(page, this.name);
      const engine = await page.evaluate('document.documentElement.dataset.engine');
      if (isolated !== (engine === 'studio_engine_threads')) return `${this.name}: the page used ${engine}`;
      const { width, height } = await page.evaluate("({ width: document.getElementById('picture').width, height: document.getElementById('picture').height })");
      const shot = path.join(dir, 'page.png');
      fs.writeFileSync(shot, await page.screenshot(width, height));
      const cli = cliRender(dir, c.cli);
      const problem = differences(this.name, readPng(shot), readPng(cli));
      if (problem) return problem;
      const comment = await page.evaluate('studio.state.picture.comment');
      const cliComment = readPng(cli).texts.Comment;
      // The CLI names the tile by the path it was given.
      const expected = cliComment.replace(gallery('tile.png'), 'tile.png');
      return comment === expected ? null : `${this.name}: the Comment is\n  ${comment}\nnot\n  ${expected}`;
    },
  };
}

// Waits for a file to appear in `dir`.
async function downloaded(file) {
  const end = Date.now() + waitMs;
  while (!fs.existsSync(file) && Date.now() < end) await new Promise((resolve) => setTimeout(resolve, 50));
  // Chromium writes it under a temporary name and renames it whole.
  return fs.existsSync(file);
}

// A file dropped on the element `selector`, as a person drags one from the desktop.
async function drop(page, selector, file) {
  const { x, y } = await page.evaluate(`(() => { const e = document.querySelector('${selector}'); e.scrollIntoView();
    const r = e.getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
  const data = { items: [], files: [file], dragOperationsMask: 1 };
  for (const type of ['dragEnter', 'dragOver', 'drop']) await page.send('Input.dispatchDragEvent', { type, x, y, data });
}

async function setFile(page, selector, file) {
  const { root } = await page.send('DOM.getDocument');
  const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector });
  await page.send('DOM.setFileInputFiles', { nodeId, files: [file] });
}

// Every control of the make form: its id and what it holds.
const controlValues = `Object.fromEntries([...document.querySelectorAll('#controls input:not([type=file]), #controls select, #controls textarea')]
  .map((e) => [e.id, e.type === 'checkbox' ? e.checked : e.value]))`;

const cases = [
  ...bareCases.map((c) => bareCase(c, true)),
  ...bareCases.slice(0, 3).map((c) => bareCase(c, false)),
  {
    // A 16-bit depth map through the file chooser, read at 16 bits; an RGBA one with
    // transparency dropped on the page.
    name: 'depth_files',
    isolated: true,
    async run(browser, url) {
      const dir = folder(this.name);
      const deep = path.join(dir, 'deep.png'), clear = path.join(dir, 'clear.png');
      run('convert', ['-size', '400x640', 'gradient:black-white', '-rotate', '90', '-depth', '16', '-strip', `PNG48:${deep}`]);
      run('convert', ['-size', '640x400', 'radial-gradient:white-none', '-depth', '8', '-strip', `PNG32:${clear}`]);
      const problems = [];
      for (const [file, how] of [[deep, 'chooser'], [clear, 'drop']]) {
        const page = await browser.newPage(1200, 900);
        await page.navigate(`${url}?seed=21&dots=colour&size=900x500&oversample=2`);
        await ready(page, this.name);
        await page.evaluate("document.documentElement.dataset.state = 'waiting'");
        if (how === 'chooser') await setFile(page, '#file', file);
        else await drop(page, '#preview-box', file);
        await ready(page, `${this.name} (${how})`);
        const shown = await pagePicture(page, dir, `page-${how}.png`);
        const cli = readPng(cliRender(dir, [file, '--seed', '21', '--dots', 'colour', '--size', '900x500', '--oversample', '2']));
        problems.push(differences(`${this.name} (${how})`, shown, cli));
      }
      return problems.filter(Boolean).join('\n') || null;
    },
  },
  {
    // A texture and a palette picture through their file choosers: the CLI's picture, and its
    // Comment with the files by the names the page knows them by.
    name: 'texture_and_palette_files',
    isolated: true,
    async run(browser, url) {
      const dir = folder(this.name);
      const texture = path.join(dir, 'texture.png'), palette = path.join(dir, 'palette.png');
      run('convert', ['-size', '640x400', 'gradient:#ff4000-#0040ff', '-fill', '#20c020', '-draw', 'circle 320,200 320,80',
        '-depth', '8', '-strip', `PNG24:${texture}`]);
      run('convert', ['-size', '3x2', 'xc:#102030', '-fill', '#f0e000', '-draw', 'point 1,0', '-fill', '#00a0ff',
        '-draw', 'point 2,1', '-depth', '8', '-strip', `PNG24:${palette}`]);
      const problems = [];
      for (const [query, chooser, file, args] of [
        [`map=disc&texture=own&texture-background=${encodeURIComponent('#203040')}&seed=4`, '#texture-file', texture,
          [map('disc'), '--texture', texture, '--texture-background', '#203040', '--seed', '4']],
        ['map=disc&texture=own&texture-background=tile&pattern=gallery&pattern-fit=1&start=centre&seed=5', '#texture-file', texture,
          [map('disc'), '--texture', texture, '--texture-background', gallery('tile.png'), '--pattern-fit', '--start', 'centre', '--seed', '5']],
        ['map=disc&texture=own&dots=grey&size=960x600&seed=9', '#texture-file', texture,
          [map('disc'), '--texture', texture, '--dots', 'grey', '--size', '960x600', '--seed', '9']],
        ['map=rings&dot-size=2&seed=6', '#colours-file', palette, [map('rings'), '--colours', palette, '--dot-size', '2', '--seed', '6']],
      ]) {
        const what = `${this.name} (${query})`;
        const page = await browser.newPage(1200, 900);
        await page.navigate(`${url}?${query}`);
        await ready(page, what);
        await page.evaluate("document.documentElement.dataset.state = 'waiting'");
        await setFile(page, chooser, file);
        await ready(page, what);
        const cli = cliRender(dir, args);
        problems.push(differences(what, await pagePicture(page, dir), readPng(cli)));
        const comment = await page.evaluate('studio.state.picture.comment');
        const expected = readPng(cli).texts.Comment.replace(texture, 'texture.png').replace(palette, 'palette.png')
          .replace(gallery('tile.png'), 'tile.png');
        if (comment !== expected) problems.push(`${what}: the Comment is\n  ${comment}\nnot\n  ${expected}`);
        const address = await page.evaluate('location.search');
        if (/texture\.png|palette\.png/.test(address)) problems.push(`${what}: the address names a file: ${address}`);
      }
      return problems.filter(Boolean).join('\n') || null;
    },
  },
  {
    // Download PNG: the picture at full size under the input's name, with the CLI's texts.
    name: 'download_png',
    isolated: true,
    async run(browser, url) {
      const dir = folder(this.name);
      const problems = [];
      for (const [query, args, name] of [
        ['map=gallery&seed=3&dots=bw&size=1000x560', [gallery('depth.png'), '--seed', '3', '--dots', 'bw', '--size', '1000x560'], 'gallery'],
        [`text=${encodeURIComponent('立体')}&pattern=gallery&seed=4&size=800x450`, ['--text', '立体', '--pattern', gallery('tile.png'), '--seed', '4', '--size', '800x450'], 'text'],
      ]) {
        const page = await browser.newPage(1000, 800);
        const downloads = path.join(dir, name);
        fs.mkdirSync(downloads);
        await page.downloadInto(downloads);
        await page.navigate(`${url}?${query}`);
        await ready(page, this.name);
        await page.evaluate("document.getElementById('download').click()");
        const file = path.join(downloads, `${name}-stereogram.png`);
        if (!(await downloaded(file))) {
          problems.push(`${this.name}: no ${path.basename(file)} was downloaded`);
          continue;
        }
        const cli = readPng(cliRender(downloads, args));
        const got = readPng(file);
        problems.push(differences(`${this.name} (${name})`, got, cli));
        const expected = { ...cli.texts, Comment: cli.texts.Comment.replace(gallery('tile.png'), 'tile.png') };
        if (JSON.stringify(got.texts) !== JSON.stringify(expected)) {
          problems.push(`${this.name} (${name}): the texts are ${JSON.stringify(got.texts)}, not ${JSON.stringify(expected)}`);
        }
      }
      return problems.filter(Boolean).join('\n') || null;
    },
  },
  {
    // Every control moved off its default, the address taken to a new tab: the same controls.
    name: 'shared_address',
    async run(browser, url) {
      const page = await browser.newPage(1200, 900);
      await page.navigate(url);
      await ready(page, this.name);
      await page.evaluate(`(() => {
        const set = (id, value) => {
          const e = document.getElementById(id);
          if (e.type === 'checkbox') e.checked = value; else e.value = value;
          e.dispatchEvent(new Event(e.tagName === 'SELECT' || e.type === 'checkbox' ? 'change' : 'input', { bubbles: true }));
        };
        set('source', 'text');
        set('text', 'Share me');
        for (const [id, value] of [['option-size', 'fixed'], ['option-size-fixed', '777x333'], ['option-dpi', '110,90'],
            ['option-eye-sep', '6cm'], ['option-depth', '0.42'], ['option-oversample', '3'], ['option-dots', 'bw'],
            ['option-density', '0.37'], ['option-classic', true], ['option-cross', true], ['option-guides', 'bottom'],
            ['option-seed', '123456789'], ['option-level', '7'], ['option-lines', true], ['option-start', 'left'],
            ['option-guide-size', '20'], ['option-pattern-fit', true],
            ['option-texture-background', '#112233'], ['option-colours', 'picture']]) set(id, value);
      })()`);
      await ready(page, this.name);
      const before = await page.evaluate(controlValues);
      const comment = await page.evaluate('studio.state.picture.comment');
      const address = await page.evaluate('location.href');
      const again = await browser.newPage(1200, 900);
      await again.navigate(address);
      await ready(again, this.name);
      const after = await again.evaluate(controlValues);
      const differing = Object.keys(before).filter((id) => before[id] !== after[id]);
      if (differing.length) return `${this.name}: ${address} restores ${differing.map((id) => `${id} as ${after[id]}, not ${before[id]}`).join('; ')}`;
      const restored = await again.evaluate('studio.state.picture.comment');
      if (restored !== comment) return `${this.name}: the picture is\n  ${restored}\nnot\n  ${comment}`;
      // The separation's own pair, which takes the place of the viewing geometry.
      await again.navigate(`${url}?separation=30,70&pattern=gallery&pattern-scale=1.5&seed=1`);
      await ready(again, this.name);
      const planes = await again.evaluate(controlValues);
      const wanted = { 'option-separation': '30,70', 'option-pattern': 'gallery', 'option-pattern-scale': '1.5', 'option-seed': '1' };
      const wrong = Object.keys(wanted).filter((id) => planes[id] !== wanted[id]);
      return wrong.length ? `${this.name}: ${wrong.map((id) => `${id} is ${planes[id]}, not ${wanted[id]}`).join('; ')}` : null;
    },
  },
  {
    // A stereogram dropped on the reveal box: the depth map and --view picture reveal makes.
    name: 'reveal_dropped',
    isolated: true,
    async run(browser, url) {
      const dir = folder(this.name);
      const stereo = cliRender(dir, [gallery('depth.png'), '--seed', '2', '--dots', 'colour']);
      const depth = path.join(dir, 'cli-depth.png'), view = path.join(dir, 'cli-view.png');
      const said = spawnSync(convertTool, ['reveal', stereo, '-o', depth], { encoding: 'utf8' }).stderr.trim();
      run(convertTool, ['reveal', '--view', stereo, '-o', view, '-q']);
      const page = await browser.newPage(1200, 900);
      await page.navigate(url);
      await ready(page, this.name);
      await drop(page, '#reveal-drop', stereo);
      if (!(await page.waitFor("document.documentElement.dataset.reveal === 'ready'", waitMs))) {
        return `${this.name}: nothing revealed: ${await page.evaluate("document.getElementById('reveal-status').textContent")}`;
      }
      const problems = [];
      for (const [id, cli] of [['reveal-depth', depth], ['reveal-view', view]]) {
        const data = await page.evaluate(`document.getElementById('${id}').toDataURL('image/png')`);
        const file = path.join(dir, `page-${id}.png`);
        fs.writeFileSync(file, Buffer.from(data.split(',')[1], 'base64'));
        problems.push(differences(`${this.name} (${id})`, readPng(file), readPng(cli)));
      }
      const text = await page.evaluate("document.getElementById('reveal-status').textContent");
      const found = said.slice(said.indexOf(`${stereo}: `) + stereo.length + 2);
      if (!text.includes(found)) problems.push(`${this.name}: the page says "${text}", reveal "${said}"`);
      return problems.filter(Boolean).join('\n') || null;
    },
  },
  {
    // On a phone, every control is on the screen when scrolled to, not covered, not cut off.
    name: 'phone_reaches_every_control',
    async run(browser, url) {
      const page = await browser.newPage(390, 844);
      await page.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
      await page.send('Emulation.setTouchEmulationEnabled', { enabled: true });
      const problems = [];
      for (const query of ['dots=bw', 'pattern=gallery&size=fit', 'text=abc']) {
        await page.navigate(`${url}?${query}`);
        await ready(page, this.name);
        const found = await page.evaluate(`(() => {
          const problems = [];
          if (document.documentElement.scrollWidth > innerWidth) problems.push('the page is ' + document.documentElement.scrollWidth + ' CSS pixels wide');
          const picture = document.getElementById('picture').getBoundingClientRect();
          if (picture.right > innerWidth + 0.5) problems.push('the picture is cut off at ' + picture.right);
          const controls = [...document.querySelectorAll('#controls input, #controls select, #controls textarea, #controls button, #reveal-drop')]
            .filter((e) => e.offsetParent !== null);
          for (const e of controls) {
            e.scrollIntoView({ block: 'center' });
            const r = e.getBoundingClientRect();
            const name = e.id || e.textContent;
            if (r.width < 1 || r.height < 1) { problems.push(name + ' has no size'); continue; }
            if (r.left < 0 || r.right > innerWidth + 0.5) problems.push(name + ' reaches from ' + r.left + ' to ' + r.right);
            const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
            if (hit !== e && !e.contains(hit) && !(hit && hit.htmlFor === e.id)) problems.push(name + ' is covered by ' + (hit && (hit.id || hit.tagName)));
          }
          return { problems, count: controls.length };
        })()`);
        if (found.count < 10) problems.push(`${query}: only ${found.count} controls shown`);
        problems.push(...found.problems.map((p) => `${query}: ${p}`));
      }
      return problems.length ? `${this.name}: ${problems.join('; ')}` : null;
    },
  },
];

async function main() {
  const chromium = process.env.DOTWEAVE_CHROMIUM || onPath(['chromium', 'chromium-browser']);
  if (!chromium || !onPath(['emcc'])) {
    console.log('skipped: the studio test needs chromium and emscripten (scripts/test.sh installs them)');
    return skipped;
  }
  fs.mkdirSync(outputDir, { recursive: true });
  if (!process.env.DOTWEAVE_STUDIO_BUILT) {
    run(path.join(sourceDir, 'scripts', 'web.sh'), ['build'], { env: { ...process.env, DOTWEAVE_WEB_BUILD_DIR: webBuild } });
  }
  const site = path.join(webBuild, 'site');
  const servers = { true: await serveDirectory(site, isolation), false: await serveDirectory(site) };
  const browser = new Browser(chromium);
  const problems = [];
  const only = process.env.DOTWEAVE_STUDIO_CASES ? new RegExp(process.env.DOTWEAVE_STUDIO_CASES) : null;
  const chosen = cases.filter((c) => !only || only.test(c.name));
  try {
    for (const c of chosen) {
      const url = `http://127.0.0.1:${servers[!!c.isolated].address().port}/studio.html`;
      let problem;
      try {
        problem = await c.run(browser, url);
      } catch (error) {
        problem = `${c.name}: ${error.message}`;
      }
      console.log(`${problem ? 'FAILED' : 'passed'}: ${c.name}`);
      if (problem) problems.push(problem);
    }
  } finally {
    await browser.close();
    Object.values(servers).forEach((s) => s.close());
  }
  for (const problem of problems) console.log(problem);
  console.log(`${chosen.length - problems.length} passed, ${problems.length} failed`);
  return problems.length ? 1 : 0;
}

main().then((code) => process.exit(code), (error) => {
  console.log(error.stack || String(error));
  process.exit(1);
});
