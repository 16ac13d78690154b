// Native and web screenshots of every scene at the same game frame, side by side. See
// tools/side-by-side for what it needs and what it writes.
//
// The page runs on a clock of ours: requestAnimationFrame only queues the game's frame, and
// we hand it frames one at a time with ?steps=1, so each is one fixed 1/60 s step, exactly
// as a headless native run steps. Frames on the way to a shot skip their WebGL draw calls
// (the game still builds every texture and batch), so fast-forwarding costs the game's
// logic alone; the shot's own frame draws in full and its canvas is read in the same task,
// before the browser lets the drawing buffer go.
//
// Which moments to shoot comes from a first run of each scene in the page, watched frame by
// frame through the game's probe: the start, the first hint arrow once it has bounced in, a
// dragged object on its way, the next button once it has landed (the play button on the
// menu, the end buttons after Scene 9); scenes with none of those get their middle and end.
import fs from 'node:fs';
import path from 'node:path';
import { spawn, execFileSync } from 'node:child_process';
import { launchChromium } from '../tests/web/chromium_launch.mjs';
import { serve } from '../tests/web/engine_common.mjs';

const FPS = 60;
const args = process.argv.slice(2);
const opt = (name, def) => {
  const i = args.indexOf('--' + name);
  return i >= 0 ? args[i + 1] : def;
};
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const out = path.resolve(opt('out', 'build/side-by-side'));
const game = path.resolve(opt('game', path.join(root, 'build/debug/duckyard')));
const site = path.resolve(opt('site', path.join(root, 'build/web')));
const sizes = opt('sizes', '1280x720,1024x768').split(',').map((s) => {
  const m = /^(\d+)x(\d+)$/.exec(s);
  if (!m) throw new Error(`--sizes wants WxH,WxH, got "${s}"`);
  return { name: s, w: +m[1], h: +m[2] };
});
// Scenes played at once, each in a tab of one browser; four at once lost the browser here.
const jobs = Math.max(1, +opt('jobs', 2));
// A pixel differs when one of its channels is more than this far apart (0-255): above the
// noise of two rasterisers smoothing the same edge, below any real change of colour.
const THRESHOLD = 40;
// The native frames around the web one each pair is also held against, to tell a drawing
// that differs from one that is merely a frame or two early or late.
const OFFSETS = [-2, -1, 0, 1, 2];

const log = (...a) => console.log('side-by-side:', ...a);

// The scene table as the game itself prints it, so a new scene is shot without an edit here.
function sceneTable() {
  const help = execFileSync(game, ['--help'], { encoding: 'utf8' });
  const block = (/^ +--scene N\|NAME[\s\S]*?^ +--seconds/m.exec(help) || [''])[0];
  const scenes = [...block.matchAll(/(\d+) ([a-z0-9]+)/gi)].map((m) => ({ n: +m[1], name: m[2] }));
  if (scenes.length < 2) throw new Error(`cannot read the scene table from ${game} --help`);
  const only = opt('scenes', '');
  if (!only) return scenes;
  const want = new Set(only.split(',').map(Number));
  return scenes.filter((s) => want.has(s.n));
}

// Put in every page before its own scripts: the frame clock and the draw switch.
function frameControl() {
  const queue = [];
  const start = performance.now();
  let frames = 0;
  let draw = true;
  window.requestAnimationFrame = (cb) => queue.push(cb);
  // Several scenes play at once, each in a tab of one browser, and only one tab is in front:
  // the game waits while its page is hidden, so every page says it is shown.
  Object.defineProperty(Document.prototype, 'hidden', { get: () => false, configurable: true });
  Object.defineProperty(Document.prototype, 'visibilityState', { get: () => 'visible', configurable: true });
  window.cancelAnimationFrame = () => {};
  // The page's voice clock (when a sound has ended) keeps to game time, as the native
  // headless run's does.
  performance.now = () => start + (frames * 1000) / 60;
  for (const proto of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype])
    for (const name of ['clear', 'drawArrays', 'drawElements']) {
      const real = proto[name];
      proto[name] = function (...a) { if (draw) return real.apply(this, a); };
    }
  window.__sbs = {
    get frames() { return frames; },
    frame(withDrawing) {
      draw = withDrawing;
      frames++;
      try {
        for (const cb of queue.splice(0)) cb(start + (frames * 1000) / 60);
      } finally {
        draw = true;
      }
    },
  };
}

