// The web build as an app a phone installs and starts with no connection, in Debian's
// headless chromium driven by puppeteer-core (as browser_test.mjs, which this runs after):
//  1. install: the browser finds nothing that keeps the page from being installed, the
//     manifest parses, its icons load at their sizes and the maskable one keeps the picture
//     inside the safe circle; after the first visit the worker is active and has stored
//     every file of the site (whatever is in the folder, checked against the folder);
//  2. offline: with the server gone and the network off, a second visit boots to the main
//     menu and into Scene 1, where the first touch wakes the sound up, the screen wake lock
//     is asked for, and a hidden page stops game time and sound, which go on (and the lock is
//     asked for again) when it is back; then the child plays Scene 1 on by touch to its next
//     button and the loading screen after it;
//  3. update: a rebuilt site (a changed page, its worker written by the build's own script)
//     is stored in the background while the old build plays on, takes over only at the next
//     start, and the old build's cache is gone then; a site whose files do not match its
//     worker's list (half deployed) installs nothing.
// Figures go into the out folder's figures.json beside browser_test.mjs's.
//
//   node tests/web/pwa_test.mjs [--site build/web] [--out build/web-test]
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { launchChromium, freshPage } from './chromium_launch.mjs';
import { sleep, until, pick } from './engine_common.mjs';

const args = process.argv.slice(2);
const opt = (name, def) => {
  const i = args.indexOf('--' + name);
  return i >= 0 ? args[i + 1] : def;
};
const site = path.resolve(opt('site', 'build/web'));
const out = path.resolve(opt('out', 'build/web-test'));
const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
fs.mkdirSync(out, { recursive: true });

// A phone in landscape with touch; one device pixel per CSS pixel keeps the software GL
// quick, the art being browser_test.mjs's business.
const phone = {
  viewport: { width: 844, height: 390, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36',
};
const SCENES = { loading: 1, scene1: 2, menu: 12 };
const failures = [];
const figures = {};
const log = (...a) => console.log('pwa-test:', ...a);
const fail = (what) => failures.push(what);

// Every file a site folder serves, as the worker names them, with its size (the build's .gz
// and .br copies are those files in another encoding, not files of their own).
function siteFiles(root) {
  const files = {};
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p);
      else if (!/\.(gz|br)$/.test(e.name)) files[path.relative(root, p).split(path.sep).join('/')] = fs.statSync(p).size;
    }
  };
  walk(root);
  delete files['sw.js'];
  return files;
}

const buildOf = (root) => /const BUILD = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(root, 'sw.js'), 'utf8'))[1];

// A copy of the site with its page changed by `edit`, its worker written again by the build's
// own script, as a rebuild would; `after` then changes the page behind the worker's back.
function rebuiltSite(name, edit, after) {
  const dir = path.join(out, name);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.cpSync(site, dir, { recursive: true });
  const index = path.join(dir, 'index.html');
  fs.writeFileSync(index, edit(fs.readFileSync(index, 'utf8')));
  execFileSync('cmake', [`-DWEB_OUT=${dir}`, `-DTEMPLATE=${path.join(source, 'web/sw.js.in')}`,
    '-P', path.join(source, 'src/platform/web/web_worker.cmake')], { stdio: 'inherit' });
  if (after) fs.writeFileSync(index, after(fs.readFileSync(index, 'utf8')));
  return dir;
}

