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

function render(module, message) {
  for (const [name, bytes] of Object.entries(message.files || {})) module.FS.writeFile(name, bytes);
  const out = '/tmp/out.pam';
  const started = performance.now();
  const lines = message.options + (threads > 1 ? '' : '\njobs=1');
  const code = call(module, 'studio_render', { result: 'number', args: ['string', 'string'] }, [lines, out]);
  if (code !== 0) {
    return { error: module.UTF8ToString(call(module, 'studio_error', { result: 'number', args: [] }, [])) };
  }
  const picture = StudioPng.readPam(module.FS.readFile(out));
  module.FS.unlink(out);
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
  module.HEAPU8.set(rgb, pointer);
  const found = module._studio_reveal(pointer, width, height, threads) === 0;
  module._free(pointer);
  const depth = new Uint8Array(module.HEAPU8.subarray(module._studio_reveal_depth(), module._studio_reveal_depth() + width * height));
  const viewAt = module._studio_reveal_view();
  const view = found && viewAt ? new Uint8Array(module.HEAPU8.subarray(viewAt, viewAt + width * height * 3)) : null;
  return { width, height, depth, view, text: module.UTF8ToString(module._studio_reveal_text()) };
}

engine.then((module) => {
  // Files by their own names, so that the Comment's --pattern names the tile as the user has it.
  module.FS.mkdirTree('/files');
  module.FS.mkdirTree('/depth');
  module.FS.chdir('/files');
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
