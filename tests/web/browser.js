// Headless Chromium driven through the DevTools protocol over a pipe (--remote-debugging-pipe:
// the browser reads requests on fd 3 and answers on fd 4, each message ending in NUL), and a
// static server for the page, so the tests need nothing beyond Node and the browser.
'use strict';

const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

// Serves `directory` on 127.0.0.1 at a free port, with `headers` on every answer; resolves to
// the server.
function serveDirectory(directory, headers = {}) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
                  '.png': 'image/png' };
  const missing = [];
  const server = http.createServer((request, response) => {
    const pathname = new URL(request.url, 'http://x').pathname;
    const name = path.join(directory, path.normalize(pathname));
    if (!name.startsWith(directory) || !fs.existsSync(name) || !fs.statSync(name).isFile()) {
      missing.push(pathname);
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream', ...headers });
    response.end(fs.readFileSync(name));
  });
  // What was asked for and not there, in order.
  server.missing = missing;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

class Browser {
  constructor(executable) {
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'dotweave-chromium-'));
    const flags = [
      '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--force-color-profile=srgb', '--hide-scrollbars',
      '--mute-audio', '--remote-debugging-pipe', `--user-data-dir=${this.profile}`,
    ];
    // Chromium will not start as root with its sandbox; nobody else needs it off.
    if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
    // In a process group of its own, so that its helper processes end with it.
    this.process = spawn(executable, [...flags, 'about:blank'],
                         { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true });
    this.log = '';
    this.process.stderr.on('data', (data) => { this.log += data; });
    this.exited = new Promise((resolve) => this.process.on('exit', resolve));
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.pages = [];
    this.buffer = '';
    this.process.stdio[4].on('data', (data) => this.receive(data));
  }

  receive(data) {
    this.buffer += data.toString('utf8');
    let end;
    while ((end = this.buffer.indexOf('\0')) >= 0) {
      const message = JSON.parse(this.buffer.slice(0, end));
      this.buffer = this.buffer.slice(end + 1);
      if (message.id && this.pending.has(message.id)) {
        const { resolve, reject } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(`${message.error.message} (${JSON.stringify(message.error)})`));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message);
      }
    }
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.process.stdio[3].write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  on(listener) {
    this.listeners.push(listener);
  }

  // A tab of its own storage (its own IndexedDB), or of `sameStorageAs` another page's;
  // `deviceScaleFactor` device pixels a CSS pixel; `mobile` a phone's touch screen.
  async newPage(width = 640, height = 400, { sameStorageAs = null, deviceScaleFactor = 1, mobile = false } = {}) {
    const browserContextId = sameStorageAs ? sameStorageAs.browserContextId
                                           : (await this.send('Target.createBrowserContext')).browserContextId;
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank', browserContextId });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId, browserContextId, targetId);
    this.pages.push(page);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor, mobile });
    if (mobile) await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    return page;
  }

  // Every tab opened so far.
  async closePages() {
    for (const page of this.pages.splice(0)) await this.send('Target.closeTarget', { targetId: page.targetId });
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise((resolve) => setTimeout(resolve, 5000))]);
    } catch (error) {
      // Already gone.
    }
    try {
      process.kill(-this.process.pid, 'SIGKILL');
    } catch (error) {
      // The whole group has ended.
    }
    await this.exited;
    fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
}

class Page {
  constructor(browser, sessionId, browserContextId, targetId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.browserContextId = browserContextId;
    this.console = [];
    browser.on((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === 'Runtime.consoleAPICalled') {
        this.console.push(message.params.args.map((a) => a.value ?? a.description).join(' '));
      } else if (message.method === 'Runtime.exceptionThrown') {
        this.console.push('exception: ' + JSON.stringify(message.params.exceptionDetails));
      }
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  // Every confirm() the page asks from now on is answered yes; the questions are kept.
  acceptDialogs() {
    this.dialogs = [];
    this.browser.on((message) => {
      if (message.sessionId !== this.sessionId || message.method !== 'Page.javascriptDialogOpening') return;
      this.dialogs.push(message.params.message);
      this.send('Page.handleJavaScriptDialog', { accept: true });
    });
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate',
      { expression, awaitPromise: true, returnByValue: true });
    if (exceptionDetails) throw new Error(`${expression}: ${JSON.stringify(exceptionDetails)}`);
    return result.value;
  }

  async navigate(url) {
    await this.send('Page.navigate', { url });
  }

  // Until `expression` is true; false when `timeoutMs` passed first.
  async waitFor(expression, timeoutMs) {
    const end = Date.now() + timeoutMs;
    while (Date.now() < end) {
      try {
        if (await this.evaluate(expression)) return true;
      } catch (error) {
        // The page is between documents.
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return false;
  }

  // Files the page downloads go into `directory`.
  async downloadInto(directory) {
    await this.browser.send('Browser.setDownloadBehavior',
      { behavior: 'allow', downloadPath: directory, browserContextId: this.browserContextId });
  }

  // `width` x `height` CSS pixels from (x, y) as PNG bytes, in device pixels, once the page
  // has painted twice.
  async screenshot(width = 640, height = 400, x = 0, y = 0) {
    await this.evaluate('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
    const { data } = await this.send('Page.captureScreenshot',
      { format: 'png', clip: { x, y, width, height, scale: 1 } });
    return Buffer.from(data, 'base64');
  }

  // A tap of a touch screen on the element `selector` names.
  async tap(selector) {
    const { x, y } = await this.centre(selector);
    await this.send('Input.synthesizeTapGesture', { x, y, gestureSourceType: 'touch' });
  }

  // A click of the mouse (a user's gesture, as fullscreen needs).
  async click(selector) {
    const { x, y } = await this.centre(selector);
    for (const type of ['mousePressed', 'mouseReleased']) {
      await this.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
    }
  }

  async centre(selector) {
    const box = await this.evaluate(`(() => { const e = document.querySelector(${JSON.stringify(selector)});
      e.scrollIntoView({ block: 'center' }); const r = e.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
    if (!box) throw new Error(`no ${selector} on the page`);
    return box;
  }
}

// The first of `names` found on PATH, or null.
function onPath(names) {
  for (const name of names) {
    for (const dir of (process.env.PATH || '').split(':')) {
      const candidate = path.join(dir, name);
      if (dir && fs.existsSync(candidate)) return candidate;
    }
  }
  return null;
}

// A program run to its end: what it printed on standard output; throws with all it printed
// when it fails.
function run(command, args, options = {}) {
  const result = spawnSync(command, args, { encoding: 'utf8', maxBuffer: 64 << 20, ...options });
  if (result.status !== 0) {
    throw new Error(`${command} ${args.join(' ')} failed (${result.status}):\n${result.stdout}${result.stderr}`);
  }
  return result.stdout;
}

module.exports = { Browser, serveDirectory, onPath, run };
