// The web ad network in Debian's chromium, with stand-ins for AdSense's script
// (stand-ins/adsbygoogle.js) and for the page's consent platform (stand-ins/tcf.js). The
// page is never in touch with any network: Google's address is routed to the stand-in, the
// site's ad-settings.json to the test's own settings, and any other request that leaves
// 127.0.0.1 is refused and fails the run.
//  page     the page's ad side (ad_page.js) alone, on a page of its own: the tag and its
//           attributes, ids that are refused, a tag that fails and is tried again, every
//           callback sequence of adBreak, rewarded breaks, display units and where they
//           stand, the consent platform's events as the game gets them
//  consent  the game asks nothing of AdSense before the consent platform has answered, and
//           nothing at all where the settings require one and the page has none
//  breaks   each break status the API reports: the calls come as documented and the story
//           goes on from the loading screen into Scene 1
//  units    banners as display units: where and when they show, and none where AdSense has none
//  blocked  AdSense's script never comes: the story goes on, one tag on the page at a time
//  pause    the game's time and sound stand still while an ad is up and go on after it
//  story    the bot plays the whole story to its end buttons with breaks that fail, time
//           out or are capped
// Any console error fails a run, but those a case provokes on purpose.
//
//   node tests/web/web_ads_test.mjs [--site build/web] [--out build/web-test] [--only page|consent|breaks|units|blocked|pause|story]
import fs from 'node:fs';
import path from 'node:path';
import { launchChromium, freshContextPage, closeContext } from './chromium_launch.mjs';
import { options, serve, until, sleep, SCENES } from './engine_common.mjs';

const { site, out, opt } = options();
const only = opt('only', '');
const TAG_URL = 'https://pagead2.googlesyndication.com/pagead/js/adsbygoogle.js';
const here = path.dirname(new URL(import.meta.url).pathname);
const STAND_IN = fs.readFileSync(path.join(here, 'stand-ins/adsbygoogle.js'), 'utf8');
const TCF = fs.readFileSync(path.join(here, 'stand-ins/tcf.js'), 'utf8');
const PUBLISHER = 'ca-pub-0000000000000000';
const SETTINGS = { adNetwork: 'web', publisherId: PUBLISHER, consentPlatform: 'required', testAds: true,
  frequencyHint: '', bannerSlot: '1234567890', bigBannerSlot: '2345678901' };
