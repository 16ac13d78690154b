// What every browser's test of the web build needs, whatever drives the browser: the site
// served on 127.0.0.1, the scene numbers, waiting with a time limit, the child's pick of what
// to tap from the page's debug probe, and the plays themselves (Scene 1 by pointer, the whole
// story by the bot) written once against a small driver:
//   driver.js(body)      runs a function body in the page and returns its JSON-able result
//                        (it may return a promise)
//   driver.tap(x, y)     a finger or the mouse down and up at CSS pixels of the viewport
//   driver.open(url)     loads a page and comes back once its scripts run
//   driver.shot(file)    a PNG of the viewport
//   driver.errors()      the page's console errors and uncaught errors since the last open
//   driver.lines()       the page's console lines since the last open
//   driver.close()       ends the browser
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

export const SCENES = { boot: 0, loading: 1, scene1: 2, menu: 12, scene9: 11 };
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The browser test's own options: --site (the built page), --out (screenshots and logs).
export function options(argv = process.argv.slice(2)) {
  const opt = (name, def) => {
    const i = argv.indexOf('--' + name);
    return i >= 0 ? argv[i + 1] : def;
  };
  const out = path.resolve(opt('out', 'build/web-test'));
  fs.mkdirSync(out, { recursive: true });
  return { site: path.resolve(opt('site', 'build/web')), out, opt };
}

const webServe = createRequire(import.meta.url)('../../tools/web-serve');

// Serves the folder on a free port of 127.0.0.1 (a secure context, as the published site is).
// `head` is put at the start of each HTML page's <head>, for a browser whose driver cannot run
// a script in the page before the page's own. Files go out as `make web-serve` sends them:
// the build's .br or .gz copy where the browser takes it, so the test measures that transfer.
export function serve(root, { head = '' } = {}) {
  const rewriteHtml = head ? (text) => text.replace(/<head>/i, (h) => h + head) : undefined;
  const server = http.createServer((req, res) => webServe.respond(root, req, res, { rewriteHtml }));
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

export async function until(what, fn, ms, every = 100) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(every);
  }
}

// A child's pick: the armed thing nearest below a shown hint arrow, else the menu's play
// button or "next" once they stand still.
export function pick(p) {
  let best = null, bestD = 1e9;
  for (const a of p.arrows)
    for (const t of p.targets) {
      if (t.moving || t.drag || !t.inView) continue;
      let d = Math.hypot(t.x - a.x, (t.y - a.y) * 0.7);
      if (t.y < a.y - 20) d += 5000;  // arrows point down at their target
      if (d < bestD) { bestD = d; best = t; }
    }
  if (best) return best;
  return p.targets.find((t) => (t.name === 'play' || t.name === 'next') && !t.moving && t.inView) || null;
}

// Distinct colours on the game's canvas, read in the animation frame right after the game
// drew, while its picture is still there (a function body for any driver's js()).
export const CANVAS_COLOURS = `return new Promise((resolve) => {
  requestAnimationFrame(() => {
    const src = document.getElementById('canvas');
    const c = document.createElement('canvas');
    c.width = 96; c.height = 54;
    const g = c.getContext('2d');
    g.drawImage(src, 0, 0, c.width, c.height);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4) seen.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4));
    resolve(seen.size);
  });
});`;

const PROBE = 'return window.duckyard && window.duckyard.probe ? window.duckyard.probe() : null;';

// For a page whose driver has no console events: keeps the console's lines and every error
// from the very start, for errors() and lines() to read.
export const CONSOLE_HOOK = `<script>(function () {
  var lines = window.__lines = [], errors = window.__errors = [];
  function text(a) { return Array.prototype.map.call(a, String).join(' '); }
  ['log', 'info', 'warn', 'error'].forEach(function (k) {
    var f = console[k].bind(console);
    console[k] = function () {
      lines.push(text(arguments));
      if (k === 'error') errors.push('console error: ' + text(arguments));
      f.apply(null, arguments);
    };
  });
  addEventListener('error', function (e) { errors.push('page error: ' + e.message); });
  addEventListener('unhandledrejection', function (e) { errors.push('page error: ' + (e.reason && e.reason.message || e.reason)); });
})();</script>`;

