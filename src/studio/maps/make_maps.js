// Makes the studio's built-in depth maps in this folder: the program's samples (their plane
// sets give each dot a level, 0 to 15, which becomes grey level x 17) and a dome.
//   node make_maps.js BUILD_DIR   (a native build, for dotweave-convert)
// Needs netpbm (pgmramp, pamfunc, pnmtopng).
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const StudioPng = require('../page/studio_png.js');

const here = __dirname, root = path.resolve(here, '../../..');
const convert = path.join(path.resolve(process.argv[2] || path.join(root, 'build')), 'tools', 'dotweave-convert');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'studio-maps-'));

// The 4-bit palette PNG's indices, which are the levels.
function levels(file) {
  const bytes = fs.readFileSync(file);
  let at = 8, width = 0, height = 0;
  const idat = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at), type = bytes.toString('latin1', at + 4, at + 8);
    if (type === 'IHDR') [width, height] = [bytes.readUInt32BE(at + 8), bytes.readUInt32BE(at + 12)];
    if (type === 'IDAT') idat.push(bytes.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const rowBytes = Math.ceil(width / 2);
  const raw = StudioPng.unfilter(zlib.inflateSync(Buffer.concat(idat)), height, rowBytes, 1);
  const grey = Buffer.alloc(width * height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) grey[y * width + x] = ((raw[y * rowBytes + (x >> 1)] >> (x & 1 ? 0 : 4)) & 15) * 17;
  }
  return Buffer.concat([Buffer.from(`P5\n${width} ${height}\n255\n`), grey]);
}

for (const sample of ['DISC', 'PYRAMID', 'RINGS', 'RITTAI']) {
  const png = path.join(work, `${sample}.png`);
  execFileSync(convert, ['png', path.join(root, 'samples', sample), png, '-q']);
  fs.writeFileSync(path.join(here, `${sample.toLowerCase()}.png`), execFileSync('pnmtopng', [], { input: levels(png) }));
}
const dome = execFileSync('sh', ['-c', 'pgmramp -ellipse 640 360 | pamfunc -multiplier=0.8 | pnmtopng']);
fs.writeFileSync(path.join(here, 'dome.png'), dome);
fs.rmSync(work, { recursive: true });