const phone = { viewport: { width: 844, height: 390, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36' };

// A tablet has room for the big banner's 300 x 250 on the loading screen's board; the phone
// above has not.
const tablet = { viewport: { width: 1280, height: 800, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true },
  userAgent: phone.userAgent };

const failures = [];
const figures = {};
const log = (...a) => console.log('web-ads-test:', ...a);
const fail = (what) => failures.push(what);
function check(name, ok, detail) {
  if (!ok) fail(`${name}${detail === undefined ? '' : ': ' + (typeof detail === 'string' ? detail : JSON.stringify(detail))}`);
  return ok;
}

// A page in a profile of its own (no service worker or cache of another case hands anything
// over), with the stand-ins' settings in place before the page's scripts run.
// `tagFailures`: that many requests for Google's script fail before it is served.
// `settings`: what ad-settings.json says (null: the site has none; 'shipped': the build's own).
// `expectErrors`: console errors the case provokes on purpose (regular expressions).
// `device`: the screen it plays on (a phone in landscape unless said).
// `blockAdPage`: ad_page.js never comes, as behind an ad blocker.
async function openPage(browser, name, { adStandIn = {}, tcf = {}, settings = SETTINGS, tagFailures = 0,
  html = null, expectErrors = [], initScript = null, device = phone, blockAdPage = false } = {}) {
  const { context, page } = await freshContextPage(browser);
  await page.setBypassServiceWorker(true);
  await page.emulate(device);
  const s = { page, context, name, lines: [], tagRequests: 0 };
  page.on('console', (m) => {
    const text = m.text();
    s.lines.push(`${m.type()}: ${text}`);
    if (m.type() === 'error' && !expectErrors.some((re) => re.test(text))) fail(`${name}: console error: ${text}`);
  });
  page.on('pageerror', (e) => fail(`${name}: page error: ${e.message}`));
  await page.evaluateOnNewDocument((a, t) => { window.__adStandIn = a; window.__tcfStandIn = t; }, adStandIn, tcf);
  await page.evaluateOnNewDocument(TCF);
  if (initScript) await page.evaluateOnNewDocument(initScript);
  await page.setRequestInterception(true);
  page.on('request', (r) => {
    const u = new URL(r.url());
    if (u.protocol === 'data:' || u.protocol === 'blob:') return r.continue();
    if (u.origin + u.pathname === TAG_URL) {
      s.tagRequests++;
      if (s.tagRequests <= tagFailures) return r.abort('connectionfailed');
      // The tag is loaded with crossorigin="anonymous", as AdSense's snippet has it.
      return r.respond({ status: 200, contentType: 'text/javascript', headers: { 'Access-Control-Allow-Origin': '*' },
        body: STAND_IN });
    }
    if (u.hostname !== '127.0.0.1') {
      fail(`${name}: the page asked the network for ${r.url()}`);
      return r.abort('blockedbyclient');
    }
    if (u.pathname === '/ad-settings.json' && settings !== 'shipped') {
      if (settings === null) return r.respond({ status: 404, contentType: 'text/plain', body: 'none' });
      return r.respond({ status: 200, contentType: 'application/json', body: JSON.stringify(settings) });
    }
    if (blockAdPage && u.pathname === '/ad_page.js') return r.abort('blockedbyclient');
    if (html && u.pathname === '/ad-page-test.html') return r.respond({ status: 200, contentType: 'text/html', body: html });
    r.continue();
  });
  s.close = () => closeContext(context);
  return s;
}

const adCalls = (page) => page.evaluate(() => window.__adCalls || []);
const probe = (page) => page.evaluate(() => window.duckyard && window.duckyard.probe && window.duckyard.probe());
const tagCount = (page) => page.evaluate((src) => document.querySelectorAll(`script[src^="${src}"]`).length, TAG_URL);

// ---------------------------------------------------------------------------------------
// page: ad_page.js alone, over a canvas standing where the game's would, in a page whose
// lines are tall (a page's font must not move the units).

const TEST_PAGE = `<!doctype html><html><head><meta charset="utf-8"><link rel="icon" href="data:,"></head>
<body style="margin:0;font:16px/3 sans-serif">
<canvas id="canvas" style="position:fixed;left:100px;top:50px;width:600px;height:300px"></canvas>
<script>window.Module = { canvas: document.getElementById('canvas') };</script>
<script src="ad_page.js"></script></body></html>`;

// In the page: a recorder for one break's callbacks, and the tag loaded as asked.
const PAGE_HELPERS = `
  window.__events = [];
  window.breakCalls = function (tag, throwIn) {
    var out = {};
    ['beforeAd', 'afterAd', 'beforeReward', 'adDismissed', 'adViewed', 'adBreakDone'].forEach(function (k) {
      out[k] = function (arg) {
        __events.push(arg === undefined ? [tag, k] : [tag, k, arg]);
        if (k === throwIn) throw new Error('a fault of the game in ' + k);
      };
    });
    return out;
  };
  window.load = function (tag) {
    return new Promise(function (resolve) { Module.adPage.loadTag(tag, resolve); });
  };
  // A break's status once its adBreakDone came; "never" when none came within 5 s.
  window.doneOf = function (tag) {
    var end = performance.now() + 5000;
    return new Promise(function (resolve) {
      (function look() {
        var e = __events.find(function (x) { return x[0] === tag && x[1] === 'adBreakDone'; });
        if (e) resolve(e[2]);
        else if (performance.now() > end) resolve('never');
        else setTimeout(look, 10);
      })();
    });
  };
`;

async function staticPage(browser, base, name, opts = {}) {
  const s = await openPage(browser, `page ${name}`, { html: TEST_PAGE, ...opts });
  await s.page.goto(base + 'ad-page-test.html', { waitUntil: 'load' });
  await s.page.evaluate(() => window.Module.adPage.ready);
  await s.page.evaluate(PAGE_HELPERS);
  return s;
}

const GOOD_TAG = { publisherId: PUBLISHER, childDirected: true, underAgeOfConsent: false, nonPersonalized: true,
  test: false, frequencyHint: '' };

async function pageRun(browser, base) {
  // The settings file, as text, and none where the site has none.
  for (const [what, settings, want] of [['shipped', SETTINGS, JSON.stringify(SETTINGS)], ['missing', null, '']]) {
    const s = await staticPage(browser, base, `settings ${what}`, { settings, expectErrors: [/404/] });
    const got = await s.page.evaluate(() => Module.adPage.settingsText());
    check(`page: settingsText() with the settings ${what}`, got === want, got);
    await s.close();
  }

  // Ids that are not AdSense's go nowhere: no tag, no request, no call, and a break asked
  // for without a tag is answered at once.
  {
    const s = await staticPage(browser, base, 'bad ids');
    for (const id of ['', 'ca-pub-123', 'pub-0000000000000000', 'ca-pub-00000000000000000000000',
      'ca-pub-0000000000000000" onload="alert(1)', 'ca-pub-0000000000000000&client=ca-pub-1111111111', null]) {
      const loaded = await s.page.evaluate((t, id) => load({ ...t, publisherId: id }), GOOD_TAG, id);
      check(`page: loadTag refuses the publisher id ${JSON.stringify(id)}`, loaded === false, loaded);
    }
    check('page: a refused id warns', s.lines.filter((l) => /^warn: no ads: the publisher id/.test(l)).length === 7, s.lines);
    const status = await s.page.evaluate(() => { Module.adPage.adBreak('next', 'early', breakCalls('early')); return doneOf('early'); });
    check('page: a break without the tag is not ready', status === 'notReady', status);
    const unit = await s.page.evaluate(() => new Promise((r) => Module.adPage.addDisplayUnit('1234567890', 320, 50, 'top', {}, r)));
    check('page: a display unit without the tag is unfilled', unit === false, unit);
    check('page: nothing went to the network with refused ids', s.tagRequests === 0 && (await tagCount(s.page)) === 0,
      { requests: s.tagRequests });
    check('page: nothing was pushed with refused ids', (await s.page.evaluate(() => (window.adsbygoogle || []).length)) === 0);
    await s.close();
  }

  // The tag's attributes for each combination of the child signals and the options, each on
  // a page of its own as the tag goes in once.
  const tagCases = [
    { name: 'child-directed', tag: { ...GOOD_TAG, underAgeOfConsent: true, test: true, frequencyHint: '30s' },
      attrs: { 'data-tag-for-child-directed-treatment': '1', 'data-adbreak-test': 'on', 'data-ad-frequency-hint': '30s' },
      absent: ['data-tag-for-under-age-of-consent'], npa: 1 },
    { name: 'under age of consent', tag: { ...GOOD_TAG, childDirected: false, underAgeOfConsent: true, nonPersonalized: false },
      attrs: { 'data-tag-for-under-age-of-consent': '1' },
      absent: ['data-tag-for-child-directed-treatment', 'data-adbreak-test', 'data-ad-frequency-hint'], npa: 0 },
    { name: 'general audience', tag: { ...GOOD_TAG, childDirected: false, frequencyHint: '30s" x="1' },
      attrs: {}, absent: ['data-tag-for-child-directed-treatment', 'data-tag-for-under-age-of-consent', 'data-ad-frequency-hint'],
      npa: 1, warns: /frequency hint/ },
  ];
  for (const c of tagCases) {
    const s = await staticPage(browser, base, `tag ${c.name}`);
    const first = await s.page.evaluate((t) => load(t), c.tag);
    const again = await s.page.evaluate((t) => load(t), c.tag);
    check(`page: the ${c.name} tag loads`, first === true && again === true, { first, again });
    check(`page: the ${c.name} tag goes in once`, (await tagCount(s.page)) === 1 && s.tagRequests === 1, { requests: s.tagRequests });
    const seen = (await adCalls(s.page)).find((x) => x.call === 'tag');
    const want = { src: `${TAG_URL}?client=${PUBLISHER}`, 'data-ad-client': PUBLISHER, crossorigin: 'anonymous', ...c.attrs };
    for (const [k, v] of Object.entries(want))
      check(`page: the ${c.name} tag's ${k}`, seen && seen.tag[k] === v, seen && seen.tag[k]);
    for (const k of c.absent) check(`page: the ${c.name} tag has no ${k}`, seen && !(k in seen.tag), seen && seen.tag);
    check(`page: requestNonPersonalizedAds as the ${c.name} tag comes`, seen && seen.npa === c.npa, seen && seen.npa);
    if (c.warns) check(`page: the ${c.name} tag warns`, s.lines.some((l) => l.startsWith('warn:') && c.warns.test(l)), s.lines);
    await s.page.evaluate(() => Module.adPage.setNonPersonalized(true));
    check('page: setNonPersonalized(true)', (await s.page.evaluate(() => adsbygoogle.requestNonPersonalizedAds)) === 1);
    await s.page.evaluate(() => Module.adPage.setNonPersonalized(false));
    check('page: setNonPersonalized(false)', (await s.page.evaluate(() => adsbygoogle.requestNonPersonalizedAds)) === 0);
    await s.close();
  }

  // A tag that did not load is taken out and put in again on the next try.
  {
    const s = await staticPage(browser, base, 'tag retried', { tagFailures: 1, expectErrors: [/ERR_CONNECTION_FAILED|Failed to load resource/] });
    const first = await s.page.evaluate((t) => load(t), GOOD_TAG);
    const second = await s.page.evaluate((t) => load(t), GOOD_TAG);
    check('page: a tag that fails, then loads', first === false && second === true, { first, second });
    check('page: the failed tag is gone', (await tagCount(s.page)) === 1 && s.tagRequests === 2, { requests: s.tagRequests });
    await s.close();
  }

  // Breaks, with the stand-in answering one break after the other from its list.
  {
    const statuses = ['show', 'notReady', 'timeout', 'error', 'noAdPreloaded', 'frequencyCapped', 'other'];
    const s = await staticPage(browser, base, 'breaks', { adStandIn: { interstitial: statuses, reward: ['viewed', 'dismissed', 'viewed'],
      autoCloseMs: 50 }, expectErrors: [/a fault of the game in beforeAd/] });
    await s.page.evaluate((t) => load(t), GOOD_TAG);
    const ready = await s.page.evaluate(() => new Promise((r) => Module.adPage.adConfig(false, () => r(true))));
    const config = (await adCalls(s.page)).find((x) => x.call === 'adConfig');
    check('page: adConfig', ready && config && config.sound === 'off' && config.preloadAdBreaks === 'on', config);
    for (const st of statuses) {
      const events = await s.page.evaluate(async (st) => {
        __events = [];
        Module.adPage.adBreak('next', 'next-' + st, breakCalls(st));
        await doneOf(st);
        return __events.map((e) => e.slice(1).join(' '));
      }, st);
      const want = st === 'show' ? ['beforeAd', 'afterAd', 'adBreakDone viewed'] : [`adBreakDone ${st}`];
      check(`page: the calls of a break answered "${st}"`, JSON.stringify(events) === JSON.stringify(want), events);
    }
    const asked = (await adCalls(s.page)).filter((x) => x.call === 'adBreak');
    check('page: an interstitial break gives the API its type, name and callbacks', asked.length === statuses.length &&
      asked.every((a, i) => a.type === 'next' && a.name === 'next-' + statuses[i] &&
        JSON.stringify(a.callbacks) === JSON.stringify(['adBreakDone', 'afterAd', 'beforeAd'])), asked[0]);

    // Rewarded: watched to the end, closed early, and offered but not taken before the next break.
    const rewards = await s.page.evaluate(async () => {
      const out = [];
      for (const tag of ['watched', 'closed']) {
        __events = [];
        const id = Module.adPage.adBreak('reward', tag, Object.assign(breakCalls(tag), {
          beforeReward: () => { __events.push([tag, 'beforeReward']); Module.adPage.showReward(id); Module.adPage.showReward(id); },
        }));
        await doneOf(tag);
        out.push(__events.map((e) => e.slice(1).join(' ')));
      }
      __events = [];
      Module.adPage.adBreak('reward', 'left', breakCalls('left'));
      await new Promise((r) => setTimeout(r, 100));
      Module.adPage.adBreak('next', 'after', breakCalls('after'));
      await doneOf('after');
      out.push(__events.map((e) => e.join(' ')));
      return out;
    });
    check('page: a rewarded ad watched to its end', JSON.stringify(rewards[0]) ===
      JSON.stringify(['beforeReward', 'beforeAd', 'adViewed', 'afterAd', 'adBreakDone viewed']), rewards[0]);
    check('page: a rewarded ad closed before its end', JSON.stringify(rewards[1]) ===
      JSON.stringify(['beforeReward', 'beforeAd', 'adDismissed', 'afterAd', 'adBreakDone dismissed']), rewards[1]);
    check('page: a reward not taken before the next break is ignored',
      rewards[2][0] === 'left beforeReward' && rewards[2][1] === 'left adBreakDone ignored' &&
      rewards[2][rewards[2].length - 1] === 'after adBreakDone viewed', rewards[2]);
    const shown = (await adCalls(s.page)).filter((x) => x.call === 'showAdFn');
    check('page: showReward shows each reward once', shown.length === 2 && shown.every((x) => !x.again && !x.late), shown);
    const rewardAsk = (await adCalls(s.page)).find((x) => x.call === 'adBreak' && x.type === 'reward');
    check('page: a rewarded break gives the API its reward callbacks', rewardAsk && JSON.stringify(rewardAsk.callbacks) ===
      JSON.stringify(['adBreakDone', 'adDismissed', 'adViewed', 'afterAd', 'beforeAd', 'beforeReward']), rewardAsk);

    // A fault in the game's callback stays on the game's side: the API sees a callback that
    // returned and plays its ad to the end.
    const faulty = await s.page.evaluate(async () => {
      __events = [];
      window.__adStandIn.interstitial = 'show';
      Module.adPage.adBreak('next', 'faulty', breakCalls('faulty', 'beforeAd'));
      await doneOf('faulty');
      return __events.map((e) => e.slice(1).join(' '));
    });
    const threw = (await adCalls(s.page)).filter((x) => x.call === 'callbackThrew');
    check('page: a callback that throws does not reach the ad script', threw.length === 0 &&
      JSON.stringify(faulty) === JSON.stringify(['beforeAd', 'afterAd', 'adBreakDone viewed']), { threw, faulty });
    check('page: a callback that throws is reported', s.lines.some((l) => /^error: .*a fault of the game in beforeAd/.test(l)));
    await s.close();
  }

  // Display units: where each stands in the canvas's area, kept there when the canvas
  // moves, and what the page tells of its fill.
  for (const fill of ['filled', 'unfilled']) {
    const s = await staticPage(browser, base, `units ${fill}`, { adStandIn: { units: fill } });
    await s.page.evaluate((t) => load(t), GOOD_TAG);
    // The area: the canvas's right half, lower two thirds; units of 100 x 50.
    const area = { x: 0.5, y: 1 / 3, w: 0.5, h: 2 / 3 };
    const placed = (c) => {  // c: the canvas's rectangle
      const ax = c.x + area.x * c.w, ay = c.y + area.y * c.h, aw = area.w * c.w, ah = area.h * c.h;
      return {
        top: [ax + (aw - 100) / 2, ay], bottom: [ax + (aw - 100) / 2, ay + ah - 50], topLeft: [ax, ay],
        topRight: [ax + aw - 100, ay], bottomLeft: [ax, ay + ah - 50], bottomRight: [ax + aw - 100, ay + ah - 50],
        center: [ax + (aw - 100) / 2, ay + (ah - 50) / 2],
      };
    };
    const positions = Object.keys(placed({ x: 0, y: 0, w: 1, h: 1 }));
    const got = await s.page.evaluate(async (positions, area) => {
      const out = {};
      await Promise.all(positions.map((pos) => new Promise((resolve) => {
        const id = Module.adPage.addDisplayUnit('1234567890', 100, 50, pos, area, (filled) => {
          out[pos].filled = filled;
          resolve();
        });
        out[pos] = { id, filled: 'never' };
        setTimeout(resolve, 5000);
      })));
      return out;
    }, positions, area);
    const rects = () => s.page.evaluate(() => [...document.querySelectorAll('ins.adsbygoogle')].map((ins) => {
      const r = ins.getBoundingClientRect();
      return [r.x, r.y, r.width, r.height, getComputedStyle(ins.parentNode).position];
    }));
    for (const [canvas, when] of [[{ x: 100, y: 50, w: 600, h: 300 }, 'at first'], [{ x: 20, y: 10, w: 800, h: 360 }, 'once the canvas moved']]) {
      if (when !== 'at first') {
        await s.page.evaluate((c) => Object.assign(document.getElementById('canvas').style,
          { left: c.x + 'px', top: c.y + 'px', width: c.w + 'px', height: c.h + 'px' }), canvas);
        await s.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      }
      const r = await rects();
      const want = placed(canvas);
      positions.forEach((pos, i) => check(`page: a ${pos} unit ${when}`, r[i] && Math.abs(r[i][0] - want[pos][0]) <= 1 &&
        Math.abs(r[i][1] - want[pos][1]) <= 1 && r[i][2] === 100 && r[i][3] === 50 && r[i][4] === 'fixed',
      { got: r[i], want: want[pos] }));
    }
    check(`page: every unit told "${fill}"`, positions.every((p) => got[p] && got[p].filled === (fill === 'filled')), got);
    if (fill === 'filled') {
      const unit = (await adCalls(s.page)).find((x) => x.call === 'unit');
      check('page: a unit\'s attributes', unit && unit.client === PUBLISHER && unit.slot === '1234567890' &&
        unit.unit['data-tag-for-child-directed-treatment'] === '1' && unit.width === '100px' && unit.height === '50px', unit);
      const onTop = await s.page.evaluate(() => {
        const r = document.querySelector('ins.adsbygoogle').getBoundingClientRect();
        const el = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
        return !!(el && el.closest('ins.adsbygoogle'));
      });
      check('page: a unit stands over the canvas', onTop);
      const shown = await s.page.evaluate((id) => {
        const ins = () => document.querySelectorAll('ins.adsbygoogle')[0];
        Module.adPage.showDisplayUnit(id, false);
        const hidden = getComputedStyle(ins()).visibility;
        Module.adPage.showDisplayUnit(id, true);
        const back = getComputedStyle(ins()).visibility;
        Module.adPage.removeDisplayUnit(id);
        return [hidden, back, document.querySelectorAll('ins.adsbygoogle').length];
      }, got.top.id);
      check('page: a unit hidden, shown and removed', JSON.stringify(shown) === JSON.stringify(['hidden', 'visible', 6]), shown);
      const tooBig = await s.page.evaluate(() => new Promise((r) =>
        Module.adPage.addDisplayUnit('1234567890', 300, 250, 'bottomLeft', { x: 0, y: 0.9, w: 0.05, h: 0.05 }, r)));
      check('page: a unit too big for its place is not put up, and says so', tooBig === null, tooBig);
      const refused = await s.page.evaluate(() => Promise.all(['12345', '12345678"9', 'abcdefg'].map((slot) =>
        new Promise((r) => Module.adPage.addDisplayUnit(slot, 100, 50, 'top', {}, r)))));
      check('page: slot ids that are not AdSense\'s are refused', refused.every((f) => f === false) &&
        (await s.page.evaluate(() => document.querySelectorAll('ins.adsbygoogle').length)) === 6, refused);
    }
    await s.close();
  }

  // The consent platform's events as the game gets them.
  const consentCases = [
    { name: 'dialog answered', tcf: { answerAfterMs: null, consents: [1, 2, 3, 4, 7, 9, 10] },
      want: [{ eventStatus: 'cmpuishown', gdprApplies: true, purposeConsents: '0000000000' },
        { eventStatus: 'useractioncomplete', gdprApplies: true, purposeConsents: '1111001011' }] },
    { name: 'stored, outside the GDPR', tcf: { stored: true, gdprApplies: false, consents: [1] },
      want: [{ eventStatus: 'tcloaded', gdprApplies: false, purposeConsents: '1000000000' }] },
    { name: 'stored, the GDPR unknown', tcf: { stored: true, gdprApplies: 'unknown', consents: [] },
      want: [{ eventStatus: 'tcloaded', purposeConsents: '0000000000' }] },
  ];
  for (const c of consentCases) {
    const s = await staticPage(browser, base, `consent ${c.name}`, { tcf: c.tcf });
    const events = await s.page.evaluate(async () => {
      const got = [];
      const has = Module.adPage.hasConsentPlatform();
      Module.adPage.listenToConsent((ev) => got.push({ ...ev, known: 'gdprApplies' in ev && ev.gdprApplies !== undefined }));
      await new Promise((r) => setTimeout(r, 50));
      if (window.__tcf) window.__tcf.answer();
      await new Promise((r) => setTimeout(r, 50));
      return { has, got };
    });
    const want = c.want.map((w) => ({ ...w, known: 'gdprApplies' in w }));
    check(`page: consent events, ${c.name}`, events.has && JSON.stringify(events.got.map((e) => ({ eventStatus: e.eventStatus,
      ...(e.known ? { gdprApplies: e.gdprApplies } : {}), purposeConsents: e.purposeConsents, known: e.known }))) ===
      JSON.stringify(want.map((w) => ({ eventStatus: w.eventStatus, ...(w.known ? { gdprApplies: w.gdprApplies } : {}),
        purposeConsents: w.purposeConsents, known: w.known }))), events);
    await s.close();
  }
  {
    const s = await staticPage(browser, base, 'no consent platform', { tcf: { absent: true } });
    const r = await s.page.evaluate(() => {
      Module.adPage.listenToConsent(() => { throw new Error('called'); });
      return Module.adPage.hasConsentPlatform();
    });
    check('page: no consent platform', r === false, r);
    await s.close();
  }
}

// ---------------------------------------------------------------------------------------
// The game with the web network (the test's settings say adNetwork "web").

// Plays the page at ?query in `fn(s)`; whatever happens, its console lines are kept in the
// out folder (web-ads-<name>.log) and a screenshot of where it ended.
async function withGame(browser, base, name, query, opts, fn) {
  const s = await openPage(browser, name, opts);
  const file = `web-ads-${name.replace(/[^a-z0-9]+/gi, '-')}`;
  try {
    await s.page.goto(base + '?' + query, { waitUntil: 'domcontentloaded' });
    await fn(s);
  } catch (e) {
    fail(`${name}: ${e.message}`);
    await s.page.screenshot({ path: path.join(out, file + '-failed.png') }).catch(() => {});
  } finally {
    fs.writeFileSync(path.join(out, file + '.log'), s.lines.join('\n') + '\n');
    await s.close();
  }
}

// Plays (the bot) from the boot screen until Scene 1 has come after a loading screen; gives
// the probes seen on the way, for the scenes the story went through.
async function toScene1(s, ms = 90000) {
  let seenLoading = false;
  const scenes = [];
  await until(`${s.name}: Scene 1 after the loading screen`, async () => {
    await closeAd(s);
    const p = await probe(s.page);
    if (!p) return false;
    if (scenes[scenes.length - 1] !== p.scene) scenes.push(p.scene);
    if (p.scene === SCENES.loading) seenLoading = true;
    return seenLoading && p.scene === SCENES.scene1;
  }, ms, 100);
  return scenes;
}

// Waits until every break asked for has ended (adBreakDone), closing ads on the way.
async function breaksOver(s, ms = 20000) {
  await until(`${s.name}: every break over`, async () => {
    await closeAd(s);
    const seq = sequences(await adCalls(s.page));
    return Object.values(seq).every((q) => q.some((x) => x.startsWith('adBreakDone')));
  }, ms, 100);
}

// A parent closes the stand-in's ad once its close button is there.
function closeAd(s) {
  return s.page.evaluate(() => {
    const x = document.getElementById('stand-in-ad-close');
    if (x) x.click();
  });
}

// An interstitial break's callbacks as documented: the ad's before and after only when one
// showed, adBreakDone always, last.
const answered = (status) => (status === 'viewed' ? ['beforeAd', 'afterAd', 'adBreakDone viewed'] : [`adBreakDone ${status}`]);

// Each break's callbacks as the stand-in made them, in order, by the break's number:
// {1: ['beforeAd', 'afterAd', 'adBreakDone viewed'], ...}.
function sequences(calls) {
  const seq = {};
  for (const c of calls) {
    if (c.call === 'adBreak') seq[c.n] = [];
    if (c.call === 'callback') seq[c.n].push(c.which === 'adBreakDone' ? `adBreakDone ${c.arg.breakStatus}` : c.which);
  }
  return seq;
}

// What the page and the game are at: the probe's scene and time, whether the game is
// covered (the web network's screen is an overlay that draws nothing), the sound's state,
// and the stand-in's ad.
const stateOf = (page) => page.evaluate(() => {
  const p = window.duckyard.probe && window.duckyard.probe();
  const ac = window.Module.audioContext && window.Module.audioContext();
  return { time: p ? p.time : null, scene: p ? p.scene : null, covered: p ? p.overlays > 0 : null,
    audio: ac ? ac.state : null, ad: !!document.getElementById('stand-in-ad'),
    close: !!document.getElementById('stand-in-ad-close') };
});

async function consentRun(browser, base) {
  // The platform's form is up and unanswered while the boot screen waits: the game stands
  // still under it and asks AdSense nothing; once answered, the tag goes in, child-directed.
  await withGame(browser, base, 'consent held', 'autoplay&steps=8&log', { tcf: { answerAfterMs: null } }, async (s) => {
    await until('consent held: the game listening to the platform', () => s.page.evaluate(() =>
      (window.__tcfCalls || []).some((c) => c.call === 'addEventListener')), 30000);
    const first = await until('consent held: the game under the form', async () => {
      const st = await stateOf(s.page);
      return st.covered ? st : null;
    }, 30000, 50);
    await sleep(1500);
    const held = await stateOf(s.page);
    check('consent held: the game stands still under the form', held.covered && held.time === first.time, { first, held });
    const queued = await s.page.evaluate(() => (window.adsbygoogle ? window.adsbygoogle.length : 0));
    check('consent held: no tag before consent', s.tagRequests === 0 && (await tagCount(s.page)) === 0, { requests: s.tagRequests });
    check('consent held: nothing pushed before consent', queued === 0 && (await adCalls(s.page)).length === 0, queued);
    await s.page.evaluate(() => window.__tcf.answer());
    const answeredAt = await s.page.evaluate(() => window.__tcf.answeredAt);
    await until('consent held: the tag once consent came', async () => (await adCalls(s.page)).some((c) => c.call === 'tag'), 20000);
    const tag = (await adCalls(s.page)).find((c) => c.call === 'tag');
    check('consent held: the tag comes after the answer', tag.at > answeredAt, { tag: tag.at, answeredAt });
    check('consent held: the tag is child-directed', tag.tag['data-tag-for-child-directed-treatment'] === '1' &&
      !('data-tag-for-under-age-of-consent' in tag.tag), tag.tag);
    check('consent held: the tag is AdSense\'s for the publisher', tag.tag.src === `${TAG_URL}?client=${PUBLISHER}` &&
      tag.tag['data-ad-client'] === PUBLISHER && tag.tag['data-adbreak-test'] === 'on', tag.tag);
    check('consent held: ads are not personalised', tag.npa === 1, tag.npa);
    figures.consentHeldScenes = await toScene1(s);
    const calls = await adCalls(s.page);
    check('consent held: every request is not personalised', calls.every((c) => c.npa === 1), calls.find((c) => c.npa !== 1));
    check('consent held: the game configured the API', calls.some((c) => c.call === 'adConfig' && c.preloadAdBreaks === 'on'),
      calls.map((c) => c.call));
    check('consent held: the game asked for a break', calls.some((c) => c.call === 'adBreak'), calls.map((c) => c.call));
  });
  // The settings as shipped ask for no network: the page leaves AdSense and the consent
  // platform alone.
  await withGame(browser, base, 'shipped settings', 'autoplay&steps=8&log', { settings: 'shipped' }, async (s) => {
    await toScene1(s);
    const tcf = await s.page.evaluate(() => (window.__tcfCalls || []).map((c) => c.call));
    check('shipped settings: no tag', s.tagRequests === 0 && (await tagCount(s.page)) === 0, { requests: s.tagRequests });
    check('shipped settings: the consent platform is not asked', tcf.length === 0, tcf);
    check('shipped settings: ads are off', s.lines.some((l) => /Ads are off/.test(l)));
  });
  // The settings require a consent platform and the page has none: nothing is asked, ever,
  // and the story goes on as with no ads.
  await withGame(browser, base, 'no consent platform', 'autoplay&steps=8&log', { tcf: { absent: true } }, async (s) => {
    await toScene1(s);
    const queued = await s.page.evaluate(() => (window.adsbygoogle ? window.adsbygoogle.length : 0));
    check('no consent platform: no tag', s.tagRequests === 0 && (await tagCount(s.page)) === 0, { requests: s.tagRequests });
    check('no consent platform: nothing pushed', queued === 0, queued);
    check('no consent platform: the log says why', s.lines.some((l) => /no consent platform \(__tcfapi\)/.test(l)));
  });
}

// For each status the API may give an interstitial break, and for what a rewarded one may
// end with: the story goes on from the loading screen into Scene 1, and the breaks were
// answered as documented. A consent from an earlier visit, so the ads come at once.
const BREAK_CASES = [
  { status: 'viewed', adStandIn: { interstitial: 'show' } },
  ...['notReady', 'timeout', 'noAdPreloaded', 'frequencyCapped', 'other'].map((status) =>
    ({ status, adStandIn: { interstitial: status } })),
  // A fault of ours in a callback, or a placement the API refused: the show fails with an
  // error line.
  ...['error', 'invalid'].map((status) => ({ status, adStandIn: { interstitial: status },
    errorLine: new RegExp(`failed to open full screen content.*ended with ${status}`) })),
  // What the API gives rewarded breaks, given to these: the story goes on whatever comes.
  ...['dismissed', 'ignored'].map((status) => ({ status, adStandIn: { interstitial: status } })),
];

async function breakCase(browser, base, c) {
  const name = `break ${c.status}`;
  await withGame(browser, base, name, 'autoplay&steps=8&log', { tcf: { stored: true }, adStandIn: c.adStandIn,
    expectErrors: c.errorLine ? [c.errorLine] : [] }, async (s) => {
    figures[`break-${c.status}-scenes`] = await toScene1(s);
    await breaksOver(s);
    const calls = await adCalls(s.page);
    const asked = calls.filter((x) => x.call === 'adBreak');
    const seq = sequences(calls);
    const interstitials = asked.filter((x) => x.type !== 'reward');
    check(`${name}: the launch and the loading screen asked for breaks`, ['start launch', 'next loading screen']
      .every((w) => interstitials.some((b) => `${b.type} ${b.name}` === w)), asked.map((b) => `${b.type} ${b.name}`));
    for (const b of interstitials)
      check(`${name}: the calls of break ${b.n} "${b.name}"`, JSON.stringify(seq[b.n]) === JSON.stringify(answered(c.status)),
        seq[b.n]);
    if (c.errorLine) check(`${name}: the game says the show failed`, s.lines.some((l) => l.startsWith('error:') && c.errorLine.test(l)));
    check(`${name}: no break asked for while another was up`, !asked.some((x) => x.overlapping), asked);
    check(`${name}: no callback threw in the ad script`, !calls.some((x) => x.call === 'callbackThrew'),
      calls.filter((x) => x.call === 'callbackThrew'));
    const done = s.lines.filter((l) => /Ad break '.*' \(\w+\) done: /.test(l));
    check(`${name}: the game heard each break's end`, done.length === interstitials.length &&
      done.every((l) => l.includes(`done: ${c.status}.`)), done);
  });
}

async function breaksRun(browser, base) {
  // Three at a time: each mostly waits on the story's own pace.
  const queue = [...BREAK_CASES];
  await Promise.all([0, 1, 2].map(async () => {
    while (queue.length) await breakCase(browser, base, queue.shift());
  }));
}

// Banners as display units: banner 1 from the boot screen on, the big banner only on
// the loading screen's board, each wholly on the game's view; where AdSense has none, none
// is shown and the loading screen keeps its own panel.
const UNIT_WATCH = () => {
  window.__unitsShown = [];
  new MutationObserver((ms) => ms.forEach((m) => {
    const ins = m.target;
    if (ins.tagName !== 'INS' || ins.style.visibility !== 'visible') return;
    const r = ins.getBoundingClientRect(), p = window.duckyard.probe && window.duckyard.probe();
    window.__unitsShown.push({ slot: ins.getAttribute('data-ad-slot'), scene: p ? p.scene : null,
      rect: [r.left, r.top, r.right, r.bottom] });
  })).observe(document, { subtree: true, attributes: true, attributeFilter: ['style'] });
};

async function unitsRun(browser, base) {
  // On the phone the big banner does not fit its board and is never put up; banner 1 does.
  {
    const name = 'units on a phone';
    await withGame(browser, base, name, 'autoplay&steps=8&log', { tcf: { stored: true },
      adStandIn: { interstitial: 'frequencyCapped', units: 'filled' }, initScript: UNIT_WATCH }, async (s) => {
      await toScene1(s);
      const made = (await adCalls(s.page)).filter((c) => c.call === 'unit').map((u) => u.slot);
      check(`${name}: only banner 1 is put up`, JSON.stringify(made) === JSON.stringify(['1234567890']), made);
      check(`${name}: the game says the big banner has no room`,
        s.lines.some((l) => /The screen is too small for the big banner/.test(l)));
      const shown = await s.page.evaluate(() => window.__unitsShown);
      check(`${name}: banner 1 comes up`, shown.some((u) => u.slot === '1234567890'), shown);
    });
  }
  for (const fill of ['filled', 'unfilled']) {
    const name = `units ${fill}`;
    await withGame(browser, base, name, 'autoplay&steps=8&log', { tcf: { stored: true }, device: tablet,
      adStandIn: { interstitial: 'frequencyCapped', units: fill }, initScript: UNIT_WATCH,
      expectErrors: fill === 'unfilled' ? [/Big Banner Ad failed to load with error : No fill/] : [] }, async (s) => {
      await toScene1(s);
      const made = (await adCalls(s.page)).filter((c) => c.call === 'unit');
      const slots = made.map((u) => `${u.slot} ${u.width} x ${u.height}`).sort();
      check(`${name}: a unit for each banner of the settings`, JSON.stringify(slots) ===
        JSON.stringify(['1234567890 320px x 50px', '2345678901 300px x 250px']), slots);
      check(`${name}: the units are the publisher's, child-directed`, made.every((u) => u.client === PUBLISHER &&
        u.unit['data-tag-for-child-directed-treatment'] === '1'), made.map((u) => u.unit));
      const shown = await s.page.evaluate(() => window.__unitsShown);
      if (fill === 'unfilled') {
        check(`${name}: no unit is shown`, shown.length === 0, shown);
        check(`${name}: the game says the big banner had none`, s.lines.some((l) => /Big Banner Ad failed to load.*No fill/.test(l)));
        return;
      }
      // The game's view: the canvas letterboxed to 16:9.
      const view = await s.page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        const w = Math.min(r.width, r.height * 16 / 9), h = Math.min(r.height, r.width * 9 / 16);
        return [r.left + (r.width - w) / 2, r.top + (r.height - h) / 2, r.left + (r.width + w) / 2, r.top + (r.height + h) / 2];
      });
      for (const u of shown)
        check(`${name}: unit ${u.slot} in scene ${u.scene} is wholly on the game's view`, u.rect[0] >= view[0] - 1 &&
          u.rect[1] >= view[1] - 1 && u.rect[2] <= view[2] + 1 && u.rect[3] <= view[3] + 1, { unit: u.rect, view });
      check(`${name}: banner 1 comes up`, shown.some((u) => u.slot === '1234567890'), shown);
      const big = shown.filter((u) => u.slot === '2345678901');
      check(`${name}: the big banner on the loading screen, and only there`, big.length > 0 &&
        big.every((u) => u.scene === SCENES.loading), big);
      const now = await s.page.evaluate(() => [...document.querySelectorAll('ins.adsbygoogle')]
        .map((i) => `${i.getAttribute('data-ad-slot')} ${getComputedStyle(i).visibility}`).sort());
      check(`${name}: in Scene 1, banner 1 up and the big banner away`, now.includes('1234567890 visible') &&
        !now.includes('2345678901 visible'), now);
    });
  }
}

