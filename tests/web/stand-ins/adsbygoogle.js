// A stand-in for AdSense's adsbygoogle.js in the browser test, which routes Google's address
// to this file: the page is never in touch with any network. It behaves as the H5 games Ad
// Placement API and AdSense display units are documented to behave, as far as the page can
// tell: it takes over window.adsbygoogle, handles what was queued before it came and every
// later push (adConfig objects, adBreak objects, {} for display units), and answers through
// the documented callbacks, always asynchronously.
//
// What it does is chosen by window.__adStandIn (set before the page's scripts run,
// and read again at every use):
//   interstitial  'show' (a fake ad over the page) or a breakStatus to answer at once with
//                 ('notReady', 'timeout', 'error', 'noAdPreloaded', 'frequencyCapped',
//                 'other'); or a list of those, taken in turn, one a break
//   reward        'viewed' or 'dismissed' (what the player does with a rewarded ad once it
//                 is shown), or a breakStatus for rewarded breaks that offer none
//   closeAfterMs  real time before the fake ad's close button comes (1000)
//   autoCloseMs   when set, the fake ad closes itself after that long instead
//   units         'filled' or 'unfilled' for display units ('filled')
//   readyMs       adConfig's onReady after that long (100)
// and it records everything in window.__adCalls: {call: 'adConfig'|'adBreak'|'push'|
// 'callback'|'tag'|..., at (performance.now()), npa (requestNonPersonalizedAds then),
// tag (the script element's attributes then), ...}.
(function () {
  'use strict';
  var DEFAULTS = { interstitial: 'show', reward: 'viewed', closeAfterMs: 1000, autoCloseMs: null, units: 'filled',
    readyMs: 100 };
  // Read at each use, so that a test may change its mind halfway.
  function setting(k) {
    var c = window.__adStandIn || {};
    return k in c ? c[k] : DEFAULTS[k];
  }
  var calls = window.__adCalls = window.__adCalls || [];
  var q = window.adsbygoogle = window.adsbygoogle || [];
  var breaks = 0;  // numbers them, for the records
  var turns = {};  // list -> how many of its choices were taken
  var showing = null;       // the break whose fake ad is up
  var offeredReward = null;  // a reward break whose showAdFn has not been called yet

  function tagElement() {
    return document.querySelector('script[src^="https://pagead2.googlesyndication.com/pagead/js/adsbygoogle.js"]');
  }
  function attributes(el) {
    var out = {};
    if (el) for (var i = 0; i < el.attributes.length; ++i) out[el.attributes[i].name] = el.attributes[i].value;
    return out;
  }
  function record(o) {
    o.at = performance.now();
    o.npa = q.requestNonPersonalizedAds;
    o.tag = attributes(tagElement());
    calls.push(o);
    return o;
  }
  // The API calls the page's callbacks in its own code: one that throws makes the break's
  // status "error", and the stand-in notes it, as a fault of the page.
  function callback(b, which, arg) {
    record({ call: 'callback', n: b.n, which: which, type: b.type, name: b.name, arg: arg });
    var fn = b.o[which];
    if (typeof fn !== 'function') return true;
    try {
      fn(arg);
      return true;
    } catch (e) {
      record({ call: 'callbackThrew', which: which, message: String(e && e.message || e) });
      return false;
    }
  }
  function done(b, status) {
    callback(b, 'adBreakDone', { breakType: b.type, breakName: b.name, breakFormat: b.format, breakStatus: status });
  }

  function nextChoice(which) {
    var v = setting(which);
    if (!Array.isArray(v)) return v;
    turns[which] = (turns[which] || 0) + 1;
    return v[(turns[which] - 1) % v.length];
  }

  // A full-screen fake ad: a grey page with a close button, as a test ad looks.
  function fakeAd(b, closed) {
    var cover = document.createElement('div');
    cover.id = 'stand-in-ad';
    cover.style.cssText = 'position:fixed;inset:0;z-index:2147483647;background:#444;color:#fff;font:24px sans-serif;' +
      'display:flex;align-items:center;justify-content:center;';
    cover.textContent = 'Test ad (' + b.type + ')';
    document.body.appendChild(cover);
    showing = b;
    var over = false;
    function close() {
      if (over) return;
      over = true;
      cover.remove();
      showing = null;
      closed();
    }
    if (setting('autoCloseMs') != null) {
      setTimeout(close, setting('autoCloseMs'));
    } else {
      setTimeout(function () {
        var x = document.createElement('button');
        x.id = 'stand-in-ad-close';
        x.textContent = 'Close';
        x.style.cssText = 'position:absolute;right:8px;top:8px;font:20px sans-serif;padding:8px 16px;';
        x.addEventListener('click', close);
        cover.appendChild(x);
      }, setting('closeAfterMs'));
    }
  }

  function interstitial(b) {
    var what = nextChoice('interstitial');
    if (what !== 'show') return done(b, what);
    if (!callback(b, 'beforeAd')) return done(b, 'error');
    fakeAd(b, function () {
      callback(b, 'afterAd');
      done(b, 'viewed');
    });
  }

  function reward(b) {
    var what = nextChoice('reward');
    if (what !== 'viewed' && what !== 'dismissed') return done(b, what);
    offeredReward = b;
    var used = false;
    callback(b, 'beforeReward', function showAdFn() {
      record({ call: 'showAdFn', name: b.name, again: used, late: offeredReward !== b });
      if (used || offeredReward !== b) return;
      used = true;
      offeredReward = null;
      callback(b, 'beforeAd');
      fakeAd(b, function () {
        callback(b, what === 'viewed' ? 'adViewed' : 'adDismissed');
        callback(b, 'afterAd');
        done(b, what);
      });
    });
  }

  function adBreak(o) {
    var b = { n: ++breaks, o: o, type: o.type, name: o.name, format: o.type === 'reward' ? 'reward' : 'interstitial' };
    record({ call: 'adBreak', n: b.n, type: o.type, name: o.name, callbacks: Object.keys(o).filter(function (k) {
      return typeof o[k] === 'function';
    }).sort(), overlapping: !!showing });
    // An offered reward not taken by the next placement is let go.
    if (offeredReward) {
      var left = offeredReward;
      offeredReward = null;
      done(left, 'ignored');
    }
    setTimeout(function () {
      if (showing) return done(b, 'other');
      if (o.type === 'reward') reward(b);
      else interstitial(b);
    }, 30);
  }

  function adConfig(o) {
    record({ call: 'adConfig', sound: o.sound, preloadAdBreaks: o.preloadAdBreaks });
    if (typeof o.onReady === 'function') setTimeout(function () {
      try { o.onReady(); } catch (e) { record({ call: 'callbackThrew', which: 'onReady', message: String(e) }); }
    }, setting('readyMs'));
  }

  // Fills every <ins class="adsbygoogle"> not yet taken, as AdSense does on push({}).
  function fillUnits() {
    var all = document.querySelectorAll('ins.adsbygoogle:not([data-adsbygoogle-status])');
    for (var i = 0; i < all.length; ++i) {
      var ins = all[i];
      ins.setAttribute('data-adsbygoogle-status', 'done');
      record({ call: 'unit', slot: ins.getAttribute('data-ad-slot'), client: ins.getAttribute('data-ad-client'),
        unit: attributes(ins), width: ins.style.width, height: ins.style.height });
      (function (ins) {
        setTimeout(function () {
          var filled = setting('units') === 'filled';
          if (filled) {
            var ad = document.createElement('div');
            ad.style.cssText = 'width:100%;height:100%;background:#2a6;color:#fff;font:14px sans-serif;';
            ad.textContent = 'Test banner';
            ins.appendChild(ad);
          }
          ins.setAttribute('data-ad-status', filled ? 'filled' : 'unfilled');
        }, 50);
      })(ins);
    }
  }

  function handle(o) {
    record({ call: 'push', keys: o && typeof o === 'object' ? Object.keys(o).sort() : [] });
    if (!o || typeof o !== 'object') return;
    if (typeof o.type === 'string') adBreak(o);
    else if ('preloadAdBreaks' in o || 'sound' in o || 'onReady' in o) adConfig(o);
    else fillUnits();
  }

  record({ call: 'tag' });
  var queued = q.splice(0, q.length);
  q.push = function () {
    for (var i = 0; i < arguments.length; ++i) handle(arguments[i]);
    return q.length;
  };
  q.loaded = true;
  queued.forEach(handle);
})();
