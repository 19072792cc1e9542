// The page's side of the browser build: the canvas's input, the page's life
// cycle, the saved folder in IndexedDB and the sound. It calls the game through
// the functions WebBackend.cpp and WebStorage.cpp export, and they call it back
// through Module.msPage, Module.msStorage and Module.msAudio.

// The data folder lives in IndexedDB: it is read in before the game starts, and
// copied back after every save (WebStorage.cpp asks for that). A page that is
// going away gets no more turns of its event loop, and a full FS.syncfs needs
// several: so each copy first writes every file of the folder straight into
// IDBFS's own store in one transaction, sent and committed before the call
// returns; the syncfs that follows once the store has taken it only removes what
// the folder no longer has. It waits for that: IDBFS hears nothing of a
// transaction the browser aborts (a full storage) and would wait for it forever,
// and after a refused copy the next one writes every file again anyway.
Module.msStorage = (function () {
  const Folder = '/save';
  let copying = 0;
  let syncing = false;
  let again = false;
  let lastOk = true;

  function reasonOf(error) {
    const name = (error && (error.name || (error.target && error.target.error && error.target.error.name))) || '';
    return name === 'QuotaExceededError' ? 1 : 2;
  }
  function report(ok, error) {
    if (!ok) console.warn('Munch Squad: the save could not be kept in this browser:', error);
    if (ok !== lastOk || !ok) Module._ms_web_persisted(ok ? 1 : 0, ok ? 0 : reasonOf(error));
    lastOk = ok;
  }
  // Every file of the folder into IndexedDB, in IDBFS's own layout, then `taken`
  // once the store has them; false when the store is not open.
  function writeNow(taken) {
    const db = IDBFS.dbs[Folder];
    if (!db) return false;
    let transaction;
    try {
      transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      for (const name of FS.readdir(Folder)) {
        const path = Folder + '/' + name;
        const stat = FS.stat(path);
        if (!FS.isFile(stat.mode)) continue;
        store.put({ timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) }, path);
      }
    } catch (error) {
      // All or nothing: the puts already made are not committed.
      if (transaction) try { transaction.abort(); } catch (e) { /* already ended */ }
      report(false, error);
      return true;
    }
    ++copying;
    transaction.oncomplete = function () {
      --copying;
      report(true);
      taken();
    };
    transaction.onabort = function () {
      --copying;
      report(false, transaction.error);
    };
    if (transaction.commit) transaction.commit();
    return true;
  }
  function sync() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) report(false, error);
      if (again) {
        again = false;
        sync();
      }
    });
  }
  return {
    folder: Folder,
    flush() {
      if (!writeNow(sync)) sync();
    },
    busy() { return copying > 0 || syncing || again; },
    mount() {
      FS.mkdir(Folder);
      try {
        FS.mount(IDBFS, {}, Folder);
      } catch (error) {
        console.warn('Munch Squad: no storage in this browser; progress lasts until the page closes', error);
        return;
      }
      addRunDependency('ms-save-folder');
      FS.syncfs(true, function (error) {
        if (error) console.warn('Munch Squad: the saved game could not be read from this browser:', error);
        removeRunDependency('ms-save-folder');
      });
    },
  };
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () { Module.msStorage.mount(); });