// AdSense's script does not come (an ad blocker, a dropped connection): the story goes on
// without ads, and each new try puts in one tag in place of the failed one.
async function blockedRun(browser, base) {
  // Behind an ad blocker that takes the page's ad side away, the game plays without ads.
  await withGame(browser, base, 'ad side blocked', 'autoplay&steps=8&log', { tcf: { stored: true }, blockAdPage: true,
    expectErrors: [/ERR_BLOCKED_BY_CLIENT|Failed to load resource/] }, async (s) => {
    const scenes = await toScene1(s);
    check('ad side blocked: the story goes on into Scene 1', scenes.includes(SCENES.loading), scenes);
    check('ad side blocked: the page says why there are no ads', s.lines.some((l) => /no ads on this page/.test(l)));
    check('ad side blocked: nothing was asked of AdSense', s.tagRequests === 0, s.tagRequests);
  });
  await withGame(browser, base, 'tag blocked', 'autoplay&steps=8&log', { tcf: { stored: true }, tagFailures: Infinity,
    expectErrors: [/ERR_CONNECTION_FAILED|Failed to load resource/, /Google Mobile Ads initialization failed/] }, async (s) => {
    let most = 0;
    await until('tag blocked: a second try', async () => {
      most = Math.max(most, await tagCount(s.page));
      return s.tagRequests >= 2;
    }, 60000, 100);
    const scenes = await toScene1(s);
    most = Math.max(most, await tagCount(s.page));
    check('tag blocked: the story goes on into Scene 1', scenes.includes(SCENES.loading), scenes);
    check('tag blocked: one tag at a time', most === 1, most);
    check('tag blocked: nothing was asked of the API', (await adCalls(s.page)).length === 0);
    check('tag blocked: the start is tried again later and later', s.lines.some((l) => /start retried in 5 s/.test(l)) &&
      s.lines.some((l) => /start retried in 10 s/.test(l)), s.lines.filter((l) => /retried/.test(l)));
  });
}

