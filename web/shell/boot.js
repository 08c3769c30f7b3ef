// The page around the game: loading, saved progress (IndexedDB through IDBFS, one saving tab at a time by
// a Web Lock), touch, full screen, sound unlock, leaving the tab, the service worker and the page API
// window.fightgame (see web/README.md). Loaded before fightgame.js, which reads the Module object set here.
(function () {
  'use strict';

  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var statusLine = document.getElementById('status');
  var progress = document.getElementById('progress');

  // --- saved progress -------------------------------------------------------------------------------
  var saving = true;
  var persisted = 0;        // finished writes to IndexedDB
  var syncBusy = false;
  var syncAgain = false;

  // One tab saves: the first to take the lock. A second tab plays without saving, so that it never
  // overwrites what the first one saved. Browsers without Web Locks (or pages not served over HTTPS or
  // localhost) have no way to tell, and save.
  function takeTabLock(done) {
    if (!navigator.locks || !navigator.locks.request) {
      console.warn('fightgame: no Web Locks here; a second tab of the game would save too');
      done(true);
      return;
    }
    navigator.locks.request('fightgame-progress', { ifAvailable: true }, function (lock) {
      if (!lock) { done(false); return undefined; }
      done(true);
      return new Promise(function () {});  // held as long as the page lives
    }).catch(function (error) {
      console.warn('fightgame: the tab lock failed (' + error + '); saving anyway');
      done(true);
    });
  }

  function persist() {
    if (!saving) return;
    if (syncBusy) { syncAgain = true; return; }
    syncBusy = true;
    FS.syncfs(false, function (error) {
      syncBusy = false;
      if (error) console.error('fightgame: cannot write the saved progress to the browser storage: ' + error);
      else persisted++;
      if (syncAgain) { syncAgain = false; persist(); }
    });
  }

  function mountData() {
    Module.addRunDependency('fightgame-data');
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    takeTabLock(function (canSave) {
      saving = canSave;
      Module.fightgameSaving = canSave;
      // Start-up waits for the saved progress: the main menu reads it at once.
      FS.syncfs(true, function (error) {
        if (error) console.error('fightgame: cannot read the saved progress from the browser storage: ' + error);
        Module.removeRunDependency('fightgame-data');
      });
    });
  }

  // --- the game's code -----------------------------------------------------------------------------
  // The site keeps fightgame.js and fightgame.wasm gzip-compressed (a plain server such as python3 -m
  // http.server sends files as they are). A server that unpacks them on the way (Content-Encoding) hands
  // over plain bytes, which are used as they come.
  function fetchUnpacked(url) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      return response.arrayBuffer();
    }).then(function (bytes) {
      var head = new Uint8Array(bytes, 0, Math.min(2, bytes.byteLength));
      if (head[0] !== 0x1f || head[1] !== 0x8b) return bytes;
      if (typeof DecompressionStream === 'undefined') throw new Error('this browser is too old to unpack the game');
      return new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
    });
  }

  function failed(why) {
    statusLine.textContent = 'The game cannot start: ' + why + '.';
    progress.style.display = 'none';
    loading.style.display = 'flex';
  }

  // --- the module -----------------------------------------------------------------------------------
  var startedResolve;
  var firstFrameMs = null;
  var ended = false;
  var started = new Promise(function (resolve) { startedResolve = resolve; });

  var Module = window.Module = {
    canvas: canvas,
    // fightgame.js runs from a blob: URL; its files are beside the page.
    locateFile: function (path) { return path; },
    instantiateWasm: function (imports, receive) {
      fetchUnpacked('fightgame.wasm.gz').then(function (bytes) {
        return WebAssembly.instantiate(bytes, imports);
      }).then(function (result) {
        receive(result.instance, result.module);
      }).catch(function (error) { failed(String(error.message || error)); });
      return {};
    },
    preRun: [mountData],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      // "Downloading data... (done/total)" while the assets load.
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) { progress.value = Number(m[1]) / Number(m[2]); statusLine.textContent = 'Loading…'; }
    },
    fightgamePersist: persist,
    fightgameFirstFrame: function () { firstFrameMs = performance.now(); },
    fightgameStarted: function () {
      loading.style.display = 'none';
      canvas.focus();
      startedResolve();
    },
    fightgameFailed: failed,
    fightgameEnded: function () {
      statusLine.textContent = 'The game has ended. Tap to play again.';
      progress.style.display = 'none';
      loading.style.display = 'flex';
      loading.addEventListener('click', function () { location.reload(); });
      ended = true;
    },
    onAbort: function (what) {
      statusLine.textContent = 'The game stopped: ' + what;
      loading.style.display = 'flex';
    }
  };

  fetchUnpacked('fightgame.js.gz').then(function (bytes) {
    var script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([bytes], { type: 'text/javascript' }));
    document.body.appendChild(script);
  }).catch(function (error) { failed(String(error.message || error)); });

  // --- touch, full screen, sound ----------------------------------------------------------------------
  // No scrolling, zooming, selection or long-press menu over the game.
  ['touchmove', 'gesturestart', 'gesturechange', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });
  document.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  // Browsers start sound only from a gesture; every gesture tries until it plays.
  function unlockAudio() {
    var context = audioContext();
    if (context && context.state === 'suspended' && context.resume) context.resume();
  }

  var wentFullScreen = false;
  function fullScreenOnce() {
    if (wentFullScreen) return;
    wentFullScreen = true;
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request) return;
    try {
      var result = request.call(root, { navigationUI: 'hide' });
      if (result && result.then) {
        result.then(function () {
          if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
        }).catch(function () {});
      }
    } catch (e) { /* not allowed here */ }
  }

  window.addEventListener('touchend', function () { fullScreenOnce(); unlockAudio(); }, { capture: true });
  window.addEventListener('mousedown', unlockAudio, { capture: true });
  window.addEventListener('keydown', unlockAudio, { capture: true });

  // --- leaving the tab ----------------------------------------------------------------------------------
  document.addEventListener('visibilitychange', function () {
    if (!Module.calledRun) return;
    var hidden = document.visibilityState === 'hidden';
    Module.ccall('fightgame_visibility', null, ['number'], [hidden ? 1 : 0]);
    var context = audioContext();
    if (context) {
      if (hidden && context.suspend) context.suspend();
      else if (!hidden) unlockAudio();
    }
  });

  // --- offline ----------------------------------------------------------------------------------------
  // Needs a secure page (HTTPS, or http://localhost).
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (error) {
        console.warn('fightgame: no offline start: ' + error);
      });
    });
  }

  // --- the page API ---------------------------------------------------------------------------------------
  function call(name, type) {
    return function () { return Module.calledRun ? Module.ccall(name, type, [], []) : (type === 'string' ? '' : 0); };
  }
  window.fightgame = {
    // Resolves once the main menu runs.
    started: started,
    // Game steps run so far (frames numbered like the scenario runner's).
    frame: call('fightgame_frame', 'number'),
    // Frames drawn so far (a tick that runs several steps draws once).
    drawn: call('fightgame_drawn', 'number'),
    // The running screen ("HelloWorld", "SelectScene", "TrainingScene", ...) and the frame it was set up in.
    screen: call('fightgame_screen', 'string'),
    screenFrame: call('fightgame_screen_frame', 'number'),
    // Milliseconds from the start of the page's navigation to the first frame drawn (null before).
    firstFrameMs: function () { return firstFrameMs; },
    // Whether the player ended the game (the back key on the main menu).
    ended: function () { return ended; },
    // Whether this tab saves the progress (false: another tab of the game does).
    saving: function () { return saving; },
    // Writes of the progress to the browser's storage: finished so far, and whether one is under way.
    persisted: function () { return persisted; },
    persisting: function () { return syncBusy || syncAgain; },
    // Tests: stop stepping the game once `frames` frames of `screen` have run (the picture stays on
    // that frame), and go on again.
    hold: function (screen, frames) { Module.ccall('fightgame_hold', null, ['string', 'number'], [screen, frames]); },
    release: function () { Module.ccall('fightgame_release', null, [], []); },
    // Tests: where the node called `name` (as in the runner's "tap NAME") is on the page, in CSS pixels
    // from the page's top left, or null.
    nodeCentre: function (name) {
      if (!Module.calledRun) return null;
      var out = Module._malloc(16);
      try {
        if (!Module.ccall('fightgame_node_centre', 'number', ['string', 'number'], [name, out])) return null;
        var rect = canvas.getBoundingClientRect();
        return [rect.left + Module.HEAPF64[out >> 3] * rect.width, rect.top + Module.HEAPF64[(out >> 3) + 1] * rect.height];
      } finally {
        Module._free(out);
      }
    }
  };
})();
