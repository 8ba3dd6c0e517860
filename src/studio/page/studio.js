// The studio page: controls named as render's options, the engine in a worker, the picture
// redrawn as a control moves, and the options in the address so that a link makes it again.
'use strict';

// Every option of render that changes the picture, with its limits and default as the
// command line has them. `value` is what the option line and the address carry.
const optionTable = [
  { name: 'size', kind: 'size', value: '', help: 'The picture\'s size: the depth map\'s own (1920×1080 for a text), the window\'s, or W×H up to 32768 a side.' },
  { name: 'dpi', kind: 'text', value: '96', placeholder: 'N or X,Y', help: 'Dots an inch of the screen or print the picture is for; X,Y across and down for dots that are not square.' },
  { name: 'eye-sep', kind: 'text', value: '2.5in', help: 'Between the eyes: in, cm or mm.' },
  { name: 'depth', kind: 'range', min: 0.05, max: 0.95, step: 0.01, value: '1/3', help: 'Depth of field, a fraction: how far the near plane stands out of the far one.' },
  { name: 'separation', kind: 'text', value: '', placeholder: 'NEAR,FAR', help: 'Instead of the three above: the near plane repeats every NEAR dots, the far every FAR.' },
  { name: 'oversample', kind: 'range', min: 1, max: 8, step: 1, value: '1', help: 'Link on a grid N times finer: smoother slopes, finer depth.' },
  { name: 'dots', kind: 'select', choices: ['bw', 'grey', 'colour'], value: 'colour', help: 'Random dots in black and white, grey or colour.' },
  { name: 'density', kind: 'range', min: 0, max: 1, step: 0.01, value: '0.5', help: 'With bw dots: the share of black dots.' },
  { name: 'dot-size', kind: 'range', min: 1, max: 16, step: 1, value: '1', help: 'Random dots N by N picture dots (up to 256 in the address).' },
  { name: 'colours', kind: 'text', value: '', placeholder: '#rrggbb,#rrggbb,…', help: 'Random dots drawn from these colours instead, or (picture) from a small picture\'s, up to 256.' },
  { name: 'tileable', kind: 'check', value: '0', help: 'The picture wraps around: copies side by side join without a seam.' },
  { name: 'pattern', kind: 'select', choices: ['', 'gallery', 'own'], labels: ['none: random dots', 'the gallery\'s tile', 'your own tile…'], value: '', help: 'A tile whose columns repeat, instead of random dots.' },
  { name: 'pattern-scale', kind: 'number', min: 0.1, max: 64, step: 0.1, value: '1', help: 'With a tile: picture dots one dot of the tile takes.' },
  { name: 'pattern-fit', kind: 'check', value: '0', help: 'With a tile: scaled to repeat exactly with the far plane, instead of --pattern-scale.' },
  { name: 'texture', kind: 'select', choices: ['', 'own'], labels: ['none', 'your own picture…'], value: '', help: 'A picture of the depth map\'s size whose colours the surface takes.' },
  { name: 'texture-background', kind: 'text', value: '', placeholder: '#rrggbb or tile', help: 'Behind the texture: a colour, or tile for the --pattern tile; empty for random dots.' },
  { name: 'start', kind: 'select', choices: ['left', 'centre', 'right'], value: 'right', help: 'Where the pattern lies undistorted (not with --classic).' },
  { name: 'classic', kind: 'check', value: '0', help: 'Link left to right, as dotweave does, instead of symmetrically.' },
  { name: 'cross', kind: 'check', value: '0', help: 'For crossed eyes: the depth inverted.' },
  { name: 'guides', kind: 'select', choices: ['none', 'top', 'bottom', 'inside'], labels: ['none', 'on a strip above', 'on a strip below', 'over the picture\'s top'], value: 'none', help: 'Two marks a far separation apart, for the eyes to fuse first.' },
  { name: 'guide-size', kind: 'number', min: 2, max: 1024, step: 1, value: '', help: 'With guides: the marks\' width in dots, 2 to 1024; empty: from the far separation.' },
  { name: 'seed', kind: 'seed', value: '', help: 'The random dots\' seed: the same seed and options make the same picture.' },
  { name: 'level', kind: 'range', min: 1, max: 15, step: 1, value: '15', text: true, help: 'With a text: its depth level, 1 (far) to 15 (nearest).' },
  { name: 'lines', kind: 'check', value: '0', text: true, help: 'With a text: broken onto as many lines as make its letters largest.' },
];
const textDefaultSize = '1920x1080';

