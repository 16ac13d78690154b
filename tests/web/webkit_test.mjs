// The web build in WebKit, the engine of Safari on the phones and tablets children use most:
// Debian's WebKitGTK (its MiniBrowser) through WebKitWebDriver, W3C WebDriver over plain HTTP.
// It needs an X display: run it under xvfb-run. Plays Scene 1 by mouse (the driver takes
// "touch" pointer actions but the page gets them as a mouse) and the whole story by the bot;
// see engine_common.mjs.
//
//   xvfb-run -a node tests/web/webkit_test.mjs [--site build/web] [--out build/web-test] [--only scene1|story]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import { options, serve, until, playEngine, report, CONSOLE_HOOK } from './engine_common.mjs';

const { site, out, opt } = options();
const driverBin = process.env.WEBKIT_WEBDRIVER || '/usr/bin/WebKitWebDriver';
const miniBrowser = process.env.WEBKIT_BROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const viewport = { width: 844, height: 390 };  // a phone held in landscape, in CSS pixels

// The driver has no console endpoint and no way to run a script before the page's own, so
// the server puts the hook at the head of the page.
const server = await serve(site, { head: CONSOLE_HOOK });
const base = `http://127.0.0.1:${server.address().port}/`;

// The driver cannot pick a free port itself: it is given one that was free a moment ago.
const freePort = () => new Promise((resolve) => {
  const s = net.createServer().listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); });
});

// One driver, one session, one window; the windows of the slots lie one above the other, so
// neither covers the other (a covered window may get no frames).
async function launch(slot) {
  const port = await freePort();
  const driver = spawn(driverBin, [`--port=${port}`, '--host=127.0.0.1'], { stdio: 'ignore' });
  let driverError = null;
  driver.on('error', (e) => { driverError = e; });
  // Every call has a time limit: without a display, or without --automation, POST /session
  // never answers.
  async function wd(method, path, body, ms = 60000) {
    const r = await fetch(`http://127.0.0.1:${port}${path}`, { method, headers: { 'content-type': 'application/json' },
      body: body && JSON.stringify(body), signal: AbortSignal.timeout(ms) })
      .catch((e) => { throw new Error(`${method} ${path}: no answer in ${ms / 1000} s (${e.message})`); });
    const { value } = await r.json();
    if (value && value.error) throw new Error(`${method} ${path}: ${value.error}: ${value.message}`);
    return value;
  }
  let sid = null;
  const close = async () => {
    try {
      if (sid) await wd('DELETE', `/session/${sid}`, undefined, 10000);
    } finally {
      driver.kill();
    }
  };
  try {
    await until('WebKitWebDriver', () => {
      if (driverError) throw new Error(`${driverBin}: ${driverError.message}`);
      return wd('GET', '/status', undefined, 2000).then(() => true, () => false);
    }, 10000);
    ({ sessionId: sid } = await wd('POST', '/session', { capabilities: { alwaysMatch: {
      'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] } } } }, 30000));
    const s = `/session/${sid}`;
    const d = {
      js: (body) => wd('POST', `${s}/execute/async`, {
        script: `const done = arguments[arguments.length - 1];
          Promise.resolve((function () { ${body} })()).then((v) => done({ v }), (e) => done({ e: String(e) }));`,
        args: [] }).then((r) => { if (r.e) throw new Error(r.e); return r.v === undefined ? null : r.v; }),
      tap: (x, y) => wd('POST', `${s}/actions`, { actions: [{ type: 'pointer', id: 'finger', parameters: { pointerType: 'mouse' }, actions: [
        { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 },
        { type: 'pointerDown', button: 0 }, { type: 'pause', duration: 60 }, { type: 'pointerUp', button: 0 }] }] }),
      open: (url) => wd('POST', `${s}/url`, { url }, 60000),
      shot: async (file) => fs.writeFileSync(file, Buffer.from(await wd('GET', `${s}/screenshot`), 'base64')),
      errors: () => d.js('return window.__errors || [];'),
      lines: () => d.js('return window.__lines || [];'),
      close,
    };
    // The window's frame takes some of its size: make it as much larger as the page needs.
    const y = slot * (viewport.height + 120);
    await wd('POST', `${s}/window/rect`, { x: 0, y, ...viewport });
    await d.open('about:blank');
    const [w, h] = await d.js('return [innerWidth, innerHeight];');
    await wd('POST', `${s}/window/rect`, { x: 0, y, width: 2 * viewport.width - w, height: 2 * viewport.height - h });
    return d;
  } catch (e) {
    await close().catch(() => {});
    throw e;
  }
}

const t0 = Date.now();
const result = await playEngine('webkit', launch, base, out, opt('only', ''));
server.close();
result.timings.totalSeconds = Math.round((Date.now() - t0) / 1000);
report('webkit', result, out);
