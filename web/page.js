// The page side of the web edition: xterm.js draws what the game's ANSI encoder writes, and the
// keys it reports wait in a queue until the game asks for one. The game itself is mudfangs.js.
'use strict';

(() => {
  const cols = 80;
  const rows = 25;
  // The standard 16-colour text palette, in ANSI order (the encoder sends brown as yellow).
  const theme = {
    background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa', cursorAccent: '#000000',
    black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
    blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa',
    brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55', brightYellow: '#ffff55',
    brightBlue: '#5555ff', brightMagenta: '#ff55ff', brightCyan: '#55ffff', brightWhite: '#ffffff',
  };
  const term = new Terminal({
    cols, rows, theme, scrollback: 0, screenReaderMode: true, fontSize: 16,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
    drawBoldTextInBrightColors: false, minimumContrastRatio: 1, customGlyphs: false,
  });
  const again = document.getElementById('again');
  const notice = document.getElementById('notice');
  // A touch screen is tapped, not clicked.
  if (window.matchMedia('(pointer: coarse)').matches) {
    again.textContent = again.textContent.replace('click', 'tap');
  }

  // Keys typed and not yet read by the game, as bytes; a game waiting for one parks here.
  let queue = [];
  let waiter = null;
  let ended = false;
  let endedWaiter = null;
  // Writes handed to xterm.js that it has not yet parsed into its buffer.
  let pendingWrites = 0;
  let settleWaiters = [];
  // Key to echo: the time of the last key event not yet followed by a drawn change. The times
  // are kept only when a measurement asks for them (mudfangs.echoTimes = []).
  let keyAt = null;
  // xterm.js is laid out, drawn and fitted only once the screen view is shown: until then it
  // parses the game's bytes into its buffer all the same, so the screen it opens on is exact. On
  // a phone, which starts in the story view, that is most of the first load's main-thread work.
  let opened = false;

  function isSettled() {
    return pendingWrites === 0 && queue.length === 0 && (waiter !== null || ended);
  }
  // When the first screen (the title) stood drawn: for the start-up measurement.
  let firstDrawnAt = null;
  function checkSettled() {
    if (!isSettled()) return;
    if (firstDrawnAt === null) {
      firstDrawnAt = 0;
      requestAnimationFrame(() => {
        firstDrawnAt = performance.now();
        performance.mark('mudfangs-title');  // for Lighthouse's timings
      });
    }
    const waiting = settleWaiters;
    settleWaiters = [];
    for (const resolve of waiting) resolve();
  }

  term.attachCustomKeyEventHandler((event) => {
    if (event.type === 'keydown' && keyAt === null) keyAt = event.timeStamp;
    return true;
  });

  term.onData((data) => {
    if (ended) {
      if (data.includes('\r')) restart();
      return;
    }
    type(data);
  });

  // Keys for the game, from either view; a game waiting for one gets the first.
  function type(data) {
    if (ended) return;
    for (const ch of data) {
      const code = ch.charCodeAt(0);
      if (code < 128) queue.push(code);
    }
    if (waiter !== null && queue.length > 0) {
      const resolve = waiter;
      waiter = null;
      resolve(queue.shift());
    }
  }

  function write(bytes) {
    ++pendingWrites;
    term.write(bytes, () => {
      --pendingWrites;
      if (keyAt !== null && pendingWrites === 0) {
        window.mudfangs.echoTimes?.push(performance.now() - keyAt);
        keyAt = null;
      }
      checkSettled();
    });
  }

  function restart() {
    ended = false;
    again.hidden = true;
    queue = [];
    keyAt = null;
    // A full reset (RIS) through the write queue, so that it lands after anything still queued.
    write(new Uint8Array([0x1b, 0x63]));
    window.mudfangs.focus();
    window.dispatchEvent(new Event('mudfangs:restart'));
    const resolve = endedWaiter;
    endedWaiter = null;
    if (resolve) resolve();
  }
  again.addEventListener('click', restart);

  // Grows or shrinks the font until the 80 by 25 grid fills the window, leaving a line below it.
  function fit() {
    if (!opened) return;
    const screen = term.element.querySelector('.xterm-screen');
    const lineBelow = again.getBoundingClientRect().height || 24;
    const bar = document.getElementById('views')?.getBoundingClientRect().height ?? 0;
    const width = window.innerWidth * 0.98;
    const height = window.innerHeight * 0.96 - lineBelow * 2 - bar;
    for (let step = 0; step < 4; ++step) {
      const box = screen.getBoundingClientRect();
      if (box.width === 0 || box.height === 0) return;
      const scale = Math.min(width / box.width, height / box.height);
      const size = Math.max(6, Math.floor(term.options.fontSize * scale * 2) / 2);
      if (size === term.options.fontSize) return;
      term.options.fontSize = size;
    }
  }

  function pageSeed() {
    const given = new URLSearchParams(window.location.search).get('seed');
    if (given === null) return -1;
    if (/^[0-9]{1,10}$/.test(given) && Number(given) <= 4294967295) return Number(given);
    notice.textContent = `The seed must be a whole number from 0 to 4294967295, not "${given}": ` +
      'this game is seeded from the clock.';
    notice.hidden = false;
    return -1;
  }
  const seed = pageSeed();

  window.mudfangs = {
    term,
    echoTimes: null,
    write,
    type,
    restart,
    fit,
    focus: () => term.focus(),
    // The story view's lines (see story.js), as the game's line follower sends them.
    story: () => {},
    takeByte: () => (queue.length > 0 ? queue.shift() : -1),
    waitByte: () => new Promise((resolve) => {
      waiter = resolve;
      checkSettled();
    }),
    seed: () => seed,
    playAgain: () => new Promise((resolve) => {
      ended = true;
      queue = [];
      endedWaiter = resolve;
      again.hidden = false;
      fit();
      window.dispatchEvent(new Event('mudfangs:ended'));
      checkSettled();
    }),
    // For tests and measurements: resolves once the game waits for a key with nothing typed
    // unread and xterm.js has drawn everything it was sent, or once the game has ended.
    settled: () => new Promise((resolve) => {
      settleWaiters.push(resolve);
      checkSettled();
    }),
    ended: () => ended,
    // A tab that played unsaved while another held the saved game has claimed it and saved.
    savingNow: () => {
      notice.textContent = 'No other tab holds the saved game now: this game is saved.';
      notice.hidden = false;
      window.mudfangs.say?.(notice.textContent);
    },
    firstDrawnAt: () => firstDrawnAt,
  };
  window.Module = {
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };
  // Opened from a file, the page may not fetch the wasm: it comes as a script of its bytes.
  // Otherwise its compiling starts here, off the main thread, while the page sets itself up,
  // rather than once mudfangs.js runs; a host that sends it with another type gets it compiled
  // from its bytes.
  if (window.location.protocol !== 'file:') {
    const compiled = fetch('mudfangs.wasm', { credentials: 'same-origin' }).then((response) => {
      if (!response.ok) throw new Error(`mudfangs.wasm: ${response.status}`);
      return WebAssembly.compileStreaming(response.clone())
        .catch(() => response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)));
    });
    window.Module.instantiateWasm = (imports, receive) => {
      compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((error) => console.error(error));
      return {};
    };
  } else {
    window.Module.instantiateWasm = (imports, receive) => {
      const script = document.createElement('script');
      script.src = 'mudfangs-wasm.js';
      script.addEventListener('load', () => {
        const bytes = Uint8Array.from(atob(window.mudfangsWasm), (c) => c.charCodeAt(0));
        WebAssembly.instantiate(bytes, imports)
          .then(({ instance, module }) => receive(instance, module));
      });
      document.head.append(script);
      return {};
    };
  }

  function openScreen() {
    if (opened) {
      fit();
      return;
    }
    opened = true;
    term.open(document.getElementById('terminal'));
    fit();
    window.addEventListener('resize', fit);
  }
  window.mudfangs.openScreen = openScreen;
})();