async function openGame(browser, scene, size, errors) {
  const page = await browser.newPage();
  await page.setViewport({ width: size.w, height: size.h, deviceScaleFactor: 1 });
  page.on('console', (m) => { if (m.type() === 'error') errors.push(`${scene.name} ${size.name}: ${m.text()}`); });
  page.on('pageerror', (e) => errors.push(`${scene.name} ${size.name}: page error: ${e.message}`));
  await page.evaluateOnNewDocument(frameControl);
  await page.goto(`${base}?scene=${scene.n}&autoplay&steps=1&ads-network=none`, { waitUntil: 'domcontentloaded' });
  // Every pack in before the first frame, so no scene waits for its data and the page's run
  // keeps the native one's times.
  const end = Date.now() + 60000;
  for (;;) {
    const ready = await page.evaluate(async () => {
      if (!window.duckyard || !window.duckyard.running) return false;
      const index = await (await fetch('packs.json')).json();
      return index.packs.every((p) => p.files.every((f) => window.duckyard.arrived(f.path)));
    });
    if (ready) break;
    if (Date.now() > end) throw new Error(`${scene.name} ${size.name}: the page's data did not all arrive in 60 s`);
    await new Promise((r) => setTimeout(r, 200));
  }
  return page;
}

// The scene played through once without drawing; gives the frames worth a shot.
async function findMoments(browser, scene, errors) {
  const page = await openGame(browser, scene, sizes[0], errors);
  const seen = await page.evaluate((scene, maxFrames) => {
    const sbs = window.__sbs;
    const ends = new Set(['next', 'play', 'replay']);
    let hint = null, drag = null, next = null, last = null;
    const where = new Map();
    sbs.frame(false);
    for (;;) {
      const p = window.duckyard.probe();
      if (!p) throw new Error(`the game did not start (${window.duckyard.ended || 'no probe'})`);
      if (p.frame !== sbs.frames) throw new Error(`the game stepped ${p.frame} frames of the ${sbs.frames} it was given`);
      if (p.scene !== scene || sbs.frames >= maxFrames || window.duckyard.ended) break;
      last = p.frame;
      // Each spell from its first frame to its last, so a shot can fall inside it.
      if (p.arrows.length && !hint) hint = { from: p.frame, to: p.frame };
      else if (p.arrows.length && hint.to === p.frame - 1) hint.to = p.frame;
      const moved = p.targets.some((t) => {
        if (!t.drag || t.moving) return false;
        const was = where.get(t.name);
        return was && Math.hypot(t.x - was.x, t.y - was.y) > 1.5;
      });
      for (const t of p.targets) where.set(t.name, { x: t.x, y: t.y });
      if (moved && !drag) drag = { from: p.frame, to: p.frame };
      else if (moved && drag.to === p.frame - 1) drag.to = p.frame;
      if (!next && p.targets.some((t) => ends.has(t.name) && t.inView && !t.moving)) next = p.frame;
      sbs.frame(false);
    }
    return { hint, drag, next, last };
  }, scene.n, 240 * FPS);
  await page.close();
  const last = seen.last;
  const within = (spell, lead) => spell.from + Math.min(lead, Math.floor((spell.to - spell.from) / 2));
  const moments = [{ name: 'start', frame: FPS }];
  if (seen.hint) moments.push({ name: 'hint', frame: within(seen.hint, Math.round(0.4 * FPS)) });
  if (seen.drag) moments.push({ name: 'drag', frame: within(seen.drag, Math.round(0.25 * FPS)) });
  if (seen.next) moments.push({ name: 'next', frame: Math.min(seen.next + FPS / 2, last - 2) });
  if (!seen.hint && !seen.next) {
    moments.push({ name: 'middle', frame: Math.round(last / 2) });
    moments.push({ name: 'end', frame: last - FPS / 2 });
  }
  // A shot needs its neighbours on both sides within the scene, and a moment of its own.
  const kept = [];
  for (const m of moments.sort((a, b) => a.frame - b.frame)) {
    m.frame = Math.max(OFFSETS.length, Math.min(m.frame, last - OFFSETS.length));
    if (!kept.length || m.frame - kept[kept.length - 1].frame >= FPS / 4) kept.push(m);
  }
  return { moments: kept, sceneFrames: last };
}