// The game's clock and its sound stand still while an ad covers it, and go on after it.
async function pauseRun(browser, base) {
  await withGame(browser, base, 'pause', 'autoplay&steps=8&log', { tcf: { stored: true },
    adStandIn: { interstitial: 'show', closeAfterMs: 2500 } }, async (s) => {
    let before = null;
    const up = await until('pause: an ad over the game', async () => {
      const st = await stateOf(s.page);
      if (!st.ad && st.time !== null) before = st;
      return st.ad ? st : null;
    }, 60000, 50);
    await sleep(300);
    await s.page.screenshot({ path: path.join(out, 'web-ads-pause-ad-up.png') });
    const during1 = await stateOf(s.page);
    await sleep(1200);
    const during2 = await stateOf(s.page);
    check('pause: the game ran before the ad', before && before.time > 0 && before.audio === 'running', before);
    check('pause: the game\'s time stands still under the ad', during1.ad && during2.ad && during2.time === during1.time,
      { up, during1, during2 });
    check('pause: the sound waits under the ad', during1.audio === 'suspended' && during2.audio === 'suspended', { during1, during2 });
    await until('pause: the close button', async () => (await stateOf(s.page)).close, 10000, 50);
    await closeAd(s);
    const after = await until('pause: the game going on after the ad', async () => {
      const st = await stateOf(s.page);
      return !st.ad && st.time > during2.time + 0.5 ? st : null;
    }, 15000, 50);
    await sleep(300);
    const afterAudio = (await stateOf(s.page)).audio;
    check('pause: the sound comes back after the ad', afterAudio === 'running', afterAudio);
    figures.pause = { before: before && before.time, during: during2.time, after: after.time };
  });
}