const params = new URLSearchParams(location.search);
const bare = params.get('bare') === '1';
const root = document.documentElement;
const canvas = document.getElementById('picture');
// What the page says of its work; also on the root for a bare page, which shows no text.
const statusLine = document.getElementById('status');
const status = {
  set textContent(text) {
    statusLine.textContent = text;
    root.dataset.status = text;
  },
};
const state = {
  values: Object.fromEntries(optionTable.map((o) => [o.name, o.value])),
  source: 'map', map: 'gallery', text: '3D',
  depthFile: null,      // {name, bytes (PAM)} of the user's depth map
  tile: null,           // the user's own tile, as PAM bytes
  texture: null,        // {name, bytes (PAM)} of the user's texture
  palette: null,        // {name, bytes (PAM)} of the picture whose colours the dots take
  sent: new Map(),      // the files the worker holds: name -> what it is
  picture: null,        // the last picture drawn: {width, height, channels, rgba, comment, software}
};
let worker = null, engineReady = false, busy = false, again = false, renderId = 0;

function randomSeed() {
  const words = crypto.getRandomValues(new Uint32Array(2));
  return (BigInt(words[0]) << 32n | BigInt(words[1])).toString();
}

// The address's options: by their command line names; `map`, `text` and `bare` besides.
function readAddress() {
  for (const o of optionTable) {
    if (params.has(o.name)) state.values[o.name] = o.kind === 'check' ? (params.get(o.name) === '0' ? '0' : '1') : params.get(o.name);
  }
  if (params.has('text')) {
    state.source = 'text';
    state.text = params.get('text');
  } else if (params.has('map')) {
    state.source = 'map';
    state.map = params.get('map');
  }
  if (!state.values.seed) state.values.seed = randomSeed();
}

function writeAddress() {
  if (bare) return;
  const out = new URLSearchParams();
  if (state.source === 'text') out.set('text', state.text);
  else if (state.source === 'map') out.set('map', state.map);
  for (const o of optionTable) {
    if (o.text && state.source !== 'text') continue;
    const v = state.values[o.name];
    if (o.name === 'seed' || v !== o.value) out.set(o.name, v);
  }
  history.replaceState(null, '', '?' + out.toString().replace(/\+/g, '%20') + location.hash);
}

// The option lines the engine takes (see src/studio/studio_options.h).
function optionLines() {
  const v = state.values, lines = [];
  const add = (name, value) => lines.push(`${name}=${value}`);
  if (state.source === 'text') {
    add('text', state.text.replace(/\r?\n/g, '\\n'));
    add('level', v.level);
    if (v.lines === '1') add('lines', 1);
  } else {
    add('input', state.source === 'file' && state.depthFile ? '/depth/file' : `/depth/${state.map}`);
  }
  const size = v.size === 'fit' ? fitSize() : v.size || (state.source === 'text' ? textDefaultSize : '');
  if (size) add('size', size);
  if (v.separation) add('separation', v.separation);
  else ['dpi', 'eye-sep', 'depth'].forEach((name) => add(name, v[name]));
  add('oversample', v.oversample);
  const textured = texturing();
  const background = v['texture-background'];
  // Behind a texture the tile is the background's, and stands alone no more.
  const tiled = v.pattern && (!textured || background === 'tile');
  if (textured) {
    add('texture', state.texture.name);
    if (background === 'tile' && v.pattern) add('texture-background', tileName());
    else if (background.startsWith('#')) add('texture-background', background);
  }
  if (tiled) {
    if (!textured) add('pattern', tileName());
    if (v['pattern-fit'] === '1') add('pattern-fit', 1);
    else if (!textured) add('pattern-scale', v['pattern-scale']);
  } else if (v.colours === 'picture' ? state.palette : v.colours) {
    add('colours', v.colours === 'picture' ? state.palette.name : v.colours);
  } else {
    add('dots', v.dots);
    if (v.dots === 'bw') add('density', v.density);
  }
  if (!tiled && v['dot-size'] !== '1') add('dot-size', v['dot-size']);
  if (v.tileable === '1') add('tileable', 1);
  if (v.classic === '1') add('classic', 1);
  else if (v.start !== 'right') add('start', v.start);
  if (v.cross === '1') add('cross', 1);
  add('guides', v.guides);
  if (v.guides !== 'none' && v['guide-size']) add('guide-size', v['guide-size']);
  add('seed', v.seed);
  return lines.join('\n');
}