const fileName = (scene, moment, size, suffix = '') =>
  `${String(scene.n).padStart(2, '0')}-${scene.name}-${moment.name}-${size.name}${suffix}.png`;

async function webShots(browser, scene, moments, size, errors) {
  const page = await openGame(browser, scene, size, errors);
  const shots = [];
  for (const m of moments) {
    const got = await page.evaluate((frame) => {
      const sbs = window.__sbs;
      while (sbs.frames < frame - 1) sbs.frame(false);
      sbs.frame(true);
      const c = document.getElementById('canvas');
      const p = window.duckyard.probe();
      return { frame: p.frame, time: p.time, scene: p.scene, w: c.width, h: c.height, png: c.toDataURL('image/png') };
    }, m.frame);
    if (got.frame !== m.frame || got.scene !== scene.n)
      throw new Error(`${scene.name} ${size.name}: the page is at frame ${got.frame} of scene ${got.scene}, not frame ${m.frame} of ${scene.n}`);
    if (got.w !== size.w || got.h !== size.h)
      throw new Error(`${scene.name}: the page's canvas is ${got.w}x${got.h}, not ${size.name}`);
    const file = path.join('web', fileName(scene, m, size));
    fs.writeFileSync(path.join(out, file), Buffer.from(got.png.split(',')[1], 'base64'));
    shots.push({ moment: m.name, frame: got.frame, time: got.time, file });
  }
  await page.close();
  return shots;
}

// One headless run per scene and size takes every shot: each moment and the frames beside it.
// A shot at (n - 0.5) / 60 s comes after exactly n fixed steps, whatever the rounding.
function nativeShots(scene, moments, size) {
  const files = {};
  const argv = ['--headless', '--autoplay', '--scene', String(scene.n), '--size', size.name, '--ad-network', 'none',
    '--log', path.join(out, 'native', fileName(scene, { name: 'run' }, size).replace(/\.png$/, '.log'))];
  let lastFrame = 0;
  for (const m of moments)
    for (const k of OFFSETS) {
      const frame = m.frame + k;
      const file = path.join('native', fileName(scene, m, size, k ? `${k > 0 ? '+' : ''}${k}` : ''));
      files[`${m.name}${k}`] = file;
      argv.push('--shot', `${path.join(out, file)}@${((frame - 0.5) / FPS).toFixed(6)}`);
      lastFrame = Math.max(lastFrame, frame);
    }
  argv.push('--seconds', ((lastFrame + 1) / FPS).toFixed(6));
  return new Promise((resolve, reject) => {
    const p = spawn(game, argv, { stdio: ['ignore', 'ignore', 'pipe'] });
    let err = '';
    p.stderr.on('data', (d) => { err += d; });
    p.on('exit', (code) => (code === 0 ? resolve(files) : reject(new Error(`${scene.name} ${size.name}: the native run failed (${code}): ${err.trim()}`))));
  });
}

