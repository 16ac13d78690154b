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
//  pause    the game's time and sound stand still while an ad is up and go on after it
//  story    the bot plays the whole story to its end buttons with breaks that fail, time
//           out or are capped
// Any console error fails a run, but those a case provokes on purpose.
//
//   node tests/web/web_ads_test.mjs [--site build/web] [--out build/web-test] [--only page|consent|breaks|pause|story]
import fs from 'node:fs';
import path from 'node:path';
import { launchChromium } from './chromium_launch.mjs';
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
// `settings`: what ad-settings.json says (null: the site has none).
// `expectErrors`: console errors the case provokes on purpose (regular expressions).
async function openPage(browser, name, { adStandIn = {}, tcf = {}, settings = SETTINGS, tagFailures = 0,
  html = null, expectErrors = [] } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setBypassServiceWorker(true);
  await page.emulate(phone);
  const s = { page, context, name, lines: [], tagRequests: 0 };
  page.on('console', (m) => {
    const text = m.text();
    s.lines.push(`${m.type()}: ${text}`);
    if (m.type() === 'error' && !expectErrors.some((re) => re.test(text))) fail(`${name}: console error: ${text}`);
  });
  page.on('pageerror', (e) => fail(`${name}: page error: ${e.message}`));
  await page.evaluateOnNewDocument((a, t) => { window.__adStandIn = a; window.__tcfStandIn = t; }, adStandIn, tcf);
  await page.evaluateOnNewDocument(TCF);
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
    if (u.pathname === '/ad-settings.json') {
      if (settings === null) return r.respond({ status: 404, contentType: 'text/plain', body: 'none' });
      return r.respond({ status: 200, contentType: 'application/json', body: JSON.stringify(settings) });
    }
    if (html && u.pathname === '/ad-page-test.html') return r.respond({ status: 200, contentType: 'text/html', body: html });
    r.continue();
  });
  s.close = () => context.close();
  return s;
}

const adCalls = (page) => page.evaluate(() => window.__adCalls || []);
const probe = (page) => page.evaluate(() => window.duckyard && window.duckyard.probe && window.duckyard.probe());
const tagCount = (page) => page.evaluate((src) => document.querySelectorAll(`script[src^="${src}"]`).length, TAG_URL);

// ---------------------------------------------------------------------------------------
// page: ad_page.js alone, over a canvas standing where the game's would.

const TEST_PAGE = `<!doctype html><html><head><meta charset="utf-8"><link rel="icon" href="data:,"></head><body style="margin:0">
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
        const hidden = getComputedStyle(ins()).display;
        Module.adPage.showDisplayUnit(id, true);
        const back = getComputedStyle(ins()).display;
        Module.adPage.removeDisplayUnit(id);
        return [hidden, back, document.querySelectorAll('ins.adsbygoogle').length];
      }, got.top.id);
      check('page: a unit hidden, shown and removed', JSON.stringify(shown) === JSON.stringify(['none', 'inline-block', 6]), shown);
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

const runs = { page: pageRun };
const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();
const t0 = Date.now();
try {
  for (const [name, run] of Object.entries(runs)) {
    if (only && only !== name) continue;
    const t = Date.now();
    await run(browser, base);
    figures[name + 'Seconds'] = +((Date.now() - t) / 1000).toFixed(1);
  }
} catch (e) {
  fail(e.stack || e.message);
} finally {
  await browser.close();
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