// A static server on one port all through (the worker belongs to the origin) whose folder can
// be swapped for another build's, and which can go away as a lost connection does.
function siteServer() {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.data': 'application/octet-stream', '.pack': 'application/octet-stream', '.svg': 'image/svg+xml', '.png': 'image/png',
    '.webmanifest': 'application/manifest+json' };
  const state = { root: site, served: 0, port: 0, server: null };
  const handle = (req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(state.root, rel === '/' ? 'index.html' : rel);
    if (!file.startsWith(state.root + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    const stat = fs.statSync(file);
    state.served += stat.size;
    // As a static server that lets browsers keep its files for a while: a new build's worker
    // then finds the old build's files in the browser's HTTP cache first.
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Last-Modified': stat.mtime.toUTCString(), 'Cache-Control': 'max-age=600' });
    fs.createReadStream(file).pipe(res);
  };
  return {
    state,
    async start() {
      state.server = http.createServer(handle);
      await new Promise((resolve) => state.server.listen(state.port, '127.0.0.1', resolve));
      state.port = state.server.address().port;
      return `http://127.0.0.1:${state.port}/`;
    },
    async stop() {
      const s = state.server;
      state.server = null;
      if (!s) return;
      s.closeAllConnections();
      await new Promise((resolve) => s.close(resolve));
    },
  };
}

function watch(page, name) {
  page.on('console', (m) => { if (m.type() === 'error') fail(`${name}: console error: ${m.text()}`); });
  page.on('pageerror', (e) => fail(`${name}: page error: ${e.message}`));
  page.on('requestfailed', (r) => fail(`${name}: request failed: ${r.url()}`));
}

const probe = (page) => page.evaluate(() => window.duckyard && window.duckyard.probe && window.duckyard.probe());

// What the page's own origin has stored: cache name -> {file: bytes}.
const storedFiles = (page) => page.evaluate(async () => {
  const all = {};
  for (const key of await caches.keys()) {
    const cache = await caches.open(key);
    all[key] = {};
    for (const req of await cache.keys()) {
      const res = await cache.match(req);
      all[key][new URL(req.url).pathname.slice(1)] = (await res.arrayBuffer()).byteLength;
    }
  }
  return all;
});

async function newPhonePage(browser, name) {
  const page = await freshPage(browser);
  await page.emulate(phone);
  watch(page, name);
  return page;
}

function sameFiles(what, got, want) {
  const missing = Object.keys(want).filter((f) => got[f] === undefined);
  const extra = Object.keys(got).filter((f) => want[f] === undefined);
  const wrong = Object.keys(want).filter((f) => got[f] !== undefined && got[f] !== want[f]);
  if (missing.length || extra.length || wrong.length)
    fail(`${what}: missing [${missing}], not of the site [${extra}], wrong size [${wrong}]`);
}

// 1. The first visit: installable, and stored for later in the background.
async function installRun(browser, base, server) {
  const page = await newPhonePage(browser, 'install');
  const client = await page.target().createCDPSession();
  server.state.served = 0;
  await page.goto(base, { waitUntil: 'domcontentloaded' });
  await until('the first drawn frame', () => page.evaluate(() => window.duckyard.firstFrameMs), 60000);
  const firstFrame = Date.now();

  const manifest = await client.send('Page.getAppManifest');
  if (manifest.errors.length) fail(`install: manifest errors: ${JSON.stringify(manifest.errors)}`);
  const m = JSON.parse(manifest.data || '{}');
  const want = { name: 'Duckyard', display: 'fullscreen', orientation: 'landscape', start_url: './' };
  for (const [k, v] of Object.entries(want)) if (m[k] !== v) fail(`install: manifest ${k} is ${JSON.stringify(m[k])}, not ${v}`);
  for (const k of ['short_name', 'theme_color', 'background_color'])
    if (!m[k]) fail(`install: the manifest has no ${k}`);

  // Each icon loads at the size it claims; the maskable one keeps every warm colour of the
  // picture (sun, duck) inside the circle of 80 % that launchers' masks leave whole.
  const icons = await page.evaluate(async (list, manifestUrl) => Promise.all(list.map(async (icon) => {
    const img = new Image();
    img.src = new URL(icon.src, manifestUrl).href;
    try { await img.decode(); } catch (e) { return { ...icon, error: String(e) }; }
    const w = img.naturalWidth, h = img.naturalHeight;
    const c = document.createElement('canvas');
    c.width = w; c.height = h;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, w, h).data;
    let warmOutside = 0, warmInside = 0;
    for (let y = 0; y < h; ++y)
      for (let x = 0; x < w; ++x) {
        const i = (y * w + x) * 4;
        if (d[i] <= d[i + 2] + 24) continue;
        if (Math.hypot(x + 0.5 - w / 2, y + 0.5 - h / 2) > 0.4 * w) warmOutside++;
        else warmInside++;
      }
    return { ...icon, w, h, warmOutside, warmInside };
  })), m.icons || [], manifest.url);
  const sizes = new Set();
  for (const icon of icons) {
    if (icon.error) { fail(`install: icon ${icon.src} does not load: ${icon.error}`); continue; }
    if (icon.sizes !== `${icon.w}x${icon.h}`) fail(`install: icon ${icon.src} is ${icon.w}x${icon.h}, not ${icon.sizes}`);
    sizes.add(`${icon.purpose || 'any'} ${icon.w}`);
    if (icon.purpose === 'maskable' && (icon.warmOutside > 0 || icon.warmInside < 0.1 * icon.w * icon.h))
      fail(`install: the maskable icon has ${icon.warmOutside} pixels of its picture outside the safe circle (${icon.warmInside} inside)`);
  }
  for (const s of ['any 192', 'any 512', 'maskable 512']) if (!sizes.has(s)) fail(`install: no ${s} icon`);

  const stored = await until('the worker to store the build and take the page', () => page.evaluate(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    return reg && reg.active && reg.active.state === 'activated' && navigator.serviceWorker.controller ? true : null;
  }), 60000, 250);
  if (stored) figures.pwaStoredAfterFirstFrameMs = Date.now() - firstFrame;

  // Only now: the browser may first report that there is no worker yet.
  const installability = await client.send('Page.getInstallabilityErrors');
  if (installability.installabilityErrors.length)
    fail(`install: installability errors: ${JSON.stringify(installability.installabilityErrors)}`);

  const caches = await storedFiles(page);
  const build = buildOf(site);
  if (Object.keys(caches).join() !== `duckyard-${build}`) fail(`install: caches are [${Object.keys(caches)}], not [duckyard-${build}]`);
  sameFiles('install: the stored build', caches[`duckyard-${build}`] || {}, siteFiles(site));
  figures.pwaStoredFiles = Object.keys(caches[`duckyard-${build}`] || {}).length;
  figures.pwaStoredKB = Math.round(Object.values(caches[`duckyard-${build}`] || {}).reduce((a, b) => a + b, 0) / 1024);
  figures.pwaFirstVisitServedKB = Math.round(server.state.served / 1024);
  await page.close();
}