// In a page of its own: both pictures side by side under a label bar, a map of where they
// differ, and the figures against each native frame around the web one.
function compare({ nativeUrls, webUrl, labels, threshold }) {
  const load = (url) => new Promise((resolve, reject) => {
    const img = new Image();
    img.onload = () => resolve(img);
    img.onerror = () => reject(new Error('cannot load ' + url));
    img.src = url;
  });
  const pixels = (img) => {
    const c = document.createElement('canvas');
    c.width = img.naturalWidth; c.height = img.naturalHeight;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return g.getImageData(0, 0, c.width, c.height);
  };
  // The game's 16:9 view in the middle, the letterbox bars around it: the bars are drawn
  // from a blurred copy of the backdrop, a way of drawing of their own, so each has its figure.
  const inView = (w, h) => {
    const vw = Math.min(w, Math.round((h * 16) / 9)), vh = Math.min(h, Math.round((w * 9) / 16));
    const x0 = Math.round((w - vw) / 2), y0 = Math.round((h - vh) / 2);
    return (x, y) => x >= x0 && x < x0 + vw && y >= y0 && y < y0 + vh;
  };
  const near = (a, i, b, j) => Math.abs(a.data[i] - b.data[j]) <= threshold && Math.abs(a.data[i + 1] - b.data[j + 1]) <= threshold &&
    Math.abs(a.data[i + 2] - b.data[j + 2]) <= threshold;
  // Whether pixel (x, y) of a has its like in b at most one pixel away: two rasterisers that
  // place an edge half a pixel apart do not count, a missing shape or another colour does.
  const matchedNearby = (a, b, x, y) => {
    const i = 4 * (y * a.width + x);
    for (let dy = -1; dy <= 1; ++dy)
      for (let dx = -1; dx <= 1; ++dx) {
        const xx = x + dx, yy = y + dy;
        if (xx < 0 || yy < 0 || xx >= b.width || yy >= b.height) continue;
        if (near(a, i, b, 4 * (yy * b.width + xx))) return true;
      }
    return false;
  };
  const figures = (a, b) => {
    const inside = inView(a.width, a.height);
    let sum = 0, over = 0, view = 0, viewOver = 0, viewApart = 0;
    for (let y = 0, i = 0; y < a.height; ++y)
      for (let x = 0; x < a.width; ++x, i += 4) {
        const dr = Math.abs(a.data[i] - b.data[i]), dg = Math.abs(a.data[i + 1] - b.data[i + 1]), db = Math.abs(a.data[i + 2] - b.data[i + 2]);
        sum += dr + dg + db;
        const differs = Math.max(dr, dg, db) > threshold;
        if (differs) over++;
        if (!inside(x, y)) continue;
        view++;
        if (!differs) continue;
        viewOver++;
        if (!matchedNearby(a, b, x, y) || !matchedNearby(b, a, x, y)) viewApart++;
      }
    const n = a.width * a.height, percent = (k, of) => (of ? +((100 * k) / of).toFixed(2) : null);
    return { meanAbs: +(sum / (3 * n)).toFixed(2), differPercent: percent(over, n), viewPercent: percent(viewOver, view),
      barsPercent: percent(over - viewOver, n - view), viewBeyondPixelPercent: percent(viewApart, view) };
  };
  return Promise.all([load(webUrl), ...nativeUrls.map(load)]).then(([web, ...natives]) => {
    const w = web.naturalWidth, h = web.naturalHeight;
    for (const n of natives)
      if (n.naturalWidth !== w || n.naturalHeight !== h) throw new Error(`the native shot is ${n.naturalWidth}x${n.naturalHeight}, the web one ${w}x${h}`);
    const webPx = pixels(web);
    const nativePx = natives.map(pixels);
    const byOffset = nativePx.map((n) => figures(n, webPx));
    const same = nativePx[Math.floor(natives.length / 2)];

    const bar = 34, gap = 8;
    const pair = document.createElement('canvas');
    pair.width = 2 * w + gap; pair.height = h + bar;
    const g = pair.getContext('2d');
    g.fillStyle = '#222'; g.fillRect(0, 0, pair.width, pair.height);
    g.drawImage(natives[Math.floor(natives.length / 2)], 0, bar);
    g.drawImage(web, w + gap, bar);
    g.fillStyle = '#fff'; g.font = 'bold 20px DejaVu Sans, sans-serif'; g.textBaseline = 'middle';
    g.fillText(labels.left, 10, bar / 2);
    g.fillText(labels.right, w + gap + 10, bar / 2);

    // Where they differ over a pale copy of the web picture, at half size: red where nothing
    // like it lies within a pixel in the other picture, orange where only an edge moved.
    const map = new ImageData(w, h);
    for (let y = 0, i = 0; y < h; ++y)
      for (let x = 0; x < w; ++x, i += 4) {
        const grey = 200 + (((webPx.data[i] + webPx.data[i + 1] + webPx.data[i + 2]) / 3) * 55) / 255;
        let c = [grey, grey, grey];
        if (!near(same, i, webPx, i))
          c = matchedNearby(same, webPx, x, y) && matchedNearby(webPx, same, x, y) ? [255, 170, 40] : [230, 30, 30];
        map.data.set([c[0], c[1], c[2], 255], i);
      }
    const full = document.createElement('canvas');
    full.width = w; full.height = h;
    full.getContext('2d').putImageData(map, 0, 0);
    const half = document.createElement('canvas');
    half.width = Math.round(w / 2); half.height = Math.round(h / 2);
    const hg = half.getContext('2d');
    hg.imageSmoothingEnabled = false;  // a lone differing pixel stays red, not pink
    hg.drawImage(full, 0, 0, half.width, half.height);
    return { byOffset, pair: pair.toDataURL('image/png'), diff: half.toDataURL('image/png') };
  });
}