// The whole story by the bot, its breaks failing, timing out, capped, or shown and closing
// by themselves, in turn.
async function storyRun(browser, base) {
  await withGame(browser, base, 'story', 'autoplay&steps=8&laps=1&log', { tcf: { stored: true },
    adStandIn: { interstitial: ['timeout', 'frequencyCapped', 'notReady', 'show', 'error', 'other', 'noAdPreloaded'],
      autoCloseMs: 300 } }, async (s) => {
    const t0 = Date.now();
    const ended = await until('story: the end of the story', () => s.page.evaluate(() => window.duckyard.ended), 240000, 250);
    figures.storySeconds = Math.round((Date.now() - t0) / 1000);
    check('story: the page ends as the run is over', ended === 'run over', ended);
    check('story: the bot reached the end buttons', s.lines.some((l) => / lap 1 at the end buttons/.test(l)));
    const calls = await adCalls(s.page);
    const asked = calls.filter((x) => x.call === 'adBreak');
    const seq = sequences(calls);
    const statuses = asked.map((b) => (seq[b.n].find((x) => x.startsWith('adBreakDone')) || 'none').replace('adBreakDone ', ''));
    figures.storyBreaks = asked.map((b, i) => `${b.type} ${statuses[i]}`);
    check('story: breaks failed, timed out and were capped on the way', ['timeout', 'frequencyCapped', 'notReady']
      .every((st) => statuses.includes(st)), statuses);
    asked.forEach((b, i) => check(`story: the calls of break ${b.n} "${b.name}"`,
      (seq[b.n].length === 0 && i === asked.length - 1) || JSON.stringify(seq[b.n]) === JSON.stringify(answered(statuses[i])),
      seq[b.n]));
  });
}

