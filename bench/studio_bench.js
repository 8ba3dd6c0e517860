// The studio's timing goals in headless Chromium: a 1920x1080 colour preview redrawn within
// 100 ms of a change, a 3840x2160 picture ready to download (rendered and made a PNG file)
// within 1 s; with the engine's threads (the page cross-origin isolated) and without.
//   node bench/studio_bench.js [WEB_BUILD_DIR] [RUNS]   (default: build-web, built by scripts/web.sh; 10)
'use strict';

const path = require('path');
const { Browser, serveDirectory } = require('../tests/web/browser.js');

const root = path.resolve(__dirname, '..');
const build = path.resolve(process.argv[2] || path.join(root, 'build-web'));
const runs = Number(process.argv[3] || 10);
const isolation = { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' };

// In the page: the depth slider moved to `value`, until the new picture is on the screen.
const change = (value, download) => `(async () => {
  const root = document.documentElement, slider = document.getElementById('option-depth');
  const started = performance.now();
  slider.value = '${value}';
  slider.dispatchEvent(new Event('input', { bubbles: true }));
  await new Promise((resolve) => {
    const check = () => (root.dataset.state === 'ready' ? resolve() : setTimeout(check, 1));
    check();
  });
  ${download ? 'await studio.pictureBlob();' : "await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));"}
  return performance.now() - started;
})()`;

function stats(times) {
  const sorted = [...times].sort((a, b) => a - b);
  return { median: sorted[Math.floor(sorted.length / 2)], worst: sorted[sorted.length - 1] };
}

async function measure(browser, url, size, download) {
  const page = await browser.newPage(1400, 900);
  await page.navigate(`${url}?map=gallery&dots=colour&seed=1&size=${size}`);
  if (!(await page.waitFor("document.documentElement.dataset.state === 'ready'", 60000))) throw new Error('no picture');
  const engine = await page.evaluate('document.documentElement.dataset.engine');
  const times = [];
  for (let i = 0; i < runs; i++) times.push(await page.evaluate(change(0.3 + 0.01 * (i % 20), download)));
  return { engine, ...stats(times) };
}

(async () => {
  const site = path.join(build, 'site');
  const browser = new Browser(process.env.DOTWEAVE_CHROMIUM || 'chromium');
  const servers = [await serveDirectory(site, isolation), await serveDirectory(site)];
  try {
    console.log('| engine | 1920x1080 preview after a change (goal 100 ms) | 3840x2160 PNG ready (goal 1000 ms) |');
    console.log('| --- | --- | --- |');
    for (const server of servers) {
      const url = `http://127.0.0.1:${server.address().port}/studio.html`;
      const preview = await measure(browser, url, '1920x1080', false);
      const exported = await measure(browser, url, '3840x2160', true);
      const shown = (s) => `${s.median.toFixed(0)} ms median, ${s.worst.toFixed(0)} ms worst`;
      console.log(`| ${preview.engine} | ${shown(preview)} | ${shown(exported)} |`);
    }
  } finally {
    await browser.close();
    servers.forEach((s) => s.close());
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
