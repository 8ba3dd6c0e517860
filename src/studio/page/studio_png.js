// PNG files as the engine's own reader takes them (16-bit samples kept, palettes and
// transparency expanded), PNG files written with the engine's text chunks, and the netpbm
// files the engine is handed in their place. Loaded by the page and by its worker.
'use strict';

const StudioPng = (() => {
  const signature = [137, 80, 78, 71, 13, 10, 26, 10];

  const crcTable = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; n++) {
      let c = n;
      for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c >>> 0;
    }
    return table;
  })();

  function crc32(bytes, crc = 0xffffffff) {
    for (let i = 0; i < bytes.length; i++) crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return crc;
  }

  async function inflate(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  async function deflate(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  function isPng(bytes) {
    return bytes.length > 8 && signature.every((b, i) => bytes[i] === b);
  }

  function unfilter(data, height, rowBytes, stride) {
    const out = new Uint8Array(height * rowBytes);
    let at = 0;
    for (let y = 0; y < height; y++) {
      const type = data[at++];
      const row = y * rowBytes, above = row - rowBytes;
      for (let x = 0; x < rowBytes; x++) {
        const raw = data[at++];
        const a = x >= stride ? out[row + x - stride] : 0;
        const b = y > 0 ? out[above + x] : 0;
        const c = y > 0 && x >= stride ? out[above + x - stride] : 0;
        let v;
        switch (type) {
          case 0: v = raw; break;
          case 1: v = raw + a; break;
          case 2: v = raw + b; break;
          case 3: v = raw + ((a + b) >> 1); break;
          case 4: {
            const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
            v = raw + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
            break;
          }
          default: throw new Error('a damaged PNG file: a row of filter ' + type);
        }
        out[row + x] = v & 0xff;
      }
    }
    return out;
  }

  // {width, height, channels, sampleBytes, samples} with samples as the engine's reader lays
  // them out (16-bit big-endian), or null for an interlaced file (the browser decodes it).
  async function decode(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    let at = 8, header = null, palette = null, trns = null;
    const idat = [];
    while (at + 8 <= bytes.length) {
      const length = view.getUint32(at), type = String.fromCharCode(...bytes.subarray(at + 4, at + 8));
      const body = bytes.subarray(at + 8, at + 8 + length);
      if (type === 'IHDR') {
        header = { width: view.getUint32(at + 8), height: view.getUint32(at + 12), depth: body[8], colour: body[9],
                   interlace: body[12] };
      } else if (type === 'PLTE') palette = body;
      else if (type === 'tRNS') trns = body;
      else if (type === 'IDAT') idat.push(body);
      else if (type === 'IEND') break;
      at += 12 + length;
    }
    if (!header) throw new Error('a damaged PNG file: no header');
    if (header.interlace) return null;
    const { width, height, depth, colour } = header;
    const perPixel = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[colour];
    const bits = perPixel * depth, rowBytes = Math.ceil((width * bits) / 8);
    const joined = new Uint8Array(idat.reduce((n, b) => n + b.length, 0));
    idat.reduce((o, b) => (joined.set(b, o), o + b.length), 0);
    const raw = unfilter(await inflate(joined), height, rowBytes, Math.max(1, bits >> 3));

    // Palettes and grey below 8 bits to bytes; tRNS to an alpha channel.
    const sample = (row, x) => {
      if (depth >= 8) return raw[row + x];
      const perByte = 8 / depth, byte = raw[row + Math.floor(x / perByte)];
      return (byte >> (8 - depth * (1 + (x % perByte)))) & ((1 << depth) - 1);
    };
    const sampleBytes = depth === 16 ? 2 : 1;
    let channels = colour === 3 ? 3 : perPixel;
    const keyed = trns && (colour === 0 || colour === 2 || colour === 3);
    if (keyed) channels += 1;
    if (colour !== 3 && !keyed && depth >= 8) return { width, height, channels, sampleBytes, samples: raw };
    const samples = new Uint8Array(width * height * channels * sampleBytes);
    let out = 0;
    const key = trns && colour !== 3 ? (colour === 0 ? [trns[0] << 8 | trns[1]]
                                                     : [0, 2, 4].map((i) => trns[i] << 8 | trns[i + 1])) : null;
    for (let y = 0; y < height; y++) {
      const row = y * rowBytes;
      for (let x = 0; x < width; x++) {
        if (colour === 3) {
          const index = sample(row, x);
          samples.set(palette.subarray(index * 3, index * 3 + 3), out);
          out += 3;
          if (keyed) samples[out++] = index < trns.length ? trns[index] : 255;
          continue;
        }
        const values = [];
        for (let c = 0; c < perPixel; c++) {
          values.push(sampleBytes === 2 ? raw[row + (x * perPixel + c) * 2] << 8 | raw[row + (x * perPixel + c) * 2 + 1]
                                        : depth < 8 ? sample(row, x) : raw[row + x * perPixel + c]);
        }
        const transparent = key !== null && values.every((v, c) => v === key[c]);
        if (depth < 8) values[0] = Math.round((values[0] * 255) / ((1 << depth) - 1));
        if (keyed) values.push(transparent ? 0 : sampleBytes === 2 ? 65535 : 255);
        for (const v of values) {
          if (sampleBytes === 2) samples[out++] = v >> 8;
          samples[out++] = v & 0xff;
        }
      }
    }
    return { width, height, channels, sampleBytes, samples };
  }

  // Any picture: PNG by the decoder above, anything else (and an interlaced PNG) by the
  // browser, as 8-bit RGBA.
  async function readPicture(bytes) {
    if (isPng(bytes)) {
      const picture = await decode(bytes);
      if (picture) return picture;
    }
    const bitmap = await createImageBitmap(new Blob([bytes]), { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    return { width: bitmap.width, height: bitmap.height, channels: 4, sampleBytes: 1, samples: new Uint8Array(data.buffer) };
  }

  // A picture as a PAM file, which the engine reads as it would the PNG file.
  function pam(picture) {
    const tuple = ['GRAYSCALE', 'GRAYSCALE_ALPHA', 'RGB', 'RGB_ALPHA'][picture.channels - 1];
    const head = new TextEncoder().encode(`P7\nWIDTH ${picture.width}\nHEIGHT ${picture.height}\nDEPTH ${picture.channels}\n` +
                                          `MAXVAL ${picture.sampleBytes === 2 ? 65535 : 255}\nTUPLTYPE ${tuple}\nENDHDR\n`);
    const file = new Uint8Array(head.length + picture.samples.length);
    file.set(head);
    file.set(picture.samples, head.length);
    return file;
  }

  // A PAM file the engine wrote: {width, height, channels, rgba} with rgba ready for a canvas.
  function readPam(bytes) {
    let at = 0;
    const fields = {};
    while (true) {
      const end = bytes.indexOf(10, at);
      const line = new TextDecoder().decode(bytes.subarray(at, end));
      at = end + 1;
      if (line === 'ENDHDR') break;
      const [name, value] = line.split(' ');
      fields[name] = value;
    }
    const width = +fields.WIDTH, height = +fields.HEIGHT, channels = +fields.DEPTH, scale = 255 / +fields.MAXVAL;
    const rgba = new Uint8ClampedArray(width * height * 4);
    const samples = bytes.subarray(at);
    for (let i = 0, o = 0, s = 0; i < width * height; i++, o += 4, s += channels) {
      if (channels === 1) {
        rgba[o] = rgba[o + 1] = rgba[o + 2] = samples[s] * scale;
      } else {
        rgba[o] = samples[s];
        rgba[o + 1] = samples[s + 1];
        rgba[o + 2] = samples[s + 2];
      }
      rgba[o + 3] = 255;
    }
    return { width, height, channels, rgba };
  }

  function chunk(type, body) {
    const out = new Uint8Array(12 + body.length);
    const view = new DataView(out.buffer);
    view.setUint32(0, body.length);
    for (let i = 0; i < 4; i++) out[4 + i] = type.charCodeAt(i);
    out.set(body, 8);
    view.setUint32(8 + body.length, (crc32(out.subarray(4, 8 + body.length)) ^ 0xffffffff) >>> 0);
    return out;
  }

  // Latin-1 texts go into tEXt; any other into iTXt (UTF-8), as the engine's writer does.
  function textChunk(keyword, text) {
    const encoder = new TextEncoder();
    if (/^[\x00-\x7f]*$/.test(text)) return chunk('tEXt', encoder.encode(`${keyword}\0${text}`));
    const key = encoder.encode(keyword), value = encoder.encode(text);
    const body = new Uint8Array(key.length + 5 + value.length);
    body.set(key);
    body.set(value, key.length + 5);
    return chunk('iTXt', body);
  }

  // zlib's stored blocks: random dots do not compress, and storing them is quickest.
  function stored(bytes) {
    const blocks = Math.max(1, Math.ceil(bytes.length / 65535));
    const out = new Uint8Array(2 + bytes.length + blocks * 5 + 4);
    out[0] = 0x78;
    out[1] = 0x01;
    let o = 2, a = 1, b = 0;
    for (let i = 0; i < blocks; i++) {
      const part = bytes.subarray(i * 65535, Math.min(bytes.length, (i + 1) * 65535));
      out[o] = i === blocks - 1 ? 1 : 0;
      out[o + 1] = part.length & 0xff;
      out[o + 2] = part.length >> 8;
      out[o + 3] = ~part.length & 0xff;
      out[o + 4] = (~part.length >> 8) & 0xff;
      out.set(part, o + 5);
      o += 5 + part.length;
    }
    for (let i = 0; i < bytes.length; i += 4096) {
      const end = Math.min(bytes.length, i + 4096);
      for (let j = i; j < end; j++) {
        a += bytes[j];
        b += a;
      }
      a %= 65521;
      b %= 65521;
    }
    new DataView(out.buffer).setUint32(o, ((b << 16) | a) >>> 0);
    return out;
  }

  // An 8-bit grey (1 channel) or RGB (3) PNG of `samples`, with each text a chunk.
  async function encode(width, height, channels, samples, texts, compress) {
    const rowBytes = width * channels;
    const filtered = new Uint8Array(height * (rowBytes + 1));
    for (let y = 0; y < height; y++) filtered.set(samples.subarray(y * rowBytes, (y + 1) * rowBytes), y * (rowBytes + 1) + 1);
    const ihdr = new Uint8Array(13);
    const view = new DataView(ihdr.buffer);
    view.setUint32(0, width);
    view.setUint32(4, height);
    ihdr[8] = 8;
    ihdr[9] = channels === 1 ? 0 : 2;
    const parts = [new Uint8Array(signature), chunk('IHDR', ihdr)];
    for (const [keyword, text] of texts) parts.push(textChunk(keyword, text));
    parts.push(chunk('IDAT', compress ? await deflate(filtered) : stored(filtered)), chunk('IEND', new Uint8Array(0)));
    return new Blob(parts, { type: 'image/png' });
  }

  // RGBA from a canvas down to grey or RGB samples.
  function samplesOf(rgba, channels) {
    const dots = rgba.length / 4, out = new Uint8Array(dots * channels);
    for (let i = 0; i < dots; i++) {
      for (let c = 0; c < channels; c++) out[i * channels + c] = rgba[i * 4 + c];
    }
    return out;
  }

  return { isPng, decode, unfilter, readPicture, pam, readPam, encode, samplesOf, crc32 };
})();

if (typeof module !== 'undefined') module.exports = StudioPng;
