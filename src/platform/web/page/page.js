// The page around the planisphere: loads the program (noctivisora.js, .wasm
// and the packaged .data), draws its screen in the canvas, turns keyboard
// events into the keys of a PC keyboard, plays its tones through Web Audio
// and keeps the calibration in the browser's storage.
'use strict';

(function () {
  const WIDTH = 640, HEIGHT = 200;
  const KEY_BUFFER = 16;           // as a PC's keyboard buffer
  const QUIET_AFTER_MS = 500;      // the sound stops this long after the last note
  const REGISTER_DELAY_MS = 1000;  // the offline copy is made this long after the load
  const MAX_QUEUED_SECONDS = 30;   // notes beyond this are dropped
  const params = new URLSearchParams(location.search);

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const picture = context.createImageData(WIDTH, HEIGHT);
  const $ = (id) => document.getElementById(id);
  // The site's files by the names the page knows them by. The build gives
  // most of them names with a hash of their contents and lists those in
  // index.html (the single-file page lists none).
  const meta = document.querySelector('meta[name="noctivisora-files"]');
  const siteNames = new Map((meta ? meta.content : '').split(/\s+/).filter(Boolean)
    .map((pair) => pair.split('=')));
  const siteFile = (name) => siteNames.get(name) || name;

  // Keys as inkey gives them: a code point, or the negated scan code of an
  // extended key.
  const ORDINARY = { Enter: 13, Backspace: 8, Escape: 27 };
  const EXTENDED = {
    F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68, F12: 134,
    Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77, End: 79, ArrowDown: 80,
    PageDown: 81, Insert: 82, Delete: 83,
  };

  // Keys a phone's own keyboard does not send: a keyboard is plugged in.
  const HARDWARE_ONLY = new Set(['Shift', 'Control', 'Alt', 'Meta', 'Escape', 'Tab',
                                 ...Object.keys(EXTENDED)]);

  function keyCode(event) {
    if (event.key in ORDINARY) return ORDINARY[event.key];
    if (event.key in EXTENDED) return -EXTENDED[event.key];
    const chars = Array.from(event.key);
    return chars.length === 1 ? event.key.codePointAt(0) : 0;
  }

  const page = {
    siteFile,
    // The tests' virtual clock: only for a browser driven by automation
    // (WebDriver), so that no visitor's link can hold the page still.
    virtualClock: params.get('clock') === 'virtual' && navigator.webdriver === true,
    state: 'loading',
    clock: 0,
    text: '',
    events: [],
    snapshots: [],
    keysDelivered: [],
    notesPlayed: 0,
    storageErrors: 0,
    storedFiles: 0,
    keyAt: 0,             // when the last key arrived, until the screen is next shown
    keyLatencies: [],
    timing: { start: performance.now(), runtimeReady: 0, firstFrame: 0 },
    keys: [],
    steps: [],
    wake: null,

    present(rgba, border, text) {
      this.frame.set(rgba);
      this.border = border;
      this.show();
      this.text = text;
      if (window.noctivisoraLink) window.noctivisoraLink.screenShown(text);
      describeLater(text);
      if (this.keyAt) {
        this.keyLatencies.push(performance.now() - this.keyAt);
        this.keyAt = 0;
      }
      if (!this.timing.firstFrame) {
        this.timing.firstFrame = performance.now();
        $('loading').hidden = true;
      }
    },
    frame: new Uint8ClampedArray(WIDTH * HEIGHT * 4),  // the last screen as the program drew it
    border: 0,
    night: false,
    // Draws the last screen; at night every colour becomes a red of the same brightness.
    show() {
      picture.data.set(this.frame);
      let border = this.border & 0xffffff;
      if (this.night) {
        const d = picture.data;
        for (let i = 0; i < d.length; i += 4) {
          d[i] = nightRed(d[i], d[i + 1], d[i + 2]);
          d[i + 1] = 0;
          d[i + 2] = 0;
        }
        border = nightRed(border >> 16, (border >> 8) & 0xff, border & 0xff) << 16;
      }
      context.putImageData(picture, 0, 0);
      document.body.style.background = '#' + border.toString(16).padStart(6, '0');
    },
    setNight(on) {
      this.night = on;
      document.body.classList.toggle('night', on);
      document.querySelector('[data-action="night"]').setAttribute('aria-pressed', String(on));
      document.querySelector('meta[name="theme-color"]')?.setAttribute('content', on ? '#000000' : '#0000aa');
      remember('night', on ? '1' : '0');
      this.show();
    },
    // The precise sky for the charts drawn from now on, remembered like night
    // vision when chosen on the page (kept: false for a link's, for its visit only).
    precise: false,
    setPrecise(on, kept = true) {
      this.precise = on;
      document.querySelector('[data-action="precise"]').setAttribute('aria-pressed', String(on));
      if (kept) remember('precise', on ? '1' : '0');
      if (window.Module && Module._noctivisora_set_precise) Module._noctivisora_set_precise(on ? 1 : 0);
    },
    nextKey() { return this.keys.length ? this.keys.shift() : 0; },
    nextStep() { return this.steps.length ? this.steps.shift() : null; },
    waitForInput(ms) {
      if (this.keys.length || this.steps.length) return Promise.resolve();
      return new Promise((resolve) => {
        const timer = setTimeout(() => { this.wake = null; resolve(); }, ms);
        this.wake = () => { clearTimeout(timer); this.wake = null; resolve(); };
      });
    },
    wakeUp() { if (this.wake) this.wake(); },
    setState(state, clock) {
      this.state = state;
      this.clock = clock;
      // The program waits for a key: the screen's text is what it has to say.
      if (state === 'waiting' || state === 'held') speak(this.text);
    },
    log(line) { this.events.push(line); },
    snapshotTaken(name) { this.snapshots.push(name); },

    deliver(code) {
      this.keysDelivered.push(code);
      if (!this.keyAt) this.keyAt = performance.now();
      if (this.virtualClock) {
        this.steps.push({ kind: 1, value: code });
      } else if (this.keys.length < KEY_BUFFER) {
        this.keys.push(code);
      }
      this.wakeUp();
    },

    // --- sound: square waves queued one after another, as on a PC speaker.
    // The audio context exists only while notes play: it is made for the
    // first note of a run of notes and closed after a short silence, so a
    // waiting page keeps no audio thread or device awake.
    audio: null, gain: null, cursor: 0, voices: [], quietTimer: 0,
    activated: false,     // a key or a touch has come: the browser allows sound
    openAudio() {
      if (this.audio) {
        if (this.audio.state === 'suspended') this.audio.resume().catch(() => {});
        return this.audio;
      }
      if (!this.activated) return null;  // before the first key the browser allows no sound
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      try {
        this.audio = new Context();
        this.gain = this.audio.createGain();
        this.gain.gain.value = 0.08;
        this.gain.connect(this.audio.destination);
        this.cursor = 0;
        this.audioOpened++;
      } catch (e) {
        this.audio = null;  // no sound, the program runs on silently
      }
      return this.audio;
    },
    closeAudio() {
      clearTimeout(this.quietTimer);
      const audio = this.audio;
      if (!audio) return;
      this.audio = null;
      this.gain = null;
      this.voices = [];
      audio.close().catch(() => {});
    },
    // Closes the context once the queued notes are over (and QUIET_AFTER_MS more).
    closeWhenQuiet() {
      clearTimeout(this.quietTimer);
      const audio = this.audio;
      if (!audio) return;
      const left = Math.max(0, this.cursor - audio.currentTime);
      this.quietTimer = setTimeout(() => {
        if (this.audio !== audio) return;
        if (audio.state === 'running' && audio.currentTime < this.cursor) this.closeWhenQuiet();
        else this.closeAudio();
      }, left * 1000 + QUIET_AFTER_MS);
    },
    audioOpened: 0,
    tone(hertz, seconds) {
      if (seconds <= 0) {
        // A note of no length silences what is playing.
        if (this.audio) {
          for (const v of this.voices) { try { v.stop(); } catch (e) { /* already over */ } }
          this.voices = [];
          this.cursor = this.audio.currentTime;
          this.closeWhenQuiet();
        }
        return;
      }
      const audio = this.openAudio();
      if (!audio) return;
      const now = audio.currentTime;
      if (this.cursor < now) this.cursor = now;
      if (this.cursor - now + seconds > MAX_QUEUED_SECONDS) return;
      if (hertz >= 37 && hertz < 32767) {  // others are rests
        const voice = audio.createOscillator();
        voice.type = 'square';
        voice.frequency.value = hertz;
        voice.connect(this.gain);
        voice.start(this.cursor);
        voice.stop(this.cursor + seconds);
        voice.onended = () => { this.voices = this.voices.filter((v) => v !== voice); };
        this.voices.push(voice);
        this.notesPlayed++;
      }
      this.cursor += seconds;
      this.closeWhenQuiet();
    },

    // --- files: the calibration lives in the browser's storage
    storeFiles() {
      const failed = (error) => {
        this.storageErrors++;
        showNote('No se ha podido guardar la calibración en este navegador: vale durante esta visita.',
                 { lasting: true });
        console.warn('noctivisora: storage', error);
      };
      try {
        Module.FS_syncfs(false, (error) => {
          if (error) failed(error);
          else this.storedFiles++;
        });
      } catch (error) {
        failed(error);
      }
    },

    linkRefused(problem) {
      if (window.noctivisoraLink) window.noctivisoraLink.refused(problem);
    },
    findPlace(query) {
      return window.noctivisoraLink ? window.noctivisoraLink.findPlace(query)
                                    : { why: 'the gazetteer could not be fetched' };
    },
    // A zone's clocks by the browser's rules, for a link's clock time and
    // the panel's official time (observation.js).
    zoneAt(north, east) {
      return window.noctivisoraLink ? window.noctivisoraLink.zoneAt(north, east)
                                    : { why: 'the zone grid could not be fetched' };
    },
    zoneKnown(zone) { return Boolean(window.noctivisoraLink) && window.noctivisoraLink.zoneKnown(zone); },
    zoneReading(zone, seconds) {
      return window.noctivisoraLink ? window.noctivisoraLink.zoneReading(zone, seconds) : null;
    },
    clockMoment(zone, year, month, day, hour, minute, second, offset) {
      return window.noctivisoraLink
        ? window.noctivisoraLink.clockMoment(zone, year, month, day, hour, minute, second, offset)
        : { blame: 1, why: 'no zone of that name in the tz database' };
    },
    programEnded(status) {
      this.state = 'ended';
      describe('');
      this.endStatus = status;
      $('ended').hidden = false;
      $('again').focus();
    },
    restart() {
      $('ended').hidden = true;
      this.keys = [];
      this.state = 'running';
      canvas.focus();
      // Called straight: the run goes on by itself after each of its waits.
      Module._noctivisora_run();
    },
  };
  window.noctivisoraPage = page;

  // What the tests look at and drive.
  window.noctivisora = {
    get state() { return page.state; },
    get clock() { return page.clock; },
    get text() { return page.text; },
    get events() { return page.events.slice(); },
    get snapshots() { return page.snapshots.slice(); },
    get keysDelivered() { return page.keysDelivered.slice(); },
    get pendingKeys() { return page.keys.length + page.steps.length; },
    get notesPlayed() { return page.notesPlayed; },
    get storageErrors() { return page.storageErrors; },
    get storedFiles() { return page.storedFiles; },
    get timing() { return Object.assign({}, page.timing); },
    // Milliseconds from a key to the next picture, for the keys that changed it.
    get keyLatencies() { return page.keyLatencies.slice(); },
    get night() { return page.night; },
    // The sky in words as the page holds it ('' while no chart is shown).
    get skyDescription() { return skyText; },
    // 'none' while no note is playing: the context is closed in silence.
    get audioState() { return page.audio ? page.audio.state : 'none'; },
    get audioOpened() { return page.audioOpened; },
    nightRed: (rgb) => nightRed(rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff),
    get offlineReady() { return Boolean(page.offlineReady); },
    get newVersion() { return Boolean(page.newVersion); },
    pixels() {
      const data = context.getImageData(0, 0, WIDTH, HEIGHT).data;
      let s = '';
      for (let i = 0; i < data.length; i += 0x8000) {
        s += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
      }
      return btoa(s);
    },
    // Virtual clock only: let ms of program time pass, take a snapshot.
    wait(ms) { page.steps.push({ kind: 2, value: ms }); page.wakeUp(); },
    snap(name) { page.steps.push({ kind: 3, name }); page.wakeUp(); },
    restart() { page.restart(); },
  };

  // Red of the colour's brightness (ITU-R BT.601 weights): the palette's
  // order of brightness is kept, and its 16 colours stay 16 reds.
  function nightRed(r, g, b) {
    return Math.round(0.299 * r + 0.587 * g + 0.114 * b);
  }

  // Settings of the page in the browser's storage (none where it is blocked).
  function remember(name, value) {
    try { localStorage.setItem('noctivisora.' + name, value); } catch (e) { /* not kept */ }
  }
  function recall(name) {
    try { return localStorage.getItem('noctivisora.' + name); } catch (e) { return null; }
  }

  // Short notes under the screen, the latest last; a note said again moves to
  // the end. A passing note goes after NOTE_SECONDS; a lasting one stays.
  const NOTE_SECONDS = 6;
  const notes = [];
  function showNote(text, { lasting = false } = {}) {
    const known = notes.findIndex((n) => n.text.startsWith(text.slice(0, 20)));
    if (known >= 0) {
      clearTimeout(notes[known].timer);
      notes.splice(known, 1);
    }
    const note = { text, timer: 0 };
    if (!lasting) {
      note.timer = setTimeout(() => {
        const at = notes.indexOf(note);
        if (at >= 0) notes.splice(at, 1);
        showNotes();
      }, NOTE_SECONDS * 1000);
    }
    notes.push(note);
    if (notes.length > 3) clearTimeout(notes.shift().timer);
    showNotes();
    announce(text);
  }
  page.showNote = showNote;
  function showNotes() {
    const box = $('note');
    box.textContent = notes.map((n) => n.text).join(' · ');
    box.hidden = notes.length === 0;
  }
  // Each new note is said by a polite live region of its own: the visible
  // box comes and goes, and a note said again must be heard again.
  const announcer = $('announce');
  function announce(text) {
    announcer.textContent = '';
    Promise.resolve().then(() => { announcer.textContent = text; });
  }

  // --- what the screen says, for screen readers: a row of text for each of
  // the screen's rows, changed only where the screen changed, so a reader
  // announces the new rows and not the whole screen again.
  const spoken = $('spoken');
  const spokenRows = [];
  let spokenText = null;
  function speak(text) {
    if (text === spokenText) return;
    spokenText = text;
    const rows = text.split('\n').map((row) => row.replace(/\s+/g, ' ').trim());
    while (spokenRows.length < rows.length) {
      spokenRows.push(spoken.appendChild(document.createElement('div')));
    }
    spokenRows.forEach((element, i) => {
      const row = rows[i] ?? '';
      if (element.textContent !== row) element.textContent = row;
    });
  }

  // --- the sky of the chart in words: the program's description of the
  // chart on the screen, refreshed whenever the screen changes while a chart
  // is shown (a new chart, a step of the time-lapse, a zoom), so a screen
  // reader finds it from the canvas (aria-details) and anyone can show it.
  const skyBox = $('sky-description');
  const describeButton = document.querySelector('[data-action="describe"]');
  let skyText = '';
  let charting = false;  // a chart is on the screen, or under the menu drawn over it
  let describeDue = false;
  const CHART_PANEL = ['HORA SOLAR:', 'LATITUD DEL LUGAR', 'LONGITUD DEL LUGAR'];
  // The title, the first page and the data entry: no chart under them.
  const OFF_CHART = ['ESPERA UN POCO', 'NOCTIVISORA: UN PLANISFERIO CELESTE',
                     'DATOS INICIALES DEL MOMENTO Y LUGAR DE OBSERVACION'];
  function describeLater(text) {
    if (CHART_PANEL.every((row) => text.includes(row))) charting = true;
    else if (OFF_CHART.some((row) => text.includes(row))) charting = false;
    if (describeDue) return;
    describeDue = true;
    // Once the program has drawn and waits: its chart is then whole.
    Promise.resolve().then(() => {
      describeDue = false;
      let said = '';
      if (charting && window.Module && Module._noctivisora_describe) {
        // Called straight, not through ccall: the program may be suspended at a wait.
        said = Module.UTF8ToString(Module._noctivisora_describe());
      }
      describe(said);
    });
  }
  // "Las estrellas más brillantes:" heads a list of the stars; every other
  // sentence is a paragraph.
  function describe(text) {
    if (text === skyText) return;
    skyText = text;
    const parts = [];
    let list = null;
    for (const line of text.split('\n').filter((l) => l)) {
      if (list && !/^En total, /.test(line)) {
        list.appendChild(document.createElement('li')).textContent = line;
        continue;
      }
      list = null;
      const sentence = document.createElement('p');
      sentence.textContent = line;
      parts.push(sentence);
      if (line.endsWith(':')) {
        list = document.createElement('ul');
        parts.push(list);
      }
    }
    skyBox.replaceChildren(...parts);
    describeButton.disabled = text === '';
  }
  function showDescription(on) {
    describeButton.setAttribute('aria-expanded', String(on));
    skyBox.classList.toggle('unseen', !on);
    // Shown, it scrolls when long: the keyboard reaches it to scroll it.
    if (on) skyBox.tabIndex = 0;
    else skyBox.removeAttribute('tabindex');
    layout();
  }

  function fail(text) {
    $('loading').hidden = true;
    const box = $('failure');
    box.textContent = text;
    box.hidden = false;
    page.state = 'failed';
  }

  // --- the screen at 4:3, whole-number scales where they fit, crisp pixels
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const stage = $('stage').getBoundingClientRect();
    const room = { w: stage.width * ratio, h: stage.height * ratio };
    let w = Math.min(room.w, (room.h * 4) / 3);
    // On dense screens (phones) uneven pixels do not show: use all the room there.
    if (w >= WIDTH && ratio < 2) w = Math.floor(w / WIDTH) * WIDTH;
    w = Math.max(Math.floor(w), 160);
    canvas.style.width = w / ratio + 'px';
    canvas.style.height = (w * 3) / 4 / ratio + 'px';
  }
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  layout();

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  function saveScreen() {
    canvas.toBlob((blob) => {
      if (!blob) return;
      const stamp = new Date().toISOString().replace(/[-:]/g, '').replace('T', '-').slice(0, 15);
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = 'noctivisora-' + stamp + '.png';
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
      showNote('Pantalla guardada como ' + link.download);
    }, 'image/png');
  }

  // A page control with the focus (a button, a field other than the typing
  // one) takes the keys typed there: Space or Enter presses the button.
  function forControl(target) {
    return target instanceof Element && target !== canvas && target !== typing &&
           target.closest('button, input, select, textarea, a[href], [contenteditable="true"]') !== null;
  }

  window.addEventListener('keydown', (event) => {
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if ((event.key === 'Enter' && event.altKey) || event.key === 'F11') {
      event.preventDefault();
      if (!event.repeat) toggleFullscreen();
      return;
    }
    if ((event.ctrlKey || event.metaKey) && !altGraph) {
      // Browser shortcuts keep working; Ctrl+S saves the screen instead of the page.
      if (event.ctrlKey && (event.key === 's' || event.key === 'S')) {
        event.preventDefault();
        saveScreen();
      }
      return;
    }
    if (event.altKey && !altGraph) {
      if (event.code === 'KeyN' || event.key === 'n' || event.key === 'N') {
        event.preventDefault();
        if (!event.repeat) page.setNight(!page.night);
      }
      return;
    }
    if (event.isTrusted && (event.target !== typing || HARDWARE_ONLY.has(event.key))) {
      showKeyBar(false);
    }
    // Tab and Shift+Tab move the focus through the page (the program uses neither).
    if (event.key === 'Tab' || forControl(event.target)) return;
    const code = keyCode(event);
    if (code === 0) return;
    event.preventDefault();
    page.activated = true;
    if (page.state === 'ended' || page.state === 'failed' || page.state === 'loading') return;
    page.deliver(code);
  });

  // --- touch: the system keyboard through a text field, and a bar of keys
  const typing = $('typing');
  const keybar = $('keybar');
  function showKeyBar(on) {
    if (keybar.hidden === !on) return;
    keybar.hidden = !on;
    layout();
  }
  function touchDevice() {
    document.body.classList.add('touch');
    showKeyBar(true);
  }
  if (navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches) touchDevice();
  window.addEventListener('touchstart', () => {
    if (!document.body.classList.contains('touch')) touchDevice();
  }, { passive: true });

  // What a phone's keyboard types arrives as text: each character is a key.
  typing.addEventListener('input', () => {
    for (const ch of Array.from(typing.value)) typeKey(ch);
    typing.value = '';
  });
  function typeKey(key) {
    const code = keyCode({ key });
    if (code === 0) return;
    page.activated = true;
    if (page.state === 'ended' || page.state === 'failed' || page.state === 'loading') return;
    page.deliver(code);
  }
  for (const button of keybar.querySelectorAll('button[data-key]')) {
    // The focus stays where it was, so the system keyboard stays open.
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('click', () => typeKey(button.dataset.key));
  }
  // The page's controls: a button with data-action="NAME" runs the action
  // registered under NAME (page.addAction), whether it is in the HTML or
  // added later; it gets the 44 px size and the focus ring from page.css.
  const actions = new Map();
  page.addAction = (name, run) => { actions.set(name, run); };
  document.addEventListener('click', (event) => {
    const button = event.target instanceof Element && event.target.closest('[data-action]');
    if (button && actions.has(button.dataset.action)) actions.get(button.dataset.action)(button, event);
  });
  page.addAction('night', () => page.setNight(!page.night));
  page.addAction('keys', () => showKeyBar(keybar.hidden));
  page.addAction('precise', () => page.setPrecise(!page.precise));
  page.addAction('describe', () => showDescription(describeButton.getAttribute('aria-expanded') !== 'true'));

  canvas.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') {
      typing.focus();
      event.preventDefault();
    }
  });
  canvas.addEventListener('click', () => {
    if (document.activeElement !== typing) canvas.focus();
  });
  document.addEventListener('click', (event) => {
    // A download the page starts (a link clicked by the script) leaves the focus where it is.
    if (!event.isTrusted && event.target.tagName === 'A' && event.target.hasAttribute('download')) return;
    if (event.target.tagName !== 'BUTTON' && event.target !== canvas &&
        document.activeElement !== typing) canvas.focus();
  });
  if (recall('night') === '1') page.setNight(true);
  // A link to a chart draws that chart: its own sky (precise=1, or the
  // classic one) for this visit, whatever is remembered, and nothing kept.
  const linkedChart = ['fecha', 'hora', 'utc', 'reloj', 'zona', 'lat', 'lon', 'lugar'].some((p) => params.has(p));
  if (params.get('precise') === '1') page.setPrecise(true, false);
  else if (!linkedChart && recall('precise') === '1') page.setPrecise(true);
  $('again').addEventListener('click', () => page.restart());
  window.addEventListener('load', () => canvas.focus());
  canvas.focus();

  // --- loading the program. A failure says what failed: the download of a
  // file, or the browser refusing to compile the program (a policy of the
  // site or of the browser), or an error while it starts.
  const RETRY = ' Comprueba la conexión y vuelve a cargar la página.';
  const downloadFailed = (file, why) =>
    'No se ha podido cargar el planisferio: la descarga de ' + file + ' ha fallado (' + why + ').' + RETRY;
  let compileBlocked = false;
  document.addEventListener('securitypolicyviolation', (event) => {
    if (/wasm|eval/.test(event.blockedURI + ' ' + event.violatedDirective)) compileBlocked = true;
  });
  const blockedText = 'No se ha podido cargar el planisferio: el navegador no deja compilar su ' +
    'programa (WebAssembly) en esta página, por la política de seguridad del sitio o del navegador.';
  const loadFailed = (what) => {
    if (page.state === 'loading') {
      fail(compileBlocked ? blockedText
                          : 'No se ha podido cargar el planisferio (' + what + ').' + RETRY);
    }
  };
  // The program's code: downloaded, then compiled as it arrives where the
  // browser can; each step reports its own failure.
  async function instantiate(imports) {
    const file = 'noctivisora.wasm';
    if (typeof WebAssembly !== 'object') {
      throw new LoadError('No se ha podido cargar el planisferio: este navegador no ejecuta WebAssembly.');
    }
    let response;
    try {
      response = await fetch(siteFile(file), { credentials: 'same-origin' });
    } catch (error) {
      throw new LoadError(downloadFailed(file, error.message || 'sin respuesta'));
    }
    if (!response.ok) throw new LoadError(downloadFailed(file, 'HTTP ' + response.status));
    const compile = async () => {
      if (WebAssembly.instantiateStreaming &&
          /application\/wasm/.test(response.headers.get('Content-Type') || '')) {
        return WebAssembly.instantiateStreaming(response, imports);
      }
      let bytes;
      try {
        bytes = await response.arrayBuffer();
      } catch (error) {
        throw new LoadError(downloadFailed(file, error.message));
      }
      return WebAssembly.instantiate(bytes, imports);
    };
    try {
      return await compile();
    } catch (error) {
      if (error instanceof LoadError) throw error;
      const refused = compileBlocked || /refused|blocked|unsafe-eval|wasm-eval|CSP|Content.Security/i
        .test(String(error.message));
      if (refused) throw new LoadError(blockedText);
      if (error instanceof TypeError) throw new LoadError(downloadFailed(file, error.message));
      throw new LoadError('No se ha podido cargar el planisferio: su programa no se deja compilar (' +
                          error.message + '). Vuelve a cargar la página.');
    }
  }
  class LoadError extends Error {}
  window.addEventListener('error', (event) => loadFailed(event.message || 'error'));
  window.addEventListener('unhandledrejection', (event) =>
    loadFailed((event.reason && event.reason.message) || String(event.reason)));

  window.Module = {
    canvas,
    // The data package (and the code) under their names on this site.
    locateFile: (name, prefix) => prefix + siteFile(name),
    // The single-file page carries its code inline: the runtime's own loader reads it.
    instantiateWasm: window.noctivisoraInline ? undefined : (imports, receive) => {
      instantiate(imports).then((result) => receive(result.instance, result.module), (error) => {
        fail(error instanceof LoadError ? error.message
                                        : 'No se ha podido cargar el planisferio (' + error.message + ').' + RETRY);
      });
      return {};
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        $('progress').max = Number(m[2]);
        $('progress').value = Number(m[1]);
      }
    },
    onAbort(what) {
      if (page.state === 'failed') return;  // said already
      fail(compileBlocked ? blockedText
                          : 'No se ha podido cargar o ejecutar el planisferio (' + what + ').' + RETRY);
    },
    onRuntimeInitialized() {
      page.timing.runtimeReady = performance.now();
      page.state = 'running';
      if (page.programArrived) page.programArrived();
    },
    arguments: window.noctivisoraLink ? window.noctivisoraLink.programArguments : [],
    preRun: [function () {
      if (window.noctivisoraLink) window.noctivisoraLink.preRun();
      // The browser's storage for the calibration: read before the program starts.
      Module.FS_mkdir('/persist');
      let done = false;
      const ready = (error) => {
        if (done) return;
        done = true;
        if (error) {
          page.storageErrors++;
          console.warn('noctivisora: storage', error);
        }
        Module.removeRunDependency('storage');
      };
      Module.addRunDependency('storage');
      try {
        Module.FS_mount(Module.IDBFS, {}, '/persist');
        Module.FS_syncfs(true, ready);
      } catch (error) {
        ready(error);
      }
      setTimeout(() => ready(new Error('the storage does not answer')), 3000);
    }],
  };

  // Offline: a service worker keeps the whole site (not for a page opened from
  // disk). When a new version has arrived whole and taken over, the page
  // says so: the next load shows it.
  if ('serviceWorker' in navigator && location.protocol !== 'file:' && !window.noctivisoraInline) {
    let controlled = Boolean(navigator.serviceWorker.controller);
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (controlled) {
        page.newVersion = true;
        showNote('Hay una nueva versión del planisferio: se verá al volver a cargar la página.');
      }
      controlled = true;
    });
    // Registered once the page and the program have arrived (and the
    // browser has fetched the icon): the worker then finds every file in
    // the HTTP cache instead of downloading it a second time.
    const register = () => {
      navigator.serviceWorker.register('sw.js').then(() => navigator.serviceWorker.ready).then(() => {
        page.offlineReady = true;
        if (recall('offline-told') !== '1') {
          remember('offline-told', '1');
          showNote('Esta página ya funciona sin conexión; el navegador permite instalarla como aplicación.');
        }
      }, (error) => console.warn('noctivisora: no offline copy', error));
    };
    const loaded = new Promise((resolve) => {
      if (document.readyState === 'complete') resolve();
      else window.addEventListener('load', resolve, { once: true });
    });
    Promise.all([loaded, new Promise((resolve) => { page.programArrived = resolve; })])
      .then(() => setTimeout(register, REGISTER_DELAY_MS));
  }

  // The single-file page carries the program in its next script.
  if (!window.noctivisoraInline) {
    const script = document.createElement('script');
    script.src = siteFile('noctivisora.js');
    script.onerror = () => fail(downloadFailed('noctivisora.js', 'sin respuesta del servidor'));
    document.body.appendChild(script);
  }
})();