// Sound through Web Audio. Browsers refuse to start sound before the player's
// first tap or key, so the context is made then; a looping clip asked for before
// (the music) starts with it, and one-shots asked for before are not kept.
Module.msAudio = (function () {
  let context = null;
  const buffers = new Map();  // clip name -> AudioBuffer
  const pending = new Map();  // clip name -> { samples, rate } waiting for the context
  const sources = new Map();  // source id -> { node, gain, loop, endsAt, name, volume, pitch }

  function buffer(name) {
    let made = buffers.get(name);
    if (made || !context) return made;
    const clip = pending.get(name);
    if (!clip) return null;
    made = context.createBuffer(1, Math.max(1, clip.samples.length), clip.rate);
    const channel = made.getChannelData(0);
    for (let i = 0; i < clip.samples.length; ++i) channel[i] = clip.samples[i] / 32768;
    buffers.set(name, made);
    pending.delete(name);
    return made;
  }
  function start(name, volume, pitch, loop) {
    const data = buffer(name);
    if (!data) return null;
    const node = context.createBufferSource();
    node.buffer = data;
    node.loop = loop;
    node.playbackRate.value = pitch;
    const gain = context.createGain();
    gain.gain.value = volume;
    node.connect(gain).connect(context.destination);
    node.start();
    return { node, gain, endsAt: context.currentTime + data.duration / Math.max(pitch, 0.01) };
  }
  function stop(id) {
    const playing = sources.get(id);
    if (playing && playing.node) {
      try { playing.node.stop(); } catch (e) { /* already ended */ }
      playing.node.disconnect();
    }
    sources.delete(id);
  }
  return {
    unlock() {
      if (context) return;
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      context = new Context();
      context.resume();
      // The clips asked for while the page was still silent.
      sources.forEach(function (wanted) {
        if (wanted.node || !wanted.loop) return;
        const started = start(wanted.name, wanted.volume, wanted.pitch, true);
        if (started) Object.assign(wanted, started);
      });
    },
    unlocked() { return context !== null; },
    // For tests: whether sound runs, and how many looping clips (the music) are audible.
    status() {
      let loops = 0;
      sources.forEach(function (playing) { if (playing.loop && playing.node && playing.volume > 0) ++loops; });
      return { running: context !== null && context.state === 'running', loops };
    },
    has(name) { return buffers.has(name) || pending.has(name); },
    add(name, samples, rate) { pending.set(name, { samples: samples.slice(), rate }); },
    play(id, name, volume, pitch, loop) {
      stop(id);
      const wanted = { name, volume, pitch, loop, node: null, gain: null, endsAt: 0 };
      if (context) Object.assign(wanted, start(name, volume, pitch, loop) || {});
      if (wanted.node || loop) sources.set(id, wanted);
    },
    oneShot(name, volume, pitch) {
      if (context) start(name, volume, pitch, false);
    },
    stop,
    volume(id, volume) {
      const playing = sources.get(id);
      if (!playing) return;
      playing.volume = volume;
      if (playing.gain) playing.gain.gain.value = volume;
    },
    pitch(id, pitch) {
      const playing = sources.get(id);
      if (!playing) return;
      playing.pitch = pitch;
      if (playing.node) playing.node.playbackRate.value = pitch;
    },
    playing(id) {
      const playing = sources.get(id);
      if (!playing) return false;
      if (playing.loop) return true;
      return context !== null && context.currentTime < playing.endsAt;
    },
  };
})();

