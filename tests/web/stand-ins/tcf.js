// A stand-in consent platform for the browser test: the IAB TCF v2 API (__tcfapi) with
// 'ping', 'addEventListener' and 'removeEventListener', as a CMP's page script offers it.
// Run before the page's own scripts. window.__tcfStandIn chooses what it does:
//   absent        true: the page has no consent platform at all (no __tcfapi)
//   stored        true: an answer from an earlier visit: 'tcloaded' at once, no dialog
//   answerAfterMs the dialog ('cmpuishown') is answered ('useractioncomplete') after that
//                 long; null: only when the test calls window.__tcf.answer()
//   gdprApplies   true, false or 'unknown' (the platform does not know: undefined)
//   consents      the purposes consented to, e.g. [1, 2, 3, 4, 7, 9, 10]
// Every call is recorded in window.__tcfCalls; window.__tcf.answeredAt is when the dialog
// was answered.
(function () {
  'use strict';
  var cfg = Object.assign({ absent: false, stored: false, answerAfterMs: 1500, gdprApplies: true,
    consents: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10] }, window.__tcfStandIn || {});
  if (cfg.absent) return;
  var gdprApplies = cfg.gdprApplies === 'unknown' ? undefined : cfg.gdprApplies;
  var calls = window.__tcfCalls = [];
  var listeners = {};
  var nextListener = 1;
  var status = cfg.stored ? 'tcloaded' : 'cmpuishown';
  var answered = cfg.stored;

  function tcData(listenerId) {
    var consents = {};
    if (answered) cfg.consents.forEach(function (p) { consents[p] = true; });
    return {
      tcString: answered ? 'stand-in-tc-string' : '',
      tcfPolicyVersion: 4,
      cmpId: 1,
      cmpVersion: 1,
      gdprApplies: gdprApplies,
      eventStatus: status,
      cmpStatus: 'loaded',
      listenerId: listenerId,
      isServiceSpecific: true,
      useNonStandardTexts: false,
      publisherCC: 'DE',
      purposeOneTreatment: false,
      purpose: { consents: consents, legitimateInterests: {} },
      vendor: { consents: {}, legitimateInterests: {} },
      specialFeatureOptins: {},
      publisher: { consents: {}, legitimateInterests: {}, customPurpose: { consents: {}, legitimateInterests: {} },
        restrictions: {} },
    };
  }

  function tell(id) {
    var cb = listeners[id];
    if (cb) cb(tcData(id), true);
  }

  function answer() {
    if (answered) return;
    answered = true;
    status = 'useractioncomplete';
    window.__tcf.answeredAt = performance.now();
    Object.keys(listeners).forEach(tell);
  }

  window.__tcf = { answer: answer };
  window.__tcfapi = function (command, version, cb, param) {
    calls.push({ call: command, version: version, at: performance.now() });
    if (typeof cb !== 'function') return;
    if (version !== 2) return cb(null, false);
    if (command === 'ping') {
      return cb({ gdprApplies: gdprApplies, cmpLoaded: true, cmpStatus: 'loaded',
        displayStatus: answered ? 'hidden' : 'visible', apiVersion: '2.2', cmpVersion: 1, cmpId: 1,
        gvlVersion: 1, tcfPolicyVersion: 4 }, true);
    }
    if (command === 'addEventListener') {
      var id = nextListener++;
      listeners[id] = cb;
      setTimeout(function () { tell(id); }, 0);
      return;
    }
    if (command === 'removeEventListener') {
      var had = !!listeners[param];
      delete listeners[param];
      return cb(had, true);
    }
    cb(null, false);
  };
  if (!answered && cfg.answerAfterMs != null) setTimeout(answer, cfg.answerAfterMs);
})();