// A texture wants symmetric linking and a picture to lay on the surface.
function texturing() {
  return state.values.texture === 'own' && !!state.texture && state.values.classic !== '1';
}

// The tile as the user knows it: its file's name, or the built-in tile's.
function tileName() {
  if (state.values.pattern === 'own') return state.tile ? state.tile.name : 'tile.png';
  return state.values.pattern === 'gallery' ? 'tile.png' : `${state.values.pattern}.png`;
}

function fitSize() {
  const box = document.getElementById('preview-box');
  const ratio = window.devicePixelRatio || 1;
  const across = box ? box.clientWidth : window.innerWidth;
  const width = Math.max(64, Math.round(across * ratio));
  const height = Math.max(64, Math.round(Math.min(across * 9 / 16, window.innerHeight * 0.8) * ratio));
  return `${width}x${height}`;
}

async function fetchPam(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  return StudioPng.pam(await StudioPng.readPicture(new Uint8Array(await response.arrayBuffer())));
}

// The files this render needs that the worker has not been given.
async function filesFor() {
  const files = {}, origins = {};
  const need = async (name, origin, make) => {
    if (state.sent.get(name) === origin) return;
    files[name] = await make();
    origins[name] = origin;
  };
  if (state.source === 'map') await need(`/depth/${state.map}`, 'map', () => fetchPam(`studio/maps/${state.map}.png`));
  if (state.source === 'file' && state.depthFile) await need('/depth/file', state.depthFile, () => state.depthFile.bytes);
  const pattern = state.values.pattern;
  // The same name for another tile: the one sent before is replaced.
  const tile = `/files/${tileName()}`;
  if (pattern === 'own' && state.tile) await need(tile, state.tile, () => state.tile.bytes);
  else if (pattern && pattern !== 'own') await need(tile, pattern, () => fetchPam(`studio/tiles/${pattern}.png`));
  for (const picture of [texturing() && state.texture, state.values.colours === 'picture' && state.palette]) {
    if (picture) await need(`/files/${picture.name}`, picture, () => picture.bytes);
  }
  return { files, origins };
}

// One render at a time; a change meanwhile asks for one more with the newest options.
async function render() {
  if (!engineReady) return;
  if (busy) {
    again = true;
    return;
  }
  busy = true;
  again = false;
  root.dataset.state = 'drawing';
  try {
    const { files, origins } = await filesFor();
    const id = ++renderId;
    const started = performance.now();
    const answer = await ask({ type: 'render', id, options: optionLines(), files });
    Object.keys(files).forEach((name) => state.sent.set(name, origins[name]));
    if (answer.error) {
      status.textContent = answer.error;
      root.dataset.state = again ? 'drawing' : 'failed';
    } else {
      draw(answer);
      const ms = performance.now() - started;
      status.textContent = `${answer.width}×${answer.height}, drawn in ${Math.round(ms)} ms (${engineBuild}).`;
      const command = document.getElementById('command');
      if (command) command.textContent = 'dotweave-convert ' + answer.comment.replace(/^render/, 'render DEPTH -o OUT.png');
      root.dataset.ms = String(Math.round(ms));
      if (!again) root.dataset.state = 'ready';
    }
  } catch (error) {
    status.textContent = String(error.message || error);
    root.dataset.state = 'failed';
  }
  busy = false;
  if (again) render();
}

