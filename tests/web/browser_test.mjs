// The web build in a real browser: Debian's chromium, headless, driven by puppeteer-core.
// It serves build/web/ on 127.0.0.1, emulates a phone held in landscape with touch, and
//  1. checks that the boot screen draws at once and the game's canvas is not blank,
//     waits for the main menu, taps play and plays Scene 1 by touch to its next button,
//     following the hint arrows as a child would and closing the test ads as a parent would;
//  2. lets the story bot (?autoplay, several fixed frames per animation frame) play the
//     whole story and checks that it reaches the end buttons;
//  3. checks that the page as published (no ?ads-network) asks no ad network for anything
//     and shows no ad, through the boot screen, the menu and a loading screen;
//  4. on a slow link (1.6 Mbit/s, 150 ms round trip), a first visit's main menu comes at the
//     same game time as on a fast one and a second visit's boot picture within 1.5 s;
//  5. on a slow phone (the CPU 4 times slower), the game's time per frame from the boot
//     screen through Scene 1 to the loading screen after it;
//  6. with Scene 1's data pack held back by the network, the story waits on the loading
//     screen, drawn and going on, and goes into Scene 1 once the pack comes.
// Where 4 and 5 miss their goals the figures say by how much (figures.json); they do not fail
// the run, as a shared machine's timing would make them fail at random.
// The runs that test ads ask for the simulated network with ?ads-network=sim.
// Any error in the page's console fails it. Screenshots and figures go to the out folder.
//
//   node tests/web/browser_test.mjs [--site build/web] [--out build/web-test] [--only touch|story|no-ads|slow|late]
import fs from 'node:fs';
import path from 'node:path';
import { launchChromium, freshContextPage, freshPage, closeContext } from './chromium_launch.mjs';
import { SCENES, sleep, serve, until, pick, CANVAS_COLOURS } from './engine_common.mjs';

const args = process.argv.slice(2);
const opt = (name, def) => {
  const i = args.indexOf('--' + name);
  return i >= 0 ? args[i + 1] : def;
};
const site = path.resolve(opt('site', 'build/web'));
const out = path.resolve(opt('out', 'build/web-test'));
const only = opt('only', '');
fs.mkdirSync(out, { recursive: true });

// A phone in landscape: 844 x 390 CSS pixels at 3 device pixels each, touch only.
const phone = {
  viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36',
};

// The whole story draws every frame on the machine's software GL; one device pixel per CSS
// pixel keeps that run short while the touch run above keeps the phone's real density.
const storyPhone = { ...phone, viewport: { ...phone.viewport, deviceScaleFactor: 1 } };

const failures = [];
const figures = {};
const log = (...a) => console.log('web-test:', ...a);

// Fails the run on any console error or uncaught exception in the page.
function watch(page, name, lines) {
  page.on('console', (m) => {
    const text = m.text();
    if (lines) lines.push(text);
    if (m.type() === 'error') failures.push(`${name}: console error: ${text}`);
  });
  page.on('pageerror', (e) => failures.push(`${name}: page error: ${e.message}`));
  page.on('requestfailed', (r) => failures.push(`${name}: request failed: ${r.url()}`));
}

const probe = (page) => page.evaluate(() => window.duckyard && window.duckyard.probe && window.duckyard.probe());

// Distinct colours on the game's canvas (see engine_common.mjs).
const canvasColours = (page) => page.evaluate(`(async () => { ${CANVAS_COLOURS} })()`);

async function shot(page, name) {
  await page.screenshot({ path: path.join(out, name + '.png') });
}

async function tap(page, x, y) {
  await page.touchscreen.tap(Math.round(x), Math.round(y));
}

function stats(values) {
  const v = [...values].sort((a, b) => a - b);
  const q = (f) => v[Math.min(v.length - 1, Math.floor(f * v.length))];
  return { frames: v.length, median: +q(0.5).toFixed(2), p95: +q(0.95).toFixed(2), p99: +q(0.99).toFixed(2),
    max: +v[v.length - 1].toFixed(2) };
}

