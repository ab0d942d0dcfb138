// The page's side of the web build, run before the game's own code: the
// progress's storage (web_storage.h) and the sound (web_audio.h).

// --- progress: /data on IndexedDB, one tab at a time ---------------------------------------------
Module.wobbetStorage = {
  owner: true,      // false: another tab holds the progress; this one does not store
  busy: false,      // a copy to IndexedDB is under way
  again: false,     // something changed while it ran
  signature: "",    // the files under /data as last copied
  stored: 0,        // copies finished (the page's tests wait on it)

  // The names and times of the files under /data: a change in any is a save to copy.
  current: function () {
    var parts = [];
    try {
      FS.readdir("/data").forEach(function (name) {
        if (name === "." || name === "..") return;
        var st = FS.stat("/data/" + name);
        parts.push(name + ":" + st.size + ":" + st.mtime.getTime());
      });
    } catch (e) {}
    return parts.sort().join("|");
  },
  afterFrame: function () {
    if (!this.owner) return;
    var now = this.current();
    if (now === this.signature) return;
    if (this.busy) { this.again = true; return; }
    this.signature = now;
    this.copy();
  },
  copy: function () {
    var self = this;
    self.busy = true;
    var began = performance.now();
    FS.syncfs(false, function (error) {
      self.busy = false;
      if (error) {
        self.signature = "";  // tried again after the next frame
        console.log("wobbet: progress not stored in the browser (" + error + "); will retry");
      } else {
        self.stored++;
        console.log("wobbet: progress stored in the browser (" + Math.round(performance.now() - began) + " ms)");
      }
      if (self.again) { self.again = false; self.afterFrame(); }
    });
  },
  // Before the game starts: the lock, then the stored files.
  open: function (done) {
    var self = this;
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    var read = function () {
      FS.syncfs(true, function (error) {
        if (error) console.log("wobbet: stored progress unreadable (" + error + "); starting afresh");
        self.signature = self.current();
        done();
      });
    };
    if (!navigator.locks) { read(); return; }
    navigator.locks.request("wobbet-progress", { ifAvailable: true }, function (lock) {
      if (!lock) {
        self.owner = false;
        var line = "This game is open in another tab: progress made here is not kept. " +
                   "Close the other tab and reload this one to keep it.";
        console.log("wobbet: " + line);
        if (Module.wobbetNotice) Module.wobbetNotice(line);
        read();
        return undefined;
      }
      read();
      return new Promise(function () {});  // held while the page lives
    });
  }
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  addRunDependency("wobbet-progress");
  Module.wobbetStorage.open(function () { removeRunDependency("wobbet-progress"); });
});

// --- sound: Web Audio, started on the first gesture ------------------------------------------------
Module.wobbetSound = (function () {
  var context = null, effectsGain = null, musicGain = null;
  var buffers = {};    // path -> AudioBuffer, or a promise of one
  var effects = {};    // id -> { source, paused }
  var music = null;    // { path, loop, source, paused, wanted }
  var effectsVolume = 1, musicVolume = 1, effectsPaused = false;

  function ensureContext() {
    if (context) return context;
    var Ctor = window.AudioContext || window.webkitAudioContext;
    if (!Ctor) return null;
    context = new Ctor();
    effectsGain = context.createGain();
    effectsGain.gain.value = effectsVolume;
    effectsGain.connect(context.destination);
    musicGain = context.createGain();
    musicGain.gain.value = musicVolume;
    musicGain.connect(context.destination);
    return context;
  }
  function running() { return context && context.state === "running"; }

  function load(path) {
    if (buffers[path]) return Promise.resolve(buffers[path]);
    if (!ensureContext()) return Promise.reject("no Web Audio");
    var bytes;
    try { bytes = FS.readFile(path); } catch (e) { return Promise.reject("cannot read " + path); }
    var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    var promise = new Promise(function (resolve, reject) {
      context.decodeAudioData(copy, resolve, reject);
    }).then(function (buffer) { buffers[path] = buffer; return buffer; });
    buffers[path] = promise;
    promise.catch(function () { delete buffers[path]; console.log("wobbet: cannot decode sound " + path); });
    return promise;
  }

  function startMusic() {
    if (!music || !running() || music.source || music.paused) return;
    var wanted = music;
    load(wanted.path).then(function (buffer) {
      if (music !== wanted || wanted.source || wanted.paused) return;
      var source = context.createBufferSource();
      source.buffer = buffer;
      source.loop = wanted.loop;
      source.connect(musicGain);
      source.onended = function () { if (music === wanted && !wanted.loop) music = null; };
      source.start();
      wanted.source = source;
    }, function () {});
  }

  // The first tap or key starts the sound (browsers allow it only from a gesture).
  function unlock() {
    if (!ensureContext()) return;
    if (context.state !== "running") context.resume().then(startMusic);
    else startMusic();
  }
  ["pointerdown", "touchend", "keydown", "mousedown"].forEach(function (type) {
    window.addEventListener(type, unlock, true);
  });

  return {
    // What plays now, for the page's tests.
    state: function () {
      return { context: context ? context.state : "none", music: music && music.source ? music.path : null,
               effects: Object.keys(effects).length };
    },
    preload: function (path) { if (ensureContext()) load(path).catch(function () {}); },
    play: function (id, path, loop) {
      if (!running() || effectsPaused) return false;
      var entry = { source: null, stopped: false };
      effects[id] = entry;
      load(path).then(function (buffer) {
        if (entry.stopped) return;
        var source = context.createBufferSource();
        source.buffer = buffer;
        source.loop = loop;
        source.connect(effectsGain);
        source.onended = function () { if (effects[id] === entry) delete effects[id]; };
        source.start();
        entry.source = source;
      }, function () { delete effects[id]; });
      return true;
    },
    stop: function (id) {
      var entry = effects[id];
      if (!entry) return;
      entry.stopped = true;
      if (entry.source) try { entry.source.stop(); } catch (e) {}
      delete effects[id];
    },
    stopAll: function () { Object.keys(effects).forEach(function (id) { Module.wobbetSound.stop(id); }); },
    playing: function (id) { return !!effects[id]; },
    unload: function (path) { delete buffers[path]; },
    setEffectsVolume: function (v) {
      effectsVolume = v;
      if (effectsGain && !effectsPaused) effectsGain.gain.value = v;
    },
    // A buffer source cannot pause: paused effects go on silently (they are short) and new
    // ones wait for the resume.
    pauseEffects: function (paused) {
      effectsPaused = paused;
      if (effectsGain) effectsGain.gain.value = paused ? 0 : effectsVolume;
    },
    playMusic: function (path, loop) {
      this.stopMusic();
      music = { path: path, loop: loop, source: null, paused: false };
      startMusic();
    },
    stopMusic: function () {
      if (music && music.source) try { music.source.stop(); } catch (e) {}
      music = null;
    },
    pauseMusic: function (paused) {
      if (!music) return;
      if (paused) {
        if (music.source) try { music.source.stop(); } catch (e) {}
        music.source = null;
        music.paused = true;
      } else {
        music.paused = false;
        startMusic();
      }
    },
    musicPlaying: function () { return !!music && !music.paused; },
    setMusicVolume: function (v) { musicVolume = v; if (musicGain) musicGain.gain.value = v; },
    end: function () {
      this.stopAll();
      this.stopMusic();
      effectsVolume = musicVolume = 1;
      if (effectsGain) effectsGain.gain.value = 1;
      if (musicGain) musicGain.gain.value = 1;
    }
  };
})();