function draw(answer) {
  state.picture = answer;
  canvas.width = answer.width;
  canvas.height = answer.height;
  canvas.getContext('2d').putImageData(new ImageData(answer.rgba, answer.width, answer.height), 0, 0);
  if (bare) {
    const ratio = window.devicePixelRatio || 1;
    canvas.style.width = `${answer.width / ratio}px`;
    canvas.style.height = `${answer.height / ratio}px`;
  }
}

const waiting = new Map();
let engineBuild = '';
function ask(message, transfer = []) {
  return new Promise((resolve) => {
    waiting.set(`${message.type}${message.id}`, resolve);
    worker.postMessage(message, transfer);
  });
}

function startEngine() {
  worker = new Worker('studio_worker.js');
  worker.onmessage = (event) => {
    const m = event.data;
    if (m.type === 'ready') {
      engineReady = true;
      engineBuild = m.threads > 1 ? `${m.threads} threads` : m.build === 'studio_engine_simd' ? 'SIMD' : 'one thread';
      root.dataset.engine = m.build;
      render();
    } else if (m.type === 'failed') {
      status.textContent = `The engine did not start: ${m.error}`;
      root.dataset.state = 'failed';
    } else {
      const key = `${m.type}${m.id}`;
      waiting.get(key)?.(m);
      waiting.delete(key);
    }
  };
}

// Controls ----------------------------------------------------------------------------------

function controlId(name) {
  return `option-${name}`;
}

function buildControls() {
  const box = document.getElementById('options');
  for (const o of optionTable) {
    const row = document.createElement('div');
    row.className = 'row';
    row.dataset.option = o.name;
    if (o.text) row.dataset.for = 'text';
    const id = controlId(o.name), helpId = `${id}-help`;
    const label = `<label for="${id}">--${o.name}</label>`;
    const help = `<p class="help" id="${helpId}">${o.help}</p>`;
    const described = `id="${id}" aria-describedby="${helpId}"`;
    let input;
    switch (o.kind) {
      case 'select':
        input = `<select ${described}>${o.choices.map((c, i) => `<option value="${c}">${o.labels ? o.labels[i] : c}</option>`).join('')}</select>`;
        if (o.name === 'pattern') input += ' <input type="file" id="tile-file" accept="image/*" aria-label="Your own tile">';
        if (o.name === 'texture') input += ' <input type="file" id="texture-file" accept="image/*" aria-label="Your texture picture">';
        break;
      case 'check':
        input = `<input type="checkbox" ${described}>`;
        break;
      case 'range':
        input = `<input type="range" ${described} min="${o.min}" max="${o.max}" step="${o.step}"> <output for="${id}" id="${id}-shown"></output>`;
        break;
      case 'number':
        input = `<input type="number" ${described} min="${o.min}" max="${o.max}" step="${o.step}" inputmode="decimal">`;
        break;
      case 'size':
        input = `<select ${described}><option value="">own size</option><option value="fit">fit the window</option>` +
                `<option value="fixed">W×H:</option></select> <input type="text" id="${id}-fixed" aria-label="Width x height" placeholder="1920x1080" size="10">`;
        break;
      case 'seed':
        input = `<input type="text" ${described} inputmode="numeric" size="22">`;
        break;
      default:
        input = `<input type="text" ${described} placeholder="${o.placeholder || ''}" size="10">`;
        if (o.name === 'colours') input += ' <input type="file" id="colours-file" accept="image/*" aria-label="A picture whose colours the dots take">';
    }
    row.innerHTML = `${label}<span class="field">${input}</span>${help}`;
    box.appendChild(row);
  }
  showValues();
  box.addEventListener('input', changed);
  box.addEventListener('change', changed);
}

// The controls as the state has them.
function showValues() {
  const v = state.values;
  for (const o of optionTable) {
    const input = document.getElementById(controlId(o.name));
    const value = v[o.name];
    if (o.kind === 'check') input.checked = value === '1';
    else if (o.kind === 'size') {
      const fixed = value && value !== 'fit';
      input.value = fixed ? 'fixed' : value;
      document.getElementById(`${controlId(o.name)}-fixed`).value = fixed ? value : '';
    } else if (o.kind === 'range') {
      input.value = value.includes('/') ? eval_fraction(value) : value;
      document.getElementById(`${controlId(o.name)}-shown`).textContent = value;
    } else input.value = value;
  }
  document.getElementById('source').value = state.source;
  document.getElementById('map').value = state.map;
  document.getElementById('text').value = state.text;
  showRows();
}