// Records every wake lock asked for; the lock it hands out is let go when the page is hidden,
// as a browser's is.
function hookWakeLock() {
  const asked = [];
  window.__wakeLocks = asked;
  const request = (type) => {
    asked.push({ type, at: performance.now(), hidden: document.hidden });
    const lock = new EventTarget();
    lock.released = false;
    lock.type = type;
    lock.release = async () => {
      if (lock.released) return;
      lock.released = true;
      lock.dispatchEvent(new Event('release'));
    };
    document.addEventListener('visibilitychange', () => { if (document.hidden) lock.release(); });
    return Promise.resolve(lock);
  };
  Object.defineProperty(navigator, 'wakeLock', { configurable: true, value: { request } });
}

// A phone's rule for sound, which headless chromium does not keep: an AudioContext starts
// suspended and may run only once the page has been touched. (The page's user activation
// cannot tell: puppeteer's evaluate counts as a gesture.)
function phoneAudioRule() {
  let touched = false;
  window.addEventListener('pointerdown', (e) => { if (e.isTrusted) touched = true; }, true);
  const Real = window.AudioContext;
  const resume = Real.prototype.resume;
  Real.prototype.resume = function () {
    return touched ? resume.call(this) : Promise.reject(new DOMException('no touch yet', 'NotAllowedError'));
  };
  window.AudioContext = class extends Real {
    constructor(...a) {
      super(...a);
      this.suspend();
    }
  };
}