// Boot screen to the next button of Scene 1, tapped as a child would follow the arrows and a
// parent would close the test ads, then "next" to the loading screen.
async function scene1Run(engine, d, base, shot, fail) {
  await d.open(base + '?ads-network=sim');
  // A page that cannot run says so at once (its "cannot run" cover): no need to wait it out.
  const first = await until('the first drawn frame',
    () => d.js('return window.duckyard && (window.duckyard.firstFrameMs || window.duckyard.ended);'), 60000, 200);
  if (typeof first === 'string') throw new Error(`the page ended with "${first}" before its first frame`);
  const colours = await d.js(CANVAS_COLOURS);
  if (colours < 8) fail(`the boot screen's canvas is blank (${colours} colours)`);
  // The page's own boot picture fades out over the game's first frames.
  await until('the boot picture gone', () => d.js("return getComputedStyle(document.getElementById('boot')).display === 'none';"), 5000);
  await shot('boot');

  let lastTap = 0;
  const play = (stopWhen, what, ms) => until(what, async () => {
    const p = await d.js(PROBE);
    if (!p) return null;
    if (stopWhen(p)) return p;
    if (Date.now() - lastTap < 700) return null;  // a child looks before it taps
    const t = p.overlay ? (p.overlay.x !== undefined ? p.overlay : null) : pick(p);
    if (t) { lastTap = Date.now(); await d.tap(t.x, t.y); }
    return null;
  }, ms, 150);

  await play((p) => p.scene === SCENES.menu && p.targets.some((t) => t.name === 'play' && !t.moving && t.inView),
    'the main menu', 90000);
  await shot('menu');
  await play((p) => p.scene === SCENES.scene1 && !p.overlay, 'Scene 1', 60000);
  const atNext = await play((p) => p.scene === SCENES.scene1 && p.targets.some((t) => t.name === 'next' && !t.moving && t.inView),
    'the next button of Scene 1', 120000);
  await shot('scene1-next');
  const next = atNext.targets.find((t) => t.name === 'next');
  await d.tap(next.x, next.y);
  await until('the loading screen after Scene 1', async () => ((await d.js(PROBE)) || {}).scene === SCENES.loading, 15000, 150);
  for (const e of await d.errors()) fail(e);
}

// The story bot plays every scene to the end buttons; each scene is seen drawn once it has
// settled, the test ads are shown (?ads-network=sim) and the page ends as the run is over.
async function storyRun(engine, d, base, shot, fail, out) {
  await d.open(base + '?autoplay&steps=8&laps=1&log&ads-network=sim');
  const seen = new Set();
  let ended = null, current = -1, since = 0;
  await until('the end of the story', async () => {
    const s = await d.js('return { ended: window.duckyard && window.duckyard.ended, p: window.duckyard && window.duckyard.probe ? window.duckyard.probe() : null };');
    if (s.ended) { ended = s.ended; return true; }
    const p = s.p;
    if (p && p.scene !== current) { current = p.scene; since = p.time; }
    if (p && !p.overlay && p.scene >= 2 && !seen.has(p.scene) && p.time - since >= 3) {
      seen.add(p.scene);
      const name = p.scene === SCENES.menu ? 'story-menu' : `story-scene-${String(p.scene - 1).padStart(2, '0')}`;
      const colours = await d.js(CANVAS_COLOURS);
      if (colours < 8) fail(`${name} is blank (${colours} colours)`);
    }
    return false;
  }, 300000, 250);
  await shot('story-end');
  const lines = await d.lines();
  fs.writeFileSync(path.join(out, `${engine}-story.log`), lines.join('\n') + '\n');
  if (seen.size < 11) fail(`only ${seen.size} of the 10 scenes and the menu were seen drawn`);
  if (ended !== 'run over') fail(`the page ended with "${ended}"`);
  if (!lines.some((l) => / lap 1 at the end buttons/.test(l))) fail('the bot did not reach the end buttons');
  if (!lines.some((l) => /Interstitial ad1 full screen content closed/.test(l))) fail('no test ad was shown with ?ads-network=sim');
  for (const e of await d.errors()) fail(e);
}

// Both plays in one engine, side by side, each in a browser of its own (launch(slot) opens one
// and gives its driver, with close()); returns the failures, each named by engine and play.
// Screenshots are <engine>-<step>.png in the out folder.
export async function playEngine(engine, launch, base, out, only = '') {
  const plays = [['scene1', scene1Run], ['story', storyRun]].filter(([run]) => !only || only === run);
  if (!plays.length) return { failures: [`${engine}: no play is called "${only}"`], timings: {} };
  const results = await Promise.all(plays.map(async ([run, fn], slot) => {
    const failures = [];
    const fail = (what) => failures.push(`${engine} ${run}: ${what}`);
    const t0 = Date.now();
    let d = null;
    try {
      d = await launch(slot);
      const shot = (step) => d.shot(path.join(out, `${engine}-${step}.png`));
      try {
        await fn(engine, d, base, shot, fail, out);
      } catch (e) {
        fail(e.message);
        await shot(`${run}-failed`).catch(() => {});
        for (const err of await d.errors().catch(() => [])) fail(err);
      }
    } catch (e) {
      fail(`the browser did not start: ${e.message}`);
    } finally {
      if (d) await d.close().catch((e) => fail(`the browser did not close: ${e.message}`));
    }
    return { failures, [run + 'Seconds']: Math.round((Date.now() - t0) / 1000) };
  }));
  const timings = Object.assign({}, ...results.map(({ failures, ...t }) => t));
  return { failures: results.flatMap((r) => r.failures), timings };
}

// Prints the engine's outcome the way every browser test does and sets the exit code.
export function report(engine, { failures, timings }, out) {
  console.log(`web-test ${engine}:`, JSON.stringify(timings));
  for (const f of failures) console.error('web-test: FAIL', f);
  if (failures.length) process.exitCode = 1;
  else console.log(`web-test ${engine}: passed; screenshots in`, out);
}