function eval_fraction(text) {
  const [a, b] = text.split('/').map(Number);
  return a / b;
}

function showRows() {
  for (const row of document.querySelectorAll('[data-for]')) row.hidden = row.dataset.for !== state.source;
  const v = state.values;
  const hide = (name, hidden) => { document.querySelector(`[data-option="${name}"]`).hidden = hidden; };
  hide('density', !!v.pattern || !!v.colours || v.dots !== 'bw');
  hide('dots', !!v.pattern || !!v.colours);
  hide('colours', !!v.pattern);
  hide('dot-size', !!v.pattern);
  hide('pattern-scale', !v.pattern || v['pattern-fit'] === '1');
  hide('pattern-fit', !v.pattern);
  hide('texture-background', v.texture !== 'own');
  hide('start', v.classic === '1');
  hide('guide-size', v.guides === 'none');
  for (const name of ['dpi', 'eye-sep', 'depth']) {
    document.getElementById(controlId(name)).disabled = !!v.separation;
  }
  document.getElementById('tile-file').hidden = v.pattern !== 'own';
  document.getElementById('texture-file').hidden = v.texture !== 'own';
  // The guide's way of viewing that fits the picture as it is now.
  const crossed = v.cross === '1';
  document.getElementById('guide-parallel').classList.toggle('current', !crossed);
  document.getElementById('guide-cross').classList.toggle('current', crossed);
}

function changed(event) {
  const target = event.target;
  const o = optionTable.find((x) => target.id === controlId(x.name) || target.id === `${controlId(x.name)}-fixed`);
  if (!o) return;
  const input = document.getElementById(controlId(o.name));
  if (o.kind === 'check') state.values[o.name] = input.checked ? '1' : '0';
  else if (o.kind === 'size') {
    const fixed = document.getElementById(`${controlId(o.name)}-fixed`);
    if (target === fixed && fixed.value) input.value = 'fixed';
    const value = input.value === 'fixed' ? fixed.value.trim().replace('×', 'x') : input.value;
    if (input.value === 'fixed' && !/^\d+x\d+$/.test(value)) return;
    state.values.size = value;
  } else {
    state.values[o.name] = input.value.trim();
    if (o.kind === 'range') document.getElementById(`${controlId(o.name)}-shown`).textContent = input.value;
  }
  if (o.name === 'pattern' && state.values.pattern === 'own' && !state.tile) document.getElementById('tile-file').click();
  if (o.name === 'texture' && state.values.texture === 'own' && !state.texture) document.getElementById('texture-file').click();
  showRows();
  writeAddress();
  render();
}

// Pictures in: the file chooser, drag and drop, paste --------------------------------------

async function takeDepthFile(file) {
  try {
    status.textContent = `Reading ${file.name}…`;
    const picture = await StudioPng.readPicture(new Uint8Array(await file.arrayBuffer()));
    state.depthFile = { name: file.name, bytes: StudioPng.pam(picture) };
    state.source = 'file';
    document.getElementById('source').value = 'file';
    showRows();
    writeAddress();
    render();
  } catch (error) {
    status.textContent = `${file.name}: not a picture this browser reads (${error.message || error})`;
  }
}

async function takeTile(file) {
  try {
    const bytes = new Uint8Array(await file.arrayBuffer());
    state.tile = { name: safeName(file.name), bytes: StudioPng.pam(await StudioPng.readPicture(bytes)) };
    try {
      localStorage.setItem('dotweave-studio-tile', JSON.stringify({ name: file.name, data: btoa(String.fromCharCode(...bytes)) }));
    } catch (error) {
      status.textContent = 'The tile is used, but is too large to keep for next time.';
    }
    render();
  } catch (error) {
    status.textContent = `${file.name}: not a picture this browser reads`;
  }
}

