// The engine off the page's thread: the module with threads where the page is cross-origin
// isolated (shared memory needs that), else with SIMD where the browser has it, else plain.
// Files the page hands over stay in the module's file system, so a control that moves sends
// only options.
'use strict';

importScripts('studio_png.js');

// The smallest module that uses a SIMD instruction.
const simdProbe = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0,
                                  65, 0, 253, 15, 253, 98, 11]);
const build = self.crossOriginIsolated ? 'studio_engine_threads'
            : WebAssembly.validate(simdProbe) ? 'studio_engine_simd' : 'studio_engine';
// The module starts a worker for each core the browser reports; a render uses them all.
const threads = build === 'studio_engine_threads' ? Math.min(navigator.hardwareConcurrency || 1, 256) : 1;
const base = new URL('studio/', self.location.href).href;
importScripts(base + build + '.js');

const engine = StudioEngine({
  locateFile: (name) => base + name,
  mainScriptUrlOrBlob: base + build + '.js',
  print: () => {},
  printErr: (text) => console.log(text),
});

function call(module, name, types, args) {
  return module.ccall(name, types.result, types.args, args);
}

// The module's memory as it is now: another thread may have grown it since this one looked,
// and reading a text through the module brings its views up to date.
function heap(module) {
  module.UTF8ToString(module._studio_error());
  return module.HEAPU8;
}

function writeFile(module, name, bytes) {
  const at = module._malloc(bytes.length);
  heap(module).set(bytes, at);
  const failed = call(module, 'studio_write_file', { result: 'number', args: ['string', 'number', 'number'] }, [name, at, bytes.length]);
  module._free(at);
  if (failed) throw new Error(`${name} cannot be written`);
}

function render(module, message) {
  for (const [name, bytes] of Object.entries(message.files || {})) writeFile(module, name, bytes);
  const started = performance.now();
  const lines = message.options + (threads > 1 ? '' : '\njobs=1');
  const code = call(module, 'studio_render', { result: 'number', args: ['string'] }, [lines]);
  if (code !== 0) {
    return { error: module.UTF8ToString(call(module, 'studio_error', { result: 'number', args: [] }, [])) };
  }
  const at = module._studio_picture();
  const picture = StudioPng.readPam(heap(module).slice(at, at + module._studio_picture_bytes()));
  return {
    width: picture.width, height: picture.height, channels: picture.channels, rgba: picture.rgba,
    comment: module.UTF8ToString(call(module, 'studio_comment', { result: 'number', args: [] }, [])),
    software: module.UTF8ToString(call(module, 'studio_software', { result: 'number', args: [] }, [])),
    ms: performance.now() - started,
  };
}

function reveal(module, message) {
  const { width, height, rgb } = message;
  const pointer = module._malloc(rgb.length);
  heap(module).set(rgb, pointer);
  const found = module._studio_reveal(pointer, width, height, threads) === 0;
  module._free(pointer);
  const depthAt = module._studio_reveal_depth(), viewAt = module._studio_reveal_view();
  const depth = heap(module).slice(depthAt, depthAt + width * height);
  const view = found && viewAt ? heap(module).slice(viewAt, viewAt + width * height * 3) : null;
  return { width, height, depth, view, text: module.UTF8ToString(module._studio_reveal_text()) };
}

engine.then((module) => {
  module._studio_start();
  postMessage({ type: 'ready', build, threads });
  self.onmessage = (event) => {
    const message = event.data;
    let answer;
    try {
      answer = message.type === 'reveal' ? reveal(module, message) : render(module, message);
    } catch (error) {
      answer = { error: String(error && error.message || error) };
    }
    const transfer = [answer.rgba, answer.depth, answer.view].filter(Boolean).map((a) => a.buffer);
    postMessage({ type: message.type, id: message.id, ...answer }, transfer);
  };
}, (error) => postMessage({ type: 'failed', error: String(error) }));
