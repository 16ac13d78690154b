// The page's side of the web platform: what C++ cannot reach by itself. The browser
// rasterises the SVG art, decodes the MP3s, plays them through Web Audio, draws text with
// the game's font and offers the services of a phone's browser. Everything here is called
// from the game's frame on the page's one thread; nothing waits.
mergeInto(LibraryManager.library, {
  $DY__deps: ['$FS'],
  $DY: {
    images: {},   // data path -> decoded HTMLImageElement
    sounds: {},   // data path -> AudioBuffer
    clips: [],    // ClipId -> AudioBuffer
    voices: {},   // VoiceId -> {src, ends, loop}
    nextVoice: 1,
    audio: null,
    ready: 0,     // 0 preparing, 1 ready, -1 failed
    scratch: null,
    fontFamily: 'DuckyardSans',
    wantLandscape: false,

    progress: function(done, total) {
      if (Module.onPrepareProgress) Module.onPrepareProgress(done, total);
    },

    canvas2d: function(w, h) {
      if (!DY.scratch) DY.scratch = document.createElement('canvas');
      var c = DY.scratch;
      if (c.width !== w) c.width = w;
      if (c.height !== h) c.height = h;
      var g = c.getContext('2d');
      g.setTransform(1, 0, 0, 1, 0, 0);
      g.clearRect(0, 0, w, h);
      return g;
    },

    upload: function(source) {
      var gl = GLctx;
      var t = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, t);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, source);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      // Picture sizes are whatever the view asks for, rarely powers of two.
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      var id = GL.getNewId(GL.textures);
      t.name = id;
      GL.textures[id] = t;
      return id;
    },

    // The voices' clock: the page's time less the spells it was hidden or under an ad, when
    // the game and its sound wait, so a voice cut off is still playing its rest afterwards.
    hiddenSince: -1,
    hiddenTotal: 0,
    now: function() {
      var t = performance.now();
      return (t - DY.hiddenTotal - (DY.hiddenSince >= 0 ? t - DY.hiddenSince : 0)) / 1000;
    },
    countHidden: function() {
      var t = performance.now();
      if (document.hidden || DY.heldByAd) {
        if (DY.hiddenSince < 0) DY.hiddenSince = t;
      } else if (DY.hiddenSince >= 0) {
        DY.hiddenTotal += t - DY.hiddenSince;
        DY.hiddenSince = -1;
      }
    },

    arrived: {},  // path -> true once its pack is in and decoded
    broken: {},   // path -> why a picture of an arrived pack cannot be drawn

    // One pack's files into the file system, then decoded; its files count as there only
    // once all of them are.
    unpack: function(pack, buffer, progress) {
      var bytes = new Uint8Array(buffer);
      var jobs = [], failures = [], done = 0;
      pack.files.forEach(function(f) {
        var dir = f.path.substring(0, f.path.lastIndexOf('/'));
        if (dir) FS.mkdirTree(dir);
        FS.writeFile(f.path, bytes.subarray(f.start, f.end));
      });
      function track(p, what) {
        jobs.push(p.then(function() {
          if (progress) DY.progress(++done, jobs.length);
        }, function(e) {
          failures.push(what + ': ' + (e && e.message ? e.message : e));
          if (progress) DY.progress(++done, jobs.length);
        }));
      }
      pack.files.forEach(function(f) {
        var path = f.path, lower = path.toLowerCase();
        var isSvg = lower.endsWith('.svg'), isPng = lower.endsWith('.png');
        if (isSvg || isPng) {
          if (lower.endsWith('.src.svg')) return;  // the title's source; the game draws its PNG
          var blob = new Blob([bytes.subarray(f.start, f.end)], {type: isSvg ? 'image/svg+xml' : 'image/png'});
          var img = new Image();
          img.src = URL.createObjectURL(blob);
          track(img.decode().then(function() { DY.images[path] = img; }, function(e) {
            DY.broken[path] = 'the browser cannot decode it';
            throw e;
          }), path);
        } else if (lower.endsWith('.mp3') && DY.audio) {
          var buf = buffer.slice(f.start, f.end);
          track(new Promise(function(resolve, reject) {
            DY.audio.decodeAudioData(buf, function(b) { DY.sounds[path] = b; resolve(); }, reject);
          }), path);
        } else if (lower.endsWith('.ttf')) {
          var face = new FontFace(DY.fontFamily, bytes.slice(f.start, f.end));
          track(face.load().then(function(ff) { document.fonts.add(ff); }), path);
        }
      });
      if (progress) DY.progress(0, jobs.length);
      return Promise.all(jobs).then(function() {
        failures.forEach(function(msg) { console.error('cannot prepare ' + msg); });
        pack.files.forEach(function(f) { DY.arrived[f.path] = true; });
      });
    },

    // The packs after the first, in the story's order. A pack that does not come (the
    // connection dropped) is asked for again, less and less often; its scene waits.
    fetchRest: function(index, i, failures) {
      if (i >= index.length) return;
      Module.dataPacks.fetch(index[i].file).then(function(buffer) {
        return DY.unpack(index[i], buffer, false);
      }).then(function() {
        DY.fetchRest(index, i + 1, 0);
      }, function(e) {
        var wait = Math.min(30, 2 << Math.min(failures, 4));
        console.warn('the data of ' + index[i].name + ' did not arrive (' + (e && e.message ? e.message : e) +
                     '); asking again in ' + wait + ' s');
        setTimeout(function() { DY.fetchRest(index, i, failures + 1); }, wait * 1000);
      });
    },

    sweepVoices: function() {
      var t = DY.now();
      for (var k in DY.voices) {
        var v = DY.voices[k];
        if (!v.loop && t >= v.ends) delete DY.voices[k];
      }
    },
  },

  // Puts the packs of data (packs.json, written by web_packs.py) into the page's file system
  // and decodes every picture, sound and the font in them, so that drawing and playing later
  // can be done at once, within a frame. The game starts once the first pack is in; the
  // others follow one after another while it plays, and a scene whose pack is not in yet
  // is waited for on the screen before it (dy_data_arrived). The page began fetching the
  // index and the first pack beside the game's code (Module.dataPacks, in index.html).
  dy_prepare__deps: ['$DY', '$GL'],
  dy_prepare: function(dirPtr) {
    try {
      var AC = window.AudioContext || window.webkitAudioContext;
      if (AC) DY.audio = new AC();
    } catch (e) {
      DY.audio = null;
    }
    // The page wakes the sound up on the first tap (browsers start it suspended).
    Module.audioContext = function() { return DY.audio; };
    Module.soundHeldByAd = function() { return !!DY.heldByAd; };
    Module.voiceClock = function() { return DY.now(); };  // for the browser test
    Module.dataArrived = function(path) { return !!DY.arrived[path]; };  // and this
    document.addEventListener('visibilitychange', DY.countHidden);
    DY.countHidden();
    var packs = Module.dataPacks;
    Promise.all([packs.index, packs.first]).then(function(got) {
      var index = got[0].packs;
      return DY.unpack(index[0], got[1], true).then(function() {
        DY.ready = 1;
        DY.fetchRest(index, 1, 0);
      });
    }).catch(function(e) {
      console.error('cannot load the game data: ' + (e && e.message ? e.message : e));
      DY.ready = -1;
    });
  },

  // Why a picture cannot be drawn, for the game's log ("" when the page knows nothing of it).
  dy_image_problem__deps: ['$DY'],
  dy_image_problem: function(pathPtr) {
    var path = UTF8ToString(pathPtr);
    var why = DY.broken[path] || (DY.arrived[path] ? '' : 'it is not in the data');
    var n = lengthBytesUTF8(why) + 1;
    var p = _malloc(n);
    stringToUTF8(why, p, n);
    return p;
  },

  dy_data_arrived__deps: ['$DY'],
  dy_data_arrived: function(pathPtr) { return DY.arrived[UTF8ToString(pathPtr)] ? 1 : 0; },

  dy_ready__deps: ['$DY'],
  dy_ready: function() { return DY.ready; },

  // Rasterises a picture at the size asked for (SVG; the browser draws it crisply at any
  // size) or at its own size (PNG) and makes a texture of it; 0 when there is no such picture.
  dy_image_texture__deps: ['$DY', '$GL'],
  dy_image_texture: function(pathPtr, w, h, sizeOut) {
    var path = UTF8ToString(pathPtr);
    var img = DY.images[path];
    if (!img) return 0;
    if (!path.toLowerCase().endsWith('.svg')) {
      w = img.naturalWidth;
      h = img.naturalHeight;
    }
    if (w <= 0 || h <= 0) return 0;
    var g = DY.canvas2d(w, h);
    g.drawImage(img, 0, 0, w, h);
    HEAP32[sizeOut >> 2] = w;
    HEAP32[(sizeOut >> 2) + 1] = h;
    return DY.upload(DY.scratch);
  },

  // One line of white text in the game's font, as tall as the font's own line.
  dy_text_texture__deps: ['$DY', '$GL'],
  dy_text_texture: function(strPtr, px, sizeOut) {
    var s = UTF8ToString(strPtr);
    var g = DY.canvas2d(1, 1);
    var font = 'bold ' + px + 'px ' + DY.fontFamily + ', sans-serif';
    g.font = font;
    var m = g.measureText(s);
    var asc = m.fontBoundingBoxAscent || px * 0.93, desc = m.fontBoundingBoxDescent || px * 0.24;
    var w = Math.max(1, Math.ceil(m.width)), h = Math.max(1, Math.ceil(asc + desc));
    g = DY.canvas2d(w, h);
    g.font = font;
    g.fillStyle = '#fff';
    g.textBaseline = 'alphabetic';
    g.fillText(s, 0, asc);
    HEAP32[sizeOut >> 2] = w;
    HEAP32[(sizeOut >> 2) + 1] = h;
    return DY.upload(DY.scratch);
  },

  dy_canvas_size: function(sizeOut) {
    var c = Module.canvas;
    HEAP32[sizeOut >> 2] = c.width;
    HEAP32[(sizeOut >> 2) + 1] = c.height;
  },

  dy_audio_load__deps: ['$DY'],
  dy_audio_load: function(pathPtr) {
    var b = DY.sounds[UTF8ToString(pathPtr)];
    if (!b) return -1;
    var i = DY.clips.indexOf(b);
    if (i >= 0) return i;
    DY.clips.push(b);
    return DY.clips.length - 1;
  },

  // A voice keeps its own end time, so "is playing" means the same before the page may make
  // a sound (no tap yet) as after. Short sounds asked for before that are not saved up to
  // burst out at the first tap; the loops (music) start with it.
  dy_audio_play__deps: ['$DY'],
  dy_audio_play: function(clip, loop, volume) {
    var b = DY.clips[clip];
    if (!b) return -1;
    DY.sweepVoices();
    var id = DY.nextVoice++;
    var v = {src: null, loop: !!loop, ends: DY.now() + b.duration};
    var ac = DY.audio;
    if (ac && (loop || ac.state === 'running')) {
      var src = ac.createBufferSource();
      src.buffer = b;
      src.loop = !!loop;
      var gain = ac.createGain();
      gain.gain.value = Math.max(0, Math.min(1, volume));
      src.connect(gain);
      gain.connect(ac.destination);
      src.onended = function() { delete DY.voices[id]; };
      src.start();
      v.src = src;
    }
    DY.voices[id] = v;
    return id;
  },

  dy_audio_stop__deps: ['$DY'],
  dy_audio_stop: function(id) {
    var v = DY.voices[id];
    if (!v) return;
    delete DY.voices[id];
    if (v.src) try { v.src.stop(); } catch (e) {}
  },

  // An ad of the page's over the game: the game's sound stops where it is and goes on after.
  dy_audio_hold__deps: ['$DY'],
  dy_audio_hold: function(held) {
    DY.heldByAd = !!held;
    DY.countHidden();
    var ac = DY.audio;
    if (!ac) return;
    if (held) {
      DY.suspendedByAd = ac.state === 'running';
      if (DY.suspendedByAd) ac.suspend().catch(function() {});
    } else {
      if (DY.suspendedByAd && !document.hidden) ac.resume().catch(function() {});
      DY.suspendedByAd = false;
    }
  },

  dy_audio_playing__deps: ['$DY'],
  dy_audio_playing: function(id) {
    var v = DY.voices[id];
    return v && (v.loop || DY.now() < v.ends) ? 1 : 0;
  },

  dy_lock_landscape__deps: ['$DY'],
  dy_lock_landscape: function() {
    // Browsers lock the orientation only in full screen; the page asks again when it gets there.
    DY.wantLandscape = true;
    if (Module.lockLandscape) Module.lockLandscape();
  },

  dy_cursor_visible: function(on) { Module.canvas.style.cursor = on ? '' : 'none'; },

  dy_open_url: function(urlPtr) {
    var url = UTF8ToString(urlPtr);
    // Only web pages: an address from the data must not run script or open other schemes.
    if (!/^https?:\/\//i.test(url)) {
      console.warn('not opening ' + url);
      return;
    }
    window.open(url, '_blank', 'noopener');
  },

  dy_online: function() { return navigator.onLine ? 1 : 0; },

  dy_now: function() { return performance.now() / 1000; },

  // The address's parameters, decoded, one "name<TAB>value" a line.
  dy_page_query: function() {
    var s = '';
    new URLSearchParams(window.location.search).forEach(function(v, k) {
      s += k.replace(/[\t\n]/g, ' ') + '\t' + v.replace(/[\t\n]/g, ' ') + '\n';
    });
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
  },

  dy_page_event: function(kindPtr, detailPtr) {
    if (Module.onGameEvent) Module.onGameEvent(UTF8ToString(kindPtr), UTF8ToString(detailPtr));
  },

  dy_page_paused: function() { return Module.gamePaused && Module.gamePaused() ? 1 : 0; },
});