// A texture or a palette picture, kept for this visit only (the address never holds files).
async function takePicture(file, into) {
  try {
    const picture = await StudioPng.readPicture(new Uint8Array(await file.arrayBuffer()));
    state[into] = { name: safeName(file.name, `${into}.png`), bytes: StudioPng.pam(picture) };
    if (into === 'texture') state.values.texture = 'own';
    else state.values.colours = 'picture';
    showValues();
    writeAddress();
    render();
  } catch (error) {
    status.textContent = `${file.name}: not a picture this browser reads`;
  }
}

// A name the engine's folder can hold, and a shell can take back in a Comment.
function safeName(name, otherwise = 'tile.png') {
  return name.replace(/[^A-Za-z0-9._-]/g, '_').replace(/^[.-]/, '_') || otherwise;
}

async function restoreTile() {
  const kept = localStorage.getItem('dotweave-studio-tile');
  if (!kept) return;
  try {
    const { name, data } = JSON.parse(kept);
    const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
    state.tile = { name: safeName(name), bytes: StudioPng.pam(await StudioPng.readPicture(bytes)) };
  } catch (error) {
    localStorage.removeItem('dotweave-studio-tile');
  }
}

function pictureIn(items) {
  for (const item of items) {
    const file = item instanceof File ? item : item.kind === 'file' ? item.getAsFile() : null;
    if (file && (file.type.startsWith('image/') || file.type === '')) return file;
  }
  return null;
}

function wireInputs() {
  document.getElementById('file').addEventListener('change', (e) => e.target.files[0] && takeDepthFile(e.target.files[0]));
  document.getElementById('tile-file').addEventListener('change', (e) => e.target.files[0] && takeTile(e.target.files[0]));
  document.getElementById('texture-file').addEventListener('change', (e) => e.target.files[0] && takePicture(e.target.files[0], 'texture'));
  document.getElementById('colours-file').addEventListener('change', (e) => e.target.files[0] && takePicture(e.target.files[0], 'palette'));
  document.getElementById('source').addEventListener('change', (e) => {
    state.source = e.target.value;
    showRows();
    if (state.source === 'file' && !state.depthFile) {
      document.getElementById('file').click();
      return;
    }
    writeAddress();
    render();
  });
  document.getElementById('map').addEventListener('change', (e) => {
    state.map = e.target.value;
    writeAddress();
    render();
  });
  document.getElementById('text').addEventListener('input', (e) => {
    state.text = e.target.value;
    writeAddress();
    render();
  });
  const revealDrop = document.getElementById('reveal-drop');
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    const file = pictureIn(e.dataTransfer.files);
    if (!file) return;
    if (revealDrop.contains(e.target)) revealFile(file);
    else takeDepthFile(file);
  });
  document.addEventListener('paste', (e) => {
    const file = pictureIn(e.clipboardData.items);
    if (file) takeDepthFile(file);
  });
  document.getElementById('new-dots').addEventListener('click', () => {
    state.values.seed = randomSeed();
    showValues();
    writeAddress();
    render();
  });
  document.getElementById('download').addEventListener('click', downloadPicture);
  document.getElementById('copy-link').addEventListener('click', async () => {
    writeAddress();
    try {
      await navigator.clipboard.writeText(location.href);
      status.textContent = 'The link is copied: it holds the options, not the files.';
    } catch (error) {
      status.textContent = `Copy this link: ${location.href}`;
    }
  });
  document.getElementById('reveal-file').addEventListener('change', (e) => e.target.files[0] && revealFile(e.target.files[0]));
  revealDrop.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' || e.key === ' ') document.getElementById('reveal-file').click();
  });
  let fitting = 0;
  window.addEventListener('resize', () => {
    if (state.values.size !== 'fit') return;
    clearTimeout(fitting);
    fitting = setTimeout(render, 150);
  });
}

// Out: PNG files with the engine's text chunks ----------------------------------------------

function baseName() {
  if (state.source === 'text') return 'text';
  if (state.source === 'file' && state.depthFile) return state.depthFile.name.replace(/\.[^.]*$/, '') || 'depth';
  return state.map;
}