const runs = { page: pageRun, consent: consentRun, breaks: breaksRun, units: unitsRun, blocked: blockedRun, pause: pauseRun,
  story: storyRun };
// The story takes longest: it plays in a browser of its own beside the others, one after
// the other in theirs.
async function timed(name, fn) {
  const t = Date.now();
  try {
    await fn();
  } catch (e) {
    fail(`${name}: ${e.message}`);
  }
  figures[name + 'Seconds'] = +((Date.now() - t) / 1000).toFixed(1);
}

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}/`;
const browsers = [];
const t0 = Date.now();
try {
  const chosen = Object.keys(runs).filter((name) => !only || only === name);
  if (!chosen.length) fail(`no run is called "${only}"`);
  const lanes = [chosen.filter((n) => n === 'story'), chosen.filter((n) => n !== 'story')].filter((l) => l.length);
  await Promise.all(lanes.map(async (lane) => {
    const browser = await launchChromium();
    browsers.push(browser);
    for (const name of lane) await timed(name, () => runs[name](browser, base));
  }));
} catch (e) {
  fail(e.stack || e.message);
} finally {
  await Promise.all(browsers.map((b) => b.close()));
  server.close();
}
figures.seconds = Math.round((Date.now() - t0) / 1000);
fs.writeFileSync(path.join(out, 'web-ads-figures.json'), JSON.stringify(figures, null, 1) + '\n');
log('figures', JSON.stringify(figures));
if (failures.length) {
  for (const f of failures) console.error('web-ads-test: FAIL', f);
  process.exit(1);
}
log('passed');