// Input and life cycle. Pointers (mouse, pen and every finger) take the lowest
// free finger number, so two fingers are fingers 0 and 1 as on the desktop.
Module.msPage = (function () {
  const MaxFingers = 10;
  const fingers = new Map(); // pointerId -> finger
  let canvas = null;
  let hidden = false;

  function point(event) {
    const box = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    return [(event.clientX - box.left) * ratio, (event.clientY - box.top) * ratio];
  }
  function freeFinger() {
    const used = new Set(fingers.values());
    for (let f = 0; f < MaxFingers; ++f) if (!used.has(f)) return f;
    return -1;
  }
  function down(event) {
    event.preventDefault();
    Module.msAudio.unlock();
    if (event.pointerType === 'mouse' && event.button !== 0) return;
    if (fingers.has(event.pointerId)) return;
    const finger = freeFinger();
    if (finger < 0) return;
    fingers.set(event.pointerId, finger);
    try { canvas.setPointerCapture(event.pointerId); } catch (e) { /* a pointer already gone */ }
    const [x, y] = point(event);
    Module._ms_web_touch(0, finger, x, y);
  }
  function move(event) {
    const finger = fingers.get(event.pointerId);
    if (finger === undefined) return;
    event.preventDefault();
    const [x, y] = point(event);
    Module._ms_web_touch(1, finger, x, y);
  }
  function up(event) {
    const finger = fingers.get(event.pointerId);
    if (finger === undefined) return;
    event.preventDefault();
    fingers.delete(event.pointerId);
    const [x, y] = point(event);
    Module._ms_web_touch(2, finger, x, y);
  }
  function key(event) {
    // F11 is full screen and back, as in the desktop's window: the page, not the browser's frame.
    if (event.key === 'F11') {
      event.preventDefault();
      Module.msPage.fullscreen();
      return;
    }
    const code = event.key === ' ' ? 1 : event.key === 'Escape' ? 2 : 0;
    if (code === 0) return;
    event.preventDefault();
    Module.msAudio.unlock();
    if (!event.repeat) Module._ms_web_key(code);
  }
  function wheel(event) {
    event.preventDefault();
    // Notches as the desktop counts them: up and right are positive.
    const perNotch = event.deltaMode === 1 ? 3 : event.deltaMode === 2 ? 1 : 100;
    const [x, y] = point(event);
    Module._ms_web_wheel(x, y, event.deltaX / perNotch, -event.deltaY / perNotch);
  }
  // Hidden is the phone's background: the game pauses and saves at once, since a
  // hidden page may never get another frame.
  function setHidden(now) {
    if (now === hidden) return;
    hidden = now;
    Module._ms_web_visibility(now ? 1 : 0);
  }

  return {
    start(element) {
      canvas = element;
      Module.msPainter.attach(canvas);
      canvas.addEventListener('pointerdown', down, { passive: false });
      canvas.addEventListener('pointermove', move, { passive: false });
      canvas.addEventListener('pointerup', up, { passive: false });
      canvas.addEventListener('pointercancel', up, { passive: false });
      canvas.addEventListener('lostpointercapture', up);
      canvas.addEventListener('wheel', wheel, { passive: false });
      canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
      window.addEventListener('keydown', key);
      document.addEventListener('visibilitychange', function () { setHidden(document.visibilityState === 'hidden'); });
      window.addEventListener('pagehide', function () { setHidden(true); });
      window.addEventListener('pageshow', function () { setHidden(document.visibilityState === 'hidden'); });
      // A page opened in the background starts hidden.
      if (document.visibilityState === 'hidden') setHidden(true);
    },
    fullscreen() {
      const root = document.documentElement;
      if (document.fullscreenElement) document.exitFullscreen();
      else if (root.requestFullscreen) root.requestFullscreen().catch(function () { /* refused: stays in the page */ });
    },
  };
})();

// Files handed over: a save downloads as a file, and the file picker brings one in
// (WebFileExchange.cpp). The picker opens from the tap on Import: browsers open it
// only while a tap is fresh.
Module.msFiles = (function () {
  return {
    offer(name, bytes) {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    },
    take(id, name, maxBytes) {
      const input = document.createElement('input');
      input.type = 'file';
      input.accept = '.SaveGameFile,application/octet-stream';
      let answered = false;
      const answer = function (bytes, failure) {
        if (answered) return;
        answered = true;
        input.remove();
        let pointer = 0;
        if (bytes) {
          pointer = Module._malloc(Math.max(1, bytes.length));
          HEAPU8.set(bytes, pointer);
        }
        Module._ms_web_file_taken(id, pointer, bytes ? bytes.length : 0, failure);
      };
      input.addEventListener('cancel', function () { answer(null, 1); });
      input.addEventListener('change', function () {
        const file = input.files && input.files[0];
        if (!file) return answer(null, 1);
        if (file.size > maxBytes) return answer(null, 2);
        file.arrayBuffer().then(function (buffer) { answer(new Uint8Array(buffer), 0); },
          function () { answer(null, 3); });
      });
      input.style.display = 'none';
      document.body.appendChild(input);
      input.click();
    },
  };
})();