function save(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

async function pictureBlob(picture = state.picture) {
  const samples = StudioPng.samplesOf(picture.rgba, picture.channels);
  // Random dots do not compress; a tile's picture does.
  return StudioPng.encode(picture.width, picture.height, picture.channels, samples,
                          [['Software', picture.software], ['Comment', picture.comment]], !!state.values.pattern || texturing());
}

async function downloadPicture() {
  if (!state.picture) return;
  save(await pictureBlob(), `${baseName()}-stereogram.png`);
}

// Reveal ------------------------------------------------------------------------------------

let revealed = null;
async function revealFile(file) {
  const revealStatus = document.getElementById('reveal-status');
  revealStatus.textContent = `Looking for the depth in ${file.name}…`;
  root.dataset.reveal = 'working';
  try {
    const picture = await StudioPng.readPicture(new Uint8Array(await file.arrayBuffer()));
    const rgb = composited(picture);
    const answer = await ask({ type: 'reveal', id: ++renderId, width: picture.width, height: picture.height, rgb }, [rgb.buffer]);
    if (answer.error) throw new Error(answer.error);
    revealed = { ...answer, name: file.name.replace(/\.[^.]*$/, '') };
    const show = (id, channels, samples) => {
      const c = document.getElementById(id);
      c.width = answer.width;
      c.height = answer.height;
      const rgba = new Uint8ClampedArray(answer.width * answer.height * 4);
      for (let i = 0; i < answer.width * answer.height; i++) {
        for (let k = 0; k < 3; k++) rgba[i * 4 + k] = samples ? samples[i * channels + (channels === 1 ? 0 : k)] : 0;
        rgba[i * 4 + 3] = 255;
      }
      c.getContext('2d').putImageData(new ImageData(rgba, answer.width, answer.height), 0, 0);
    };
    show('reveal-depth', 1, answer.depth);
    show('reveal-view', 3, answer.view);
    revealStatus.textContent = `${file.name}: ${answer.text}.`;
    document.getElementById('download-depth').disabled = false;
    document.getElementById('download-view').disabled = !answer.view;
    root.dataset.reveal = 'ready';
  } catch (error) {
    revealStatus.textContent = `${file.name}: ${error.message || error}`;
    root.dataset.reveal = 'failed';
  }
}

// As the command line reads a stereogram: 16-bit samples, transparency onto black.
function composited(picture) {
  const { width, height, channels, sampleBytes, samples } = picture;
  const dots = width * height, rgb = new Uint8Array(dots * 3);
  const at = (i) => (sampleBytes === 2 ? samples[2 * i] << 8 | samples[2 * i + 1] : samples[i] * 257);
  const colour = channels >= 3;
  for (let i = 0; i < dots; i++) {
    const base = i * channels;
    const alpha = channels === 2 || channels === 4 ? at(base + channels - 1) : 65535;
    for (let k = 0; k < 3; k++) {
      const v = at(base + (colour ? k : 0));
      rgb[i * 3 + k] = Math.floor((Math.floor((v * alpha) / 65535) + 128) / 257);
    }
  }
  return rgb;
}

function wireReveal() {
  document.getElementById('download-depth').addEventListener('click', async () => {
    if (!revealed) return;
    save(await StudioPng.encode(revealed.width, revealed.height, 1, revealed.depth, [], true), `${revealed.name}-depth.png`);
  });
  document.getElementById('download-view').addEventListener('click', async () => {
    if (!revealed || !revealed.view) return;
    save(await StudioPng.encode(revealed.width, revealed.height, 3, revealed.view, [], true), `${revealed.name}-view.png`);
  });
}

// Start -------------------------------------------------------------------------------------

readAddress();
if (bare) {
  document.body.className = 'bare';
  document.body.replaceChildren(canvas);
} else {
  buildControls();
  wireInputs();
  wireReveal();
}
startEngine();
restoreTile().then(() => {
  if (state.values.pattern === 'own') render();
});

// For the tests and the bench: a picture's file as Download PNG makes it, and its dots.
window.studio = { pictureBlob, optionLines, state, render, revealFile, takeDepthFile, takePicture };
