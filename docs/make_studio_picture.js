// Makes docs/studio.png, the picture of the studio in docs/studio.md: the gallery's depth map
// in colour with guides, in a window of a laptop's size, made smaller for the docs.
//   node docs/make_studio_picture.js [WEB_BUILD_DIR]   (default: build-web; built by scripts/web.sh)
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { Browser, serveDirectory } = require('../tests/web/browser.js');

const root = path.resolve(__dirname, '..');
const build = path.resolve(process.argv[2] || path.join(root, 'build-web'));
const width = 1280;
const height = 820;
// As scripts/web.sh serve sends it: the engine's threads.
const isolation = { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' };

(async () => {
  const built = spawnSync(path.join(root, 'scripts', 'web.sh'), ['build'],
                          { stdio: 'inherit', env: { ...process.env, DOTWEAVE_WEB_BUILD_DIR: build } });
  if (built.status !== 0) process.exit(1);
  const server = await serveDirectory(path.join(build, 'site'), isolation);
  const browser = new Browser(process.env.DOTWEAVE_CHROMIUM || 'chromium');
  try {
    const page = await browser.newPage(width, height);
    await page.navigate(`http://127.0.0.1:${server.address().port}/studio.html?map=gallery&guides=top&size=fit&seed=2026`);
    if (!(await page.waitFor("document.documentElement.dataset.state === 'ready'", 60000))) {
      throw new Error('the studio did not draw');
    }
    const shot = path.join(root, 'docs', 'studio.png');
    fs.writeFileSync(shot, await page.screenshot(width, height));
    // Half size, 64 colours: small enough for the docs, the controls still legible.
    spawnSync('convert', [shot, '-resize', '50%', '-colors', '64', shot], { stdio: 'inherit' });
  } finally {
    await browser.close();
    server.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