// Runs fn over items, at most `n` at once, keeping their order.
async function pool(items, n, fn) {
  const results = new Array(items.length);
  let next = 0;
  await Promise.all(Array.from({ length: Math.min(n, items.length) }, async () => {
    while (next < items.length) {
      const i = next++;
      results[i] = await fn(items[i], i);
    }
  }));
  return results;
}

// The nearby native frame a web shot is closest to, judged inside the view beyond a pixel's
// slack. A frame or two apart only when that one matches clearly better than the same frame:
// by a third, and by a tenth of a percent of the view at least (a bouncing arrow's last
// pixels are noise).
function judge(byOffset) {
  const same = byOffset[OFFSETS.indexOf(0)];
  let best = OFFSETS.indexOf(0);
  byOffset.forEach((f, i) => { if (f.viewBeyondPixelPercent < byOffset[best].viewBeyondPixelPercent) best = i; });
  const offset = OFFSETS[best];
  return { ...same, bestOffset: offset, bestBeyondPixelPercent: byOffset[best].viewBeyondPixelPercent,
    apart: offset !== 0 && byOffset[best].viewBeyondPixelPercent < (2 / 3) * same.viewBeyondPixelPercent &&
      same.viewBeyondPixelPercent - byOffset[best].viewBeyondPixelPercent >= 0.1 };
}

const signed = (k) => (k > 0 ? `+${k}` : String(k));

function writeIndex(rows, errors, seconds) {
  const sorted = [...rows].sort((a, b) => b.differPercent - a.differPercent);
  const explain = `A pixel differs when one of its channels is more than ${THRESHOLD} apart (0-255), in the whole ` +
    'picture, inside the game\'s 16:9 view and in the letterbox bars around it; "beyond 1 px" counts only the pixels ' +
    'in view with no like within a pixel in the other picture (an edge placed a pixel apart does not count; another ' +
    `colour or a missing shape does). Best frame: the native frame within ${OFFSETS[OFFSETS.length - 1]} of the web one ` +
    `(${FPS} a second) that matches it best beyond 1 px; ` +
    '"apart" where it matches clearly better than the same frame, a timing mismatch rather than a drawing one.';
  const md = ['# Native and web side by side', '', explain, '',
    '| differ % | in view % | beyond 1 px % | bars % | mean abs | best frame (beyond 1 px %) | scene | moment | size | game time | pair | map |',
    '|---:|---:|---:|---:|---:|---|---|---|---|---:|---|---|'];
  for (const r of sorted)
    md.push(`| ${r.differPercent} | ${r.viewPercent} | ${r.viewBeyondPixelPercent} | ${r.barsPercent ?? '-'} | ${r.meanAbs} | ` +
      `${signed(r.bestOffset)} (${r.bestBeyondPixelPercent})${r.apart ? ' apart' : ''} | ${r.scene} | ${r.moment} | ${r.size} | ` +
      `${r.time.toFixed(3)} s (frame ${r.frame}) | [pair](${r.pair}) | [map](${r.diff}) |`);
  if (errors.length) md.push('', '## Errors in the page', '', ...errors.map((e) => `- ${e}`));
  md.push('', `Made in ${seconds} s.`, '');
  fs.writeFileSync(path.join(out, 'index.md'), md.join('\n'));

  const esc = (s) => String(s).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
  const html = [`<!doctype html><meta charset="utf-8"><title>Native and web side by side</title>
<style>body{font-family:sans-serif;background:#eee;margin:1em}figure{background:#fff;margin:0 0 1.5em;padding:.5em}
img{max-width:100%;display:block}figcaption{font-size:15px;margin:.3em 0}.big{color:#b00;font-weight:bold}
.map img{max-width:48%}</style>
<h1>Native and web side by side</h1><p>Native (headless) on the left, Chromium on the right, at the same game frame;
below each pair, where they differ (red; orange where only an edge sits a pixel apart). The list runs from the largest difference down. ${esc(explain)}</p>`];
  for (const r of sorted)
    html.push(`<figure><figcaption><span class="${r.differPercent >= 2 ? 'big' : ''}">${r.differPercent}% differ</span>
(in view ${r.viewPercent}%, beyond 1 px ${r.viewBeyondPixelPercent}%, bars ${r.barsPercent ?? '-'}%), mean ${r.meanAbs};
best frame ${signed(r.bestOffset)} (${r.bestBeyondPixelPercent}% beyond 1 px)${r.apart ? ', <b>frames apart</b>' : ''} —
${esc(r.scene)} · ${esc(r.moment)} · ${esc(r.size)} · ${r.time.toFixed(3)} s (frame ${r.frame})</figcaption>
<a href="${esc(r.pair)}"><img loading="lazy" src="${esc(r.pair)}"></a>
<div class="map"><a href="${esc(r.diff)}"><img loading="lazy" src="${esc(r.diff)}"></a></div></figure>`);
  if (errors.length) html.push('<h2>Errors in the page</h2><ul>' + errors.map((e) => `<li>${esc(e)}</li>`).join('') + '</ul>');
  fs.writeFileSync(path.join(out, 'index.html'), html.join('\n') + '\n');
  fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(sorted, null, 1) + '\n');
  return sorted;
}