// Hidden as a phone hides a page when the child goes to the home screen or locks it.
const setHidden = (page, hidden) => page.evaluate((h) => {
  if (h) {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
  } else {
    delete document.hidden;
    delete document.visibilityState;
  }
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

const gameState = async (page) => ({
  time: (await probe(page)).time,
  audio: await page.evaluate(() => { const ac = Module.audioContext && Module.audioContext(); return ac ? ac.state : 'none'; }),
  locks: await page.evaluate(() => window.__wakeLocks.length),
  voices: await page.evaluate(() => Module.voiceClock()),
});

// 2. The second visit with no connection at all.
async function offlineRun(browser, base, server) {
  await server.stop();
  const page = await newPhonePage(browser, 'offline');
  await page.evaluateOnNewDocument(hookWakeLock);
  await page.evaluateOnNewDocument(phoneAudioRule);
  const client = await page.target().createCDPSession();
  await client.send('Network.enable');
  // What the browser's HTTP cache still holds proves nothing: a phone drops it soon enough.
  await client.send('Network.clearBrowserCache');
  await client.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  const t0 = Date.now();
  await page.goto(base, { waitUntil: 'domcontentloaded', timeout: 30000 });
  const firstFrame = await until('the first drawn frame offline', () => page.evaluate(() => window.duckyard.firstFrameMs), 60000);
  figures.pwaOfflineFirstFrameMs = Math.round(firstFrame);
  await until('the main menu offline', async () => ((await probe(page)) || {}).scene === SCENES.menu, 60000);
  figures.pwaOfflineMenuMs = Date.now() - t0;
  const play = await until('the play button', async () => (await probe(page)).targets.find((t) => t.name === 'play' && !t.moving && t.inView), 20000);
  // The sound wakes up with the first touch.
  const untouched = (await gameState(page)).audio;
  if (untouched !== 'suspended') fail(`offline: sound was ${untouched} before any touch`);
  await page.touchscreen.tap(Math.round(play.x), Math.round(play.y));
  await until('sound after the first touch', async () => (await gameState(page)).audio === 'running', 5000)
    .catch((e) => fail(`offline: ${e.message}`));
  await until('Scene 1 offline', async () => ((await probe(page)) || {}).scene === SCENES.scene1, 30000);
  await page.screenshot({ path: path.join(out, 'pwa-offline-scene1.png') });

  // While the scene plays the screen is kept on.
  const before = await gameState(page);
  const locks = await page.evaluate(() => window.__wakeLocks);
  if (!locks.length || locks.some((l) => l.type !== 'screen' || l.hidden)) fail(`offline: wake locks asked for: ${JSON.stringify(locks)}`);

  // Hidden: game time and sound stop; back: they go on and the lock is asked for again.
  await setHidden(page, true);
  await sleep(300);
  const hidden0 = await gameState(page);
  await sleep(1500);
  const hidden1 = await gameState(page);
  await setHidden(page, false);
  const back = await until('game time going on after the page is back', async () => {
    const s = await gameState(page);
    return s.time > hidden1.time ? s : null;
  }, 5000);
  if (hidden1.time !== hidden0.time) fail(`offline: game time went on while hidden (${hidden0.time} -> ${hidden1.time} s)`);
  // The clock that says whether a voice is still playing waits with the sound.
  if (hidden1.voices - hidden0.voices > 0.05) fail(`offline: the voices' clock went on ${(hidden1.voices - hidden0.voices).toFixed(2)} s while hidden`);
  if (!(back.voices > hidden1.voices)) fail('offline: the voices\' clock did not go on after the page came back');
  if (before.audio === 'running') {
    if (hidden1.audio !== 'suspended') fail(`offline: sound was ${hidden1.audio} while hidden`);
    await until('sound after the page came back', async () => (await gameState(page)).audio === 'running', 5000)
      .catch(async () => fail(`offline: sound was ${(await gameState(page)).audio} after the page came back`));
  } else {
    fail(`offline: sound was ${before.audio} before hiding, so its pause cannot be checked`);
  }
  if (hidden1.locks !== before.locks) fail('offline: a wake lock was asked for while hidden');
  if (back.locks !== before.locks + 1) fail(`offline: ${back.locks - before.locks} wake locks asked for when the page came back, not 1`);

  // Still offline, the child plays Scene 1 on by touch, following the arrows, to its next
  // button, and that leads on to the loading screen.
  const t1 = Date.now();
  let lastTap = 0;
  const atNext = await until('the next button of Scene 1 offline', async () => {
    const p = await probe(page);
    if (!p) return null;
    if (p.scene === SCENES.scene1 && p.targets.some((t) => t.name === 'next' && !t.moving && t.inView)) return p;
    if (Date.now() - lastTap < 700) return null;  // a child looks before it taps
    const t = p.overlay ? (p.overlay.x !== undefined ? p.overlay : null) : pick(p);
    if (t) { lastTap = Date.now(); await page.touchscreen.tap(Math.round(t.x), Math.round(t.y)); }
    return null;
  }, 120000, 150);
  await page.screenshot({ path: path.join(out, 'pwa-offline-scene1-next.png') });
  const next = atNext.targets.find((t) => t.name === 'next');
  await page.touchscreen.tap(Math.round(next.x), Math.round(next.y));
  await until('the loading screen after Scene 1 offline', async () => ((await probe(page)) || {}).scene === SCENES.loading, 15000, 150);
  figures.pwaOfflineScene1Seconds = Math.round((Date.now() - t1) / 1000);
  await page.close();
}

// 3. A new build, while the old one plays.
async function updateRun(browser, server) {
  const v1 = buildOf(site);
  const v2site = rebuiltSite('pwa-site-v2', (html) => html.replace('</body>', '<!-- second build --></body>'));
  const v2 = buildOf(v2site);
  if (v2 === v1) fail('update: a changed page did not change the build stamp');
  const base = await server.start();
  // The browser's HTTP cache holds the old build, as after a visit past the worker: the new
  // worker finds those files there first and must not store them as its own.
  const past = await newPhonePage(browser, 'update-past-worker');
  const pastClient = await past.target().createCDPSession();
  await pastClient.send('Network.enable');
  await pastClient.send('Network.setBypassServiceWorker', { bypass: true });
  await past.goto(base + '?scene=mainmenu', { waitUntil: 'domcontentloaded' });
  await past.evaluate((files) => Promise.all(files.map((f) => fetch(f).then((r) => r.arrayBuffer()))), Object.keys(siteFiles(site)));
  await past.close();
  server.state.root = v2site;
  const isV2 = (page) => page.evaluate(() => document.body.innerHTML.includes('second build'));

  const playing = await newPhonePage(browser, 'update-old');
  await playing.goto(base, { waitUntil: 'domcontentloaded' });
  await until('the old build playing', async () => ((await probe(playing)) || {}).time > 1, 60000);
  await playing.evaluate(() => { window.__samePage = true; });
  const t0 = Date.now();
  // The navigation has asked for the worker again; the new one installs in the background.
  await until('the new build stored and waiting', () => playing.evaluate(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    return reg && reg.waiting && reg.waiting.state === 'installed';
  }), 60000, 250);
  figures.pwaUpdateStoredMs = Date.now() - t0;
  const during = await storedFiles(playing);
  if (!during[`duckyard-${v1}`] || !during[`duckyard-${v2}`]) fail(`update: caches while waiting are [${Object.keys(during)}]`);
  sameFiles('update: the stored new build', during[`duckyard-${v2}`] || {}, siteFiles(v2site));
  const t1 = (await probe(playing)).time;
  await sleep(1000);
  const still = await playing.evaluate(() => window.__samePage === true);
  if (!still) fail('update: the playing page was reloaded');
  if (await isV2(playing)) fail('update: the playing page is the new build');
  if (!((await probe(playing)).time > t1)) fail('update: the old build stopped playing while the new one was stored');

  // A second page while the old build is still open is the old build too: one origin
  // never runs two builds side by side.
  const second = await newPhonePage(browser, 'update-second');
  await second.goto(base, { waitUntil: 'domcontentloaded' });
  if (await isV2(second)) fail('update: a page opened beside the playing one got the new build');
  await second.close();

  // The next start: the new build, and nothing of the old one left.
  await playing.close();
  const next = await newPhonePage(browser, 'update-next');
  await next.goto(base, { waitUntil: 'domcontentloaded' });
  if (!(await isV2(next))) fail('update: the next start is not the new build');
  await until('the first drawn frame of the new build', () => next.evaluate(() => window.duckyard.firstFrameMs), 60000);
  const after = await until('the old cache gone', async () => {
    const c = await storedFiles(next);
    return Object.keys(c).length === 1 ? c : null;
  }, 10000, 250).catch(async (e) => { fail(`update: ${e.message}: [${Object.keys(await storedFiles(next))}]`); return {}; });
  if (Object.keys(after).length && !after[`duckyard-${v2}`]) fail(`update: the cache left is [${Object.keys(after)}]`);

  // A half-deployed server: the page is not the file its worker lists. Nothing of it is stored.
  const mixed = rebuiltSite('pwa-site-mixed', (html) => html.replace('</body>', '<!-- third build --></body>'),
    (html) => html.replace('third build', 'third build, changed'));
  server.state.root = mixed;
  const outcome = await next.evaluate(() => new Promise((resolve) => {
    const timer = setTimeout(() => resolve('no answer in 30 s'), 30000);
    navigator.serviceWorker.getRegistration().then((reg) => {
      reg.addEventListener('updatefound', () => {
        const w = reg.installing;
        w.addEventListener('statechange', () => {
          if (w.state === 'installed' || w.state === 'redundant') { clearTimeout(timer); resolve(w.state); }
        });
      });
      reg.update().catch(() => {});
    });
  }));
  if (outcome !== 'redundant') fail(`update: the worker of a half-deployed site ended ${outcome}, not redundant`);
  const left = await storedFiles(next);
  if (Object.keys(left).join() !== `duckyard-${v2}`) fail(`update: caches after the half-deployed site are [${Object.keys(left)}]`);
  if (!(await isV2(next))) fail('update: the playing page changed build');
  await next.close();
}

const server = siteServer();
const base = await server.start();
const browser = await launchChromium();
try {
  await installRun(browser, base, server);
  await offlineRun(browser, base, server);
  await updateRun(browser, server);
} catch (e) {
  fail(e.message);
} finally {
  await browser.close();
  await server.stop();
}
const figuresFile = path.join(out, 'figures.json');
const all = fs.existsSync(figuresFile) ? JSON.parse(fs.readFileSync(figuresFile, 'utf8')) : {};
fs.writeFileSync(figuresFile, JSON.stringify({ ...all, ...figures }, null, 1) + '\n');
log('figures', JSON.stringify(figures));
if (failures.length) {
  for (const f of failures) console.error('pwa-test: FAIL', f);
  process.exit(1);
}
log('passed');
