// Makes docs/web-page.png, the picture of the page in docs/page.md: the main menu over the
// sample SCENE at one device pixel a dot, and the newcomer's help below it.
//   node docs/make_page_picture.js [WEB_BUILD_DIR]   (default: build-web; built by scripts/web.sh)
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { Browser, serveDirectory } = require('../tests/web/browser.js');

const root = path.resolve(__dirname, '..');
const build = path.resolve(process.argv[2] || path.join(root, 'build-web'));
const keys = '"L" Enter Down Enter Up Enter Space Space';
const width = 760;
const height = 760;

(async () => {
  const built = spawnSync(path.join(root, 'scripts', 'web.sh'), ['build'],
                          { stdio: 'inherit', env: { ...process.env, DOTWEAVE_WEB_BUILD_DIR: build } });
  if (built.status !== 0) process.exit(1);
  const server = await serveDirectory(path.join(build, 'site'));
  const browser = new Browser(process.env.DOTWEAVE_CHROMIUM || 'chromium');
  try {
    const page = await browser.newPage(width, height);
    await page.navigate(`http://127.0.0.1:${server.address().port}/index.html?scale=1&keys=${encodeURIComponent(keys)}`);
    if (!(await page.waitFor("document.documentElement.dataset.state === 'settled'", 60000))) {
      throw new Error('the page did not settle');
    }
    // The key script's own drive is a test's business, not the picture's.
    await page.evaluate("document.getElementById('storage-note').hidden = true");
    const shot = path.join(build, 'web-page.png');
    fs.writeFileSync(shot, await page.screenshot(width, height));
    // A palette of 64 colours keeps the picture small; the screen has 16.
    spawnSync('convert', [shot, '+dither', '-colors', '64', '-strip', `PNG8:${path.join(root, 'docs', 'web-page.png')}`]);
  } finally {
    await browser.close();
    server.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