const t0 = Date.now();
const scenes = sceneTable();
for (const d of ['native', 'web', 'pairs', 'diff']) {
  fs.rmSync(path.join(out, d), { recursive: true, force: true });
  fs.mkdirSync(path.join(out, d), { recursive: true });
}
const siteServer = await serve(site);
const outServer = await serve(out);
const base = `http://127.0.0.1:${siteServer.address().port}/`;
const outBase = `http://127.0.0.1:${outServer.address().port}/`;
const browser = await launchChromium();
const errors = [];
let rows = [];
try {
  const perScene = await pool(scenes, jobs, async (scene) => {
    const { moments, sceneFrames } = await findMoments(browser, scene, errors);
    log(`${scene.n} ${scene.name}: ${(sceneFrames / FPS).toFixed(2)} s in the scene; ` +
      moments.map((m) => `${m.name} at ${(m.frame / FPS).toFixed(2)} s`).join(', '));
    const bySize = [];
    for (const size of sizes) {
      const [web, native] = await Promise.all([webShots(browser, scene, moments, size, errors), nativeShots(scene, moments, size)]);
      bySize.push({ size, web, native });
    }
    return { scene, bySize };
  });

  const pairs = perScene.flatMap(({ scene, bySize }) => bySize.flatMap(({ size, web, native }) =>
    web.map((w) => ({ scene, size, web: w, native: OFFSETS.map((k) => native[`${w.moment}${k}`]) }))));
  const page = await browser.newPage();
  // A page of the pictures' own origin, so that their pixels can be read.
  if (pairs.length) await page.goto(outBase + pairs[0].web.file, { waitUntil: 'domcontentloaded' });
  for (const { scene, size, web, native } of pairs) {
    const moment = { name: web.moment };
    const got = await page.evaluate(compare, {
      nativeUrls: native.map((f) => outBase + f), webUrl: outBase + web.file, threshold: THRESHOLD,
      labels: { left: `native · ${scene.name} · ${web.moment} · ${size.name} · ${web.time.toFixed(3)} s`, right: `web (Chromium) · frame ${web.frame}` },
    });
    const pair = path.join('pairs', fileName(scene, moment, size));
    const diff = path.join('diff', fileName(scene, moment, size));
    fs.writeFileSync(path.join(out, pair), Buffer.from(got.pair.split(',')[1], 'base64'));
    fs.writeFileSync(path.join(out, diff), Buffer.from(got.diff.split(',')[1], 'base64'));
    rows.push({ scene: `${scene.n} ${scene.name}`, moment: web.moment, size: size.name, frame: web.frame, time: web.time,
      ...judge(got.byOffset), byOffset: Object.fromEntries(OFFSETS.map((k, i) => [signed(k), got.byOffset[i]])), pair, diff });
  }
  await page.close();
} finally {
  await browser.close();
  siteServer.close();
  outServer.close();
}
const sorted = writeIndex(rows, errors, Math.round((Date.now() - t0) / 1000));
for (const r of sorted)
  log(`${String(r.differPercent).padStart(6)} % differ (in view ${String(r.viewPercent).padStart(5)}, beyond 1 px ` +
    `${String(r.viewBeyondPixelPercent).padStart(5)}, bars ${String(r.barsPercent ?? '-').padStart(5)})` +
    `  best frame ${signed(r.bestOffset)}${r.apart ? ' apart' : ''}  ${r.pair}`);
for (const e of errors) console.error('side-by-side: page error:', e);
log(`${rows.length} pairs in ${Math.round((Date.now() - t0) / 1000)} s: ${path.join(out, 'index.html')}, index.md`);
if (errors.length) process.exitCode = 1;
