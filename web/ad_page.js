// The page's side of the web ad network: AdSense's tag with its H5 games Ad Placement API
// (adBreak, adConfig), its display units for banners, and the page's consent platform
// (IAB TCF v2, __tcfapi). The game reaches all of it through Module.adPage and decides
// everything itself: when the tag may go in, what it says, when an ad may be asked for.
// Until it asks, nothing here touches the network but the page's own ad-settings.json, so
// a page whose ads are off stays exactly as it was.
//
// Whatever comes from the settings file or the game is checked before it goes into an
// address or an attribute, and the game's callbacks are fenced off from the ad script: a
// fault of ours must not break the API's own bookkeeping (it would report the break as
// "error" and might stop serving this page).
(function () {
  'use strict';

  var TAG_SRC = 'https://pagead2.googlesyndication.com/pagead/js/adsbygoogle.js';
  var PUBLISHER_ID = /^ca-pub-\d{10,20}$/;
  var SLOT_ID = /^\d{6,20}$/;
  var FREQUENCY_HINT = /^\d{1,4}(\.\d{1,3})?s$/;
  var BREAK_TYPES = ['preroll', 'start', 'pause', 'next', 'browse', 'reward'];
  var POSITIONS = ['top', 'bottom', 'topLeft', 'topRight', 'bottomLeft', 'bottomRight', 'center'];
  var PURPOSES = 10;
  // Over the game's canvas, under the page's own covers ("turn your phone", the errors).
  var UNIT_Z = 1;

  var Module = window.Module;
  var settings = '';
  var tag = null;  // {el, state: 'loading'|'loaded'|'failed', waiting: [done...], publisherId, childAttr}
  var breaks = {};  // id -> {showAdFn, shown}
  var nextBreak = 1;
  var units = {};  // id -> {holder, ins, w, h, pos, area, observer}
  var nextUnit = 1;

  function later(fn) { setTimeout(fn, 0); }

  function messageOf(e) { return e && e.message ? e.message : String(e); }

  // A callback of the game, run so that nothing it throws reaches the caller.
  function fenced(what, fn) {
    return function () {
      if (typeof fn !== 'function') return;
      try {
        fn.apply(null, arguments);
      } catch (e) {
        console.error('the game\'s ' + what + ' callback failed: ' + messageOf(e));
      }
    };
  }

  function queue() {
    window.adsbygoogle = window.adsbygoogle || [];
    return window.adsbygoogle;
  }

  // The settings file beside the page; the game reads it (as text) once it starts, which the
  // page holds back until this has settled. No file, or none that came, is no settings.
  var ready = fetch('ad-settings.json').then(function (r) {
    return r.ok ? r.text() : '';
  }).then(function (text) { settings = text; }, function () { settings = ''; });

  function settingsText() { return settings; }

  function finishTag(loaded) {
    var waiting = tag.waiting;
    tag.waiting = [];
    tag.state = loaded ? 'loaded' : 'failed';
    waiting.forEach(function (done) { done(loaded); });
  }

  function loadTag(t, done) {
    var report = fenced('loadTag', done);
    var publisherId = t && String(t.publisherId);
    if (!t || !PUBLISHER_ID.test(publisherId)) {
      console.warn('no ads: the publisher id "' + (t && t.publisherId) + '" is not one of AdSense\'s (ca-pub- and 10 to 20 digits)');
      later(function () { report(false); });
      return;
    }
    if (tag && tag.state === 'loaded') {
      later(function () { report(true); });
      return;
    }
    if (tag && tag.state === 'loading') {
      tag.waiting.push(report);
      return;
    }
    if (tag && tag.el.parentNode) tag.el.parentNode.removeChild(tag.el);

    // The Ad Placement API's own snippet: its calls wait in the queue until the script is in.
    queue().requestNonPersonalizedAds = t.nonPersonalized ? 1 : 0;
    window.adBreak = window.adConfig = function (o) { queue().push(o); };

    var el = document.createElement('script');
    el.async = true;
    el.src = TAG_SRC + '?client=' + encodeURIComponent(publisherId);
    el.setAttribute('data-ad-client', publisherId);
    el.crossOrigin = 'anonymous';
    // Child-directed treatment covers everything the under-age tag would; the two are not
    // meant to be sent together.
    var childAttr = t.childDirected ? 'data-tag-for-child-directed-treatment'
                  : t.underAgeOfConsent ? 'data-tag-for-under-age-of-consent' : '';
    if (childAttr) el.setAttribute(childAttr, '1');
    if (t.test) el.setAttribute('data-adbreak-test', 'on');
    if (t.frequencyHint) {
      if (FREQUENCY_HINT.test(String(t.frequencyHint))) el.setAttribute('data-ad-frequency-hint', String(t.frequencyHint));
      else console.warn('the ad frequency hint "' + t.frequencyHint + '" is not a number of seconds such as "30s"; the API\'s own is used');
    }
    tag = { el: el, state: 'loading', waiting: [report], publisherId: publisherId, childAttr: childAttr };
    var mine = tag;
    el.addEventListener('load', function () { if (tag === mine) finishTag(true); });
    el.addEventListener('error', function () { if (tag === mine) finishTag(false); });
    document.head.appendChild(el);
  }

  function setNonPersonalized(on) { queue().requestNonPersonalizedAds = on ? 1 : 0; }

  function adConfig(soundOn, onReady) {
    if (typeof window.adConfig !== 'function') return;  // no tag yet: nothing to configure
    window.adConfig({ preloadAdBreaks: 'on', sound: soundOn ? 'on' : 'off', onReady: fenced('onReady', onReady) });
  }

  // A break asked for while the tag is not in would wait in the queue for ever: it is
  // answered at once as the API answers a break it is not ready for.
  function adBreak(type, name, calls) {
    var id = nextBreak++;
    calls = calls || {};
    var done = fenced('adBreakDone', calls.adBreakDone);
    if (BREAK_TYPES.indexOf(type) < 0) {
      console.warn('no ad break of type "' + type + '"');
      later(function () { done('invalid'); });
      return id;
    }
    if (!tag || tag.state !== 'loaded' || typeof window.adBreak !== 'function') {
      later(function () { done('notReady'); });
      return id;
    }
    var b = breaks[id] = { showAdFn: null, shown: false };
    var o = {
      type: type,
      name: String(name),
      beforeAd: fenced('beforeAd', calls.beforeAd),
      afterAd: fenced('afterAd', calls.afterAd),
      adBreakDone: function (info) {
        delete breaks[id];
        done(info && typeof info.breakStatus === 'string' ? info.breakStatus : 'other');
      },
    };
    if (type === 'reward') {
      var beforeReward = fenced('beforeReward', calls.beforeReward);
      o.beforeReward = function (showAdFn) {
        b.showAdFn = showAdFn;
        beforeReward();
      };
      o.adDismissed = fenced('adDismissed', calls.adDismissed);
      o.adViewed = fenced('adViewed', calls.adViewed);
    }
    window.adBreak(o);
    return id;
  }

  function showReward(id) {
    var b = breaks[id];
    if (!b || b.shown || typeof b.showAdFn !== 'function') return;
    b.shown = true;
    try {
      b.showAdFn();
    } catch (e) {
      console.warn('the rewarded ad did not show: ' + messageOf(e));
    }
  }

  // Where a unit stands: `area` is a share of the canvas's rectangle; the unit's side or
  // corner named by `pos` goes on the same side or corner of the area.
  function place(u) {
    var r = Module.canvas.getBoundingClientRect();
    var ax = r.left + u.area.x * r.width, ay = r.top + u.area.y * r.height;
    var aw = u.area.w * r.width, ah = u.area.h * r.height;
    var fx = /Left$/.test(u.pos) ? 0 : /Right$/.test(u.pos) ? 1 : 0.5;
    var fy = /^top/.test(u.pos) ? 0 : /^bottom/.test(u.pos) ? 1 : 0.5;
    u.holder.style.left = Math.round(ax + fx * (aw - u.w)) + 'px';
    u.holder.style.top = Math.round(ay + fy * (ah - u.h)) + 'px';
  }

  function placeAll() {
    for (var id in units) place(units[id]);
  }
  window.addEventListener('resize', placeAll);
  if (window.ResizeObserver && Module.canvas) new ResizeObserver(placeAll).observe(Module.canvas);

  function share(v, def) {
    v = Number(v);
    return isFinite(v) ? Math.max(0, Math.min(1, v)) : def;
  }

  function addDisplayUnit(slot, w, h, pos, area, done) {
    var id = nextUnit++;
    var report = fenced('display unit', done);
    var why = !tag || tag.state !== 'loaded' ? 'the ad tag is not in'
            : !SLOT_ID.test(String(slot)) ? 'the slot id "' + slot + '" is not one of AdSense\'s (6 to 20 digits)'
            : !(w >= 1 && w <= 2000 && h >= 1 && h <= 2000) ? 'its size ' + w + ' x ' + h + ' is not a banner\'s'
            : POSITIONS.indexOf(pos) < 0 ? 'there is no position "' + pos + '"' : '';
    if (why) {
      console.warn('no display unit: ' + why);
      later(function () { report(false); });
      return id;
    }
    w = Math.round(w);
    h = Math.round(h);
    area = area || {};
    var inArea = { x: share(area.x, 0), y: share(area.y, 0), w: share(area.w, 1), h: share(area.h, 1) };
    if (!fits(w, h, pos, inArea)) {
      later(function () { report(null); });
      return id;
    }
    var holder = document.createElement('div');
    holder.style.cssText = 'position:fixed;z-index:' + UNIT_Z + ';width:' + w + 'px;height:' + h + 'px;overflow:hidden;';
    var ins = document.createElement('ins');
    ins.className = 'adsbygoogle';
    // On top of its line, so the page's font does not push it down inside its holder.
    ins.style.cssText = 'display:inline-block;width:' + w + 'px;height:' + h + 'px;vertical-align:top';
    ins.setAttribute('data-ad-client', tag.publisherId);
    ins.setAttribute('data-ad-slot', String(slot));
    if (tag.childAttr) ins.setAttribute(tag.childAttr, '1');
    holder.appendChild(ins);
    var u = units[id] = { holder: holder, ins: ins, w: w, h: h, pos: pos, observer: null,
      area: inArea };
    place(u);
    document.body.appendChild(holder);

    var answered = false;
    function look() {
      var status = ins.getAttribute('data-ad-status');
      if (answered || (status !== 'filled' && status !== 'unfilled')) return;
      answered = true;
      u.observer.disconnect();
      report(status === 'filled');
    }
    u.observer = new MutationObserver(look);
    u.observer.observe(ins, { attributes: true, attributeFilter: ['data-ad-status'] });
    queue().push({});
    look();
    return id;
  }

  // Hidden, a unit keeps its size: AdSense leaves a unit it cannot measure unfilled.
  function showDisplayUnit(id, shown) {
    var u = units[id];
    if (u) u.ins.style.visibility = shown ? 'visible' : 'hidden';
  }

  // A unit keeps AdSense's own size (an ad may not be scaled). Where the screen is too small
  // for it, it is not put up at all: the big banner must stay on its board, a banner on the
  // game's canvas.
  function fits(w, h, pos, area) {
    var r = Module.canvas.getBoundingClientRect();
    if (pos === 'top' || pos === 'bottom') return w <= r.width + 0.5 && h <= r.height / 4;
    return w <= area.w * r.width * 1.05 + 0.5 && h <= area.h * r.height * 1.05 + 0.5;
  }

  function removeDisplayUnit(id) {
    var u = units[id];
    if (!u) return;
    delete units[id];
    u.observer.disconnect();
    if (u.holder.parentNode) u.holder.parentNode.removeChild(u.holder);
  }

  function hasConsentPlatform() { return typeof window.__tcfapi === 'function'; }

  function listenToConsent(fn) {
    if (!hasConsentPlatform()) return;
    var tell = fenced('consent', fn);
    window.__tcfapi('addEventListener', 2, function (tcData, success) {
      if (!success || !tcData) return;
      var consents = (tcData.purpose && tcData.purpose.consents) || {};
      var s = '';
      for (var i = 1; i <= PURPOSES; ++i) s += consents[i] ? '1' : '0';
      tell({
        eventStatus: String(tcData.eventStatus),
        gdprApplies: typeof tcData.gdprApplies === 'boolean' ? tcData.gdprApplies : undefined,
        purposeConsents: s,
      });
    });
  }

  Module.adPage = {
    ready: ready,
    settingsText: settingsText,
    loadTag: loadTag,
    setNonPersonalized: setNonPersonalized,
    adConfig: adConfig,
    adBreak: adBreak,
    showReward: showReward,
    addDisplayUnit: addDisplayUnit,
    showDisplayUnit: showDisplayUnit,
    removeDisplayUnit: removeDisplayUnit,
    hasConsentPlatform: hasConsentPlatform,
    listenToConsent: listenToConsent,
  };
})();