// A fresh browser spends seconds bringing up its GPU process on the first page that paints;
// a page of our own takes that, so the figures are the game's.
async function warmUp(browser) {
  const page = await freshPage(browser);
  await page.setContent('<canvas id=c width=64 height=64></canvas><script>' +
    'const g=document.getElementById("c").getContext("webgl");g.clearColor(1,0,0,1);g.clear(g.COLOR_BUFFER_BIT);</script>');
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await page.close();
}

// A parent closes the test ads; the child follows the arrows: play(stopWhen, what, ms) taps
// until stopWhen(probe) holds and gives that probe.
function childPlaying(page) {
  let lastTap = 0;
  return (stopWhen, what, ms) => until(what, async () => {
    const p = await probe(page);
    if (!p) return null;
    if (stopWhen(p)) return p;
    if (Date.now() - lastTap < 700) return null;  // a child looks before it taps
    if (p.overlay) {
      if (p.overlay.x !== undefined) { lastTap = Date.now(); await tap(page, p.overlay.x, p.overlay.y); }
      return null;
    }
    const t = pick(p);
    if (t) { lastTap = Date.now(); await tap(page, t.x, t.y); }
    return null;
  }, ms, 150);
}

async function touchRun(browser, base) {
  const page = await freshPage(browser);
  await page.emulate(phone);
  watch(page, 'touch');
  // When each animation frame came, as the player sees the frames.
  await page.evaluateOnNewDocument(() => {
    window.__frames = [];
    const tick = (t) => { window.__frames.push(t); requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  let bytes = 0;
  const client = await page.target().createCDPSession();
  await client.send('Network.enable');
  client.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  await page.goto(base + '?ads-network=sim', { waitUntil: 'domcontentloaded' });

  // The boot picture is the page's own, there before any of the game arrives.
  const bootPaint = await until('the boot picture', () => page.evaluate(() => {
    const img = document.querySelector('#boot img');
    const fcp = performance.getEntriesByName('first-contentful-paint')[0];
    return img && img.complete && img.naturalWidth > 0 && fcp ? fcp.startTime : null;
  }), 10000);
  await shot(page, '01-boot-page');
  const first = await until('the first drawn frame', () => page.evaluate(() => window.duckyard.firstFrameMs), 60000);
  figures.bootPictureMs = Math.round(bootPaint);
  figures.firstFrameMs = Math.round(first);
  const colours = await canvasColours(page);
  if (colours < 8) failures.push(`touch: the boot screen's canvas is blank (${colours} colours)`);
  await shot(page, '02-boot-game');

  const play = childPlaying(page);
  let lastTap = 0;

  await until('the main menu', async () => ((await probe(page)) || {}).scene === SCENES.menu || (await closeAd()), 60000);
  async function closeAd() {
    const p = await probe(page);
    if (p && p.overlay && p.overlay.x !== undefined && Date.now() - lastTap > 700) {
      lastTap = Date.now();
      await tap(page, p.overlay.x, p.overlay.y);
    }
    return false;
  }
  await until('the play button', async () => ((await probe(page)).targets.some((t) => t.name === 'play' && !t.moving && t.inView)), 20000);
  // The menu answers Back only a second of game time after its buttons arm; on a slow
  // machine real time says nothing about game time, so wait on the game's own clock.
  const armedAt = (await probe(page)).time;
  await until('the menu ready for Back', async () => (await probe(page)).time > armedAt + 1.2, 20000);
  await shot(page, '03-menu');

  // The Back key (Escape here) and the browser's back gesture both open the quit dialog; "no"
  // closes it. The page itself stays.
  // The dialog springs in; its buttons are pressed once they stand still.
  let lastNo = null;
  const dialogUp = async () => {
    const no = (await probe(page)).targets.find((t) => t.name === 'no' && t.inView);
    const still = no && lastNo && Math.abs(no.x - lastNo.x) < 1 && Math.abs(no.y - lastNo.y) < 1;
    lastNo = no;
    return still ? no : null;
  };
  const menuUrl = page.url();
  for (const [how, press] of [['Escape', () => page.keyboard.press('Escape')], ['browser back', () => page.goBack()]]) {
    await press();
    lastNo = null;
    const no = await until(`the quit dialog after ${how}`, dialogUp, 15000, 400);
    if (how === 'Escape') await shot(page, '03-menu-quit-dialog');
    await tap(page, no.x, no.y);
    await until(`the menu back after ${how}`, async () => ((await probe(page)).targets.some((t) => t.name === 'play' && t.inView)), 15000);
    if (page.url() !== menuUrl) failures.push(`touch: ${how} left the page for ${page.url()}`);
  }

  // Held in portrait, a phone shows "turn your phone" and the story waits.
  await page.setViewport({ ...phone.viewport, width: phone.viewport.height, height: phone.viewport.width, isLandscape: false });
  await sleep(300);
  const t0 = (await probe(page)).time;
  await sleep(1000);
  const portrait = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
  const t1 = (await probe(page)).time;
  await shot(page, '03-portrait');
  if (portrait === 'none') failures.push('touch: no "turn your phone" screen in portrait');
  if (t1 !== t0) failures.push(`touch: the game went on in portrait (${t0} -> ${t1} s)`);
  await page.setViewport(phone.viewport);
  await until('the game going on in landscape', async () => ((await probe(page)).time > t1), 5000);
  await play((p) => p.scene === SCENES.scene1 && !p.overlay, 'Scene 1', 60000);
  const frames0 = await page.evaluate(() => window.duckyard.frameCount());
  const raf0 = await page.evaluate(() => window.__frames.length);
  const scene1Start = Date.now();
  await sleep(1500);
  await shot(page, '04-scene1');
  const atNext = await play((p) => p.scene === SCENES.scene1 && p.targets.some((t) => t.name === 'next' && !t.moving && t.inView),
    'the next button of Scene 1', 120000);
  const frames1 = await page.evaluate(() => window.duckyard.frameCount());
  figures.scene1Seconds = +((Date.now() - scene1Start) / 1000).toFixed(1);
  await shot(page, '05-scene1-next');
  const costs = await page.evaluate(() => window.duckyard.frameCosts());
  const ring = costs.length;
  const all = await page.evaluate(() => window.duckyard.frameCount());
  const scene = costs.slice(Math.max(0, ring - (all - frames0)), ring - (all - frames1));
  figures.scene1GameMsPerFrame = stats(scene);
  const times = await page.evaluate((from) => window.__frames.slice(from), raf0);
  figures.scene1FrameIntervalMs = stats(times.slice(1).map((t, i) => t - times[i]));
  const next = atNext.targets.find((t) => t.name === 'next');
  await tap(page, next.x, next.y);
  await until('the loading screen after Scene 1', async () => ((await probe(page)) || {}).scene === SCENES.loading, 10000);

  const metrics = await client.send('Performance.enable').then(() => client.send('Performance.getMetrics'));
  const m = Object.fromEntries(metrics.metrics.map((x) => [x.name, x.value]));
  figures.jsHeapMB = +(m.JSHeapUsedSize / 1048576).toFixed(1);
  figures.wasmMemoryMB = +((await page.evaluate(() => window.duckyard.wasmBytes())) / 1048576).toFixed(1);
  figures.textures = await page.evaluate(() => window.duckyard.textures());
  figures.textureMB = +((await page.evaluate(() => window.duckyard.textureBytes())) / 1048576).toFixed(1);
  figures.downloadKB = Math.round(bytes / 1024);
  await page.close();
}

async function storyRun(browser, base) {
  const page = await freshPage(browser);
  await page.emulate(storyPhone);
  const lines = [];
  watch(page, 'story', lines);
  const t0 = Date.now();
  // A small texture budget: pictures are let go and made again all through the story.
  await page.goto(base + '?autoplay&steps=8&laps=1&log&texture-mb=16&ads-network=sim', { waitUntil: 'domcontentloaded' });
  const shots = new Set();
  let ended = null, current = -1, since = 0;
  await until('the end of the story', async () => {
    const s = await page.evaluate(() => ({ ended: window.duckyard.ended, p: window.duckyard.probe() }));
    if (s.ended) { ended = s.ended; return true; }
    const p = s.p;
    // Each scene a few seconds in, once it has settled.
    // Each story scene once it has played a few seconds, the menu as the story comes home.
    if (p && p.scene !== current) { current = p.scene; since = p.time; }
    if (p && !p.overlay && p.scene >= 2 && !shots.has(p.scene) && p.time - since >= 3) {
      shots.add(p.scene);
      const name = p.scene === SCENES.menu ? 'story-menu' : `story-scene-${String(p.scene - 1).padStart(2, '0')}`;
      await shot(page, name);
      const colours = await canvasColours(page);
      if (colours < 8) failures.push(`story: ${name} is blank (${colours} colours)`);
    }
    return false;
  }, 300000, 200);
  figures.storySeconds = Math.round((Date.now() - t0) / 1000);
  figures.storyTextures = await page.evaluate(() => window.duckyard.textures());
  figures.storyTextureMB = +((await page.evaluate(() => window.duckyard.textureBytes())) / 1048576).toFixed(1);
  if (shots.size < 11) failures.push(`story: only ${shots.size} of the 10 scenes and the menu were seen`);
  if (ended !== 'run over') failures.push(`story: the page ended with "${ended}"`);
  const lap = lines.find((l) => / lap 1 at the end buttons/.test(l));
  if (!lap) failures.push('story: the bot did not reach the end buttons');
  if (!lines.some((l) => /Interstitial ad1 full screen content closed/.test(l)))
    failures.push('story: no test ad was shown with ?ads-network=sim');
  else figures.storyLap = lap.replace(/^\S+ I /, '');
  fs.writeFileSync(path.join(out, 'story.log'), lines.join('\n') + '\n');
  await page.close();
}

// The page as published: no ad network, so nothing is asked for and nothing covers the game,
// while the story goes on as with every ad failing to load.
async function noAdsRun(browser, base) {
  const page = await freshPage(browser);
  await page.emulate(storyPhone);
  const lines = [];
  watch(page, 'no-ads', lines);
  await page.goto(base + '?autoplay&steps=8&log', { waitUntil: 'domcontentloaded' });
  let covered = 0, seenLoading = false;
  await until('Scene 1 after the loading screen without ads', async () => {
    const p = await probe(page);
    if (!p) return false;
    if (p.overlays > 0 || p.overlay) covered++;
    if (p.scene === SCENES.loading) seenLoading = true;
    return seenLoading && p.scene === SCENES.scene1;
  }, 120000, 100);
  if (covered) failures.push(`no-ads: an ad network's screen or banner was up in ${covered} looks`);
  if (!lines.some((l) => /Ads are off/.test(l))) failures.push('no-ads: the log does not say that ads are off');
  const asked = lines.filter((l) => /Google Mobile Ads|Loading the |Banner Ad|Kelvo|gathering consent/.test(l));
  if (asked.length) failures.push(`no-ads: the ad networks were asked: ${asked[0]}`);
  const menu = lines.find((l) => /load scene 12 "mainmenu"/.test(l));
  const menuAt = menu ? parseFloat(menu) : NaN;
  if (!(Math.abs(menuAt - 10) < 0.1)) failures.push(`no-ads: the menu came at ${menuAt} s, not 10 s after the start`);
  figures.noAdsMenuAt = menuAt;
  fs.writeFileSync(path.join(out, 'no-ads.log'), lines.join('\n') + '\n');
  // The menu's full privacy policy is a page of its own beside the game's.
  const policy = await page.goto(base + 'privacy.html', { waitUntil: 'domcontentloaded' });
  const heading = await page.evaluate(() => (document.querySelector('h1') || {}).textContent || '');
  if (!policy.ok() || !/privacy/i.test(heading)) failures.push(`no-ads: no privacy policy page (${policy.status()})`);
  await shot(page, 'privacy-page');
  await page.close();
}

const goalsMissed = [];

// The page as published on a phone's slow link: the boot picture and the game's code come
// first, the menu's and the scenes' data while the boot screen plays. A fresh profile each
// time, so nothing is in a cache the first time; the second visit has what the first left
// (the browser's cache, the service worker's copy).
async function slowLinkRun(browser, base, fastMenuAt) {
  const { context, page } = await freshContextPage(browser);
  await page.emulate(storyPhone);
  const lines = [];
  watch(page, 'slow-link', lines);
  const client = await page.target().createCDPSession();
  await client.send('Network.enable');
  let bytes = 0, menuBytes = null;
  client.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  await client.send('Network.emulateNetworkConditions', {
    offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
  const t0 = Date.now();
  await page.goto(base + '?log', { waitUntil: 'domcontentloaded', timeout: 60000 });
  const menuLine = await until('the main menu on a slow link', () => {
    const l = lines.find((x) => /load scene 12 "mainmenu"/.test(x));
    if (l && menuBytes === null) menuBytes = bytes;
    return l;
  }, 90000, 50);
  figures.slowLinkMenuAt = parseFloat(menuLine);
  figures.slowLinkMenuWallSeconds = +((Date.now() - t0) / 1000).toFixed(1);
  figures.slowLinkKBBeforeMenu = Math.round(menuBytes / 1024);
  await until('the menu playable on a slow link', async () => ((await probe(page)) || { targets: [] }).targets
    .some((t) => t.name === 'play' && !t.moving && t.inView), 20000);
  await shot(page, 'slow-link-menu');
  if (Math.abs(figures.slowLinkMenuAt - fastMenuAt) > 0.5)
    goalsMissed.push(`slow link: the menu came at ${figures.slowLinkMenuAt} s of game time, ${fastMenuAt} s on a fast link`);
  if (menuBytes > 2.0e6) failures.push(`slow link: ${figures.slowLinkKBBeforeMenu} KB before the menu, over 2 MB`);
  // Everything the story needs arrives in the background: the whole of it, at most 3 MB.
  await until('every data pack on a slow link', () => page.evaluate(async () => {
    const index = await (await fetch('packs.json')).json();
    return index.packs.every((p) => p.files.every((f) => window.duckyard.arrived && window.duckyard.arrived(f.path)));
  }), 90000, 500);
  figures.slowLinkKBWholeStory = Math.round(bytes / 1024);
  if (bytes > 3.0e6) failures.push(`slow link: ${figures.slowLinkKBWholeStory} KB for the whole story, over 3 MB`);

  const t1 = Date.now();
  await page.goto(base + '?log', { waitUntil: 'domcontentloaded', timeout: 60000 });
  const boot = await until('the boot picture on a second visit', () => page.evaluate(() => {
    const img = document.querySelector('#boot img');
    const fcp = performance.getEntriesByName('first-contentful-paint')[0];
    return img && img.complete && img.naturalWidth > 0 && fcp ? fcp.startTime : null;
  }), 30000);
  figures.slowLinkSecondBootPictureMs = Math.round(boot);
  figures.slowLinkSecondBootPictureWallMs = Date.now() - t1;
  if (boot > 1500) goalsMissed.push(`slow link: the second visit's boot picture came at ${Math.round(boot)} ms`);
  await page.close();
  await closeContext(context);
}

// A slow phone: the child plays from the boot screen through Scene 1 by touch and on to the
// loading screen after it, with the CPU four times slower.
async function slowPhoneRun(browser, base) {
  const page = await freshPage(browser);
  await page.emulate(phone);
  watch(page, 'slow-phone');
  const client = await page.target().createCDPSession();
  await client.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await page.goto(base, { waitUntil: 'domcontentloaded' });
  const play = childPlaying(page);
  const frameNow = () => page.evaluate(() => window.duckyard.frameCount());
  await play((p) => p.scene === SCENES.scene1, 'Scene 1 on a slow phone', 120000);
  const scene1From = await frameNow();
  const atNext = await play((p) => p.scene === SCENES.scene1 && p.targets.some((t) => t.name === 'next' && !t.moving && t.inView),
    'the next button of Scene 1 on a slow phone', 180000);
  const scene1To = await frameNow();
  const next = atNext.targets.find((t) => t.name === 'next');
  await tap(page, next.x, next.y);
  await until('the loading screen on a slow phone', async () => ((await probe(page)) || {}).scene === SCENES.loading, 15000);
  await sleep(2000);  // and the loading screen's first seconds, where the coming scene is prepared
  const { costs, all } = await page.evaluate(() => ({ costs: window.duckyard.frameCosts(), all: window.duckyard.frameCount() }));
  if (all > costs.length) failures.push('slow phone: the ring of frame costs overflowed');
  figures.slowPhoneScene1GameMs = stats(costs.slice(scene1From, scene1To));
  figures.slowPhoneWholeGameMs = stats(costs);
  const worst = costs.map((c, i) => [c, i]).sort((a, b) => b[0] - a[0]).slice(0, 5).map(([c, i]) => `${c.toFixed(1)} ms at frame ${i}`);
  figures.slowPhoneWorstFrames = worst;
  if (figures.slowPhoneScene1GameMs.p95 > 4) goalsMissed.push(`slow phone: Scene 1's 95th percentile is ${figures.slowPhoneScene1GameMs.p95} ms`);
  if (figures.slowPhoneWholeGameMs.max > 16.7) goalsMissed.push(`slow phone: the longest frame took ${figures.slowPhoneWholeGameMs.max} ms`);
  await page.close();
}

// Scene 1's pack is held at the network until the story has waited on the loading screen
// for a few seconds; then it is let through.
async function latePackRun(browser, base) {
  // A profile of its own: the service worker the earlier runs installed would hand the
  // pack over from its cache, behind the network's back.
  const { context, page } = await freshContextPage(browser);
  await page.setBypassServiceWorker(true);
  await page.emulate(storyPhone);
  const lines = [];
  watch(page, 'late-pack', lines);
  await page.setRequestInterception(true);
  const held = [];
  page.on('request', (r) => (/\/packs\/scene1\.pack$/.test(r.url()) ? held.push(r) : r.continue()));
  await page.goto(base + '?autoplay&steps=8&log', { waitUntil: 'domcontentloaded' });
  await until('the loading screen waiting for Scene 1', () => lines.some((l) => /waiting for the data of scene 2/.test(l)), 120000, 100);
  const t0 = (await probe(page)).time;
  await sleep(2000);
  const p = await probe(page);
  if (p.scene !== SCENES.loading) failures.push(`late pack: the story left the loading screen for scene ${p.scene} without its data`);
  if (!(p.time > t0)) failures.push('late pack: the loading screen stood still while it waited');
  if ((await canvasColours(page)) < 8) failures.push('late pack: the loading screen is blank while it waits');
  await shot(page, 'late-pack-waiting');
  if (!held.length) failures.push('late pack: Scene 1\'s pack was never asked for');
  for (const r of held.splice(0)) await r.continue();
  await until('Scene 1 once its pack came', async () => ((await probe(page)) || {}).scene === SCENES.scene1, 60000, 100);
  figures.latePackWaitedSeconds = +((await probe(page)).time - t0).toFixed(1);
  await page.close();
  await closeContext(context);
}

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();
try {
  await warmUp(browser);
  if (only === '' || only === 'touch') await touchRun(browser, base);
  if (only === '' || only === 'no-ads') await noAdsRun(browser, base);
  if (only === '' || only === 'slow') await slowLinkRun(browser, base, figures.noAdsMenuAt ?? 10.017);
  if (only === '' || only === 'slow') await slowPhoneRun(browser, base);
  if (only === '' || only === 'late') await latePackRun(browser, base);
  if (only === '' || only === 'story') await storyRun(browser, base);
} catch (e) {
  failures.push(e.message);
} finally {
  await browser.close();
  server.close();
}
fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 1) + '\n');
log('figures', JSON.stringify(figures));
for (const g of goalsMissed) log('goal missed:', g);
if (failures.length) {
  for (const f of failures) console.error('web-test: FAIL', f);
  process.exit(1);
}
log('passed; screenshots in', out);
