// The story view: the game's lines as HTML text that reflows to any width, read by a real input
// field. The lines and their colour runs come from the game's own line follower (see
// src/platform/browser.hpp for their bytes), the same that writes the terminal's plain mode, so
// the log holds what a plain transcript holds. The screen view (xterm.js) follows the same game
// all along: switching views loses nothing.
'use strict';

(() => {
  const game = window.mudfangs;
  const root = document.documentElement;
  const terminal = document.getElementById('terminal');
  const story = document.getElementById('story');
  const log = document.getElementById('log');
  const form = document.getElementById('answer');
  const input = document.getElementById('line');
  const skip = document.getElementById('skip');
  const screenButton = document.getElementById('view-screen');
  const storyButton = document.getElementById('view-story');
  const contrast = document.getElementById('contrast');
  const again = document.getElementById('again');
  const viewKey = 'mudfangs/view';
  const contrastKey = 'mudfangs/high-contrast';

  // localStorage may refuse even a look (some private modes): the choice is then not kept.
  function recall(key) {
    try {
      return window.localStorage.getItem(key);
    } catch {
      return null;
    }
  }
  function remember(key, value) {
    try {
      window.localStorage.setItem(key, value);
    } catch {
      // played on without remembering
    }
  }

  // The log. `open` is the line without a line end yet (a prompt, while the game waits).
  let open = null;
  let run = null;
  let newScreen = false;      // the next line starts a screen drawn after a clear
  let firstOfScreen = null;   // that line, to be scrolled into view
  // A line of one punctuation character repeated (the title's rulers): seen, not read out.
  const ruler = /^\s*([^\w\s])\1{2,}\s*$/;

  // Lines are shown at once but handed to assistive technology one at a time, each in an update
  // of its own: Chromium reports the lines of one update in no particular order, and Orca
  // announced them in that order. A screen reader takes far longer to speak a line than this.
  const hearEvery = 250;  // ms
  const unheard = [];
  function hear() {
    const line = unheard.shift();
    if (line.dataset.ruler === undefined) line.removeAttribute('aria-hidden');
    if (unheard.length > 0) setTimeout(hear, hearEvery);
  }
  game.storyPending = () => unheard.length;
  function lineElement() {
    if (open === null) {
      open = document.createElement('div');
      open.className = 'line';
      open.setAttribute('aria-hidden', 'true');
      if (unheard.push(open) === 1) setTimeout(hear, 0);
      log.append(open);
      if (newScreen) {
        newScreen = false;
        firstOfScreen = open;
      }
    }
    return open;
  }

  function endLine(clear) {
    const line = lineElement();
    if (clear) {
      // The empty line that keeps two screens apart, drawn as a rule.
      line.className = 'line clear';
      line.setAttribute('role', 'separator');
      newScreen = true;
    } else if (ruler.test(line.textContent)) {
      line.dataset.ruler = '';
      line.setAttribute('aria-hidden', 'true');
    }
    open = null;
    run = null;
  }

  // Bytes: 1 or 2 (a typed run) and '@' + colour start a run, \n ends a line, \f ends the line
  // of a cleared screen; anything else is text.
  let answerAt = null;
  game.story = (bytes) => {
    story.classList.add('begun');
    let text = '';
    const flush = () => {
      if (text === '') return;
      if (run === null) {
        run = document.createElement('span');
        lineElement().append(run);
      }
      run.append(text);
      text = '';
    };
    for (let i = 0; i < bytes.length; ++i) {
      const byte = bytes[i];
      if (byte === 1 || byte === 2) {
        flush();
        run = document.createElement('span');
        run.className = `c${(bytes[++i] - 64) & 15}`;
        // The answer was heard as it was typed: the input speaks it, the log does not again.
        if (byte === 2) run.setAttribute('aria-hidden', 'true');
        lineElement().append(run);
      } else if (byte === 10 || byte === 12) {
        flush();
        endLine(byte === 12);
      } else {
        text += String.fromCharCode(byte);
      }
    }
    flush();
    showPrompt();
    // Enter to the answer in the log, for the measurement (mudfangs.answerTimes = []).
    if (answerAt !== null) game.answerTimes?.push(performance.now() - answerAt);
    answerAt = null;
  };

  // The input is named by the prompt it answers, and the newest text stays in sight.
  function showPrompt() {
    const prompt = open === null ? '' : open.textContent.trim();
    input.setAttribute('aria-label', prompt === '' ? 'Answer' : prompt);
    if (!inStory()) return;
    if (firstOfScreen !== null) {
      firstOfScreen.scrollIntoView({ block: 'start' });
      firstOfScreen = null;
      if (form.getBoundingClientRect().bottom > story.getBoundingClientRect().bottom) return;
    }
    form.scrollIntoView({ block: 'end' });
  }

  // Enter (a key, a phone keyboard's action key, the Enter control) sends the whole line: the
  // text got there by keys, composition, paste or dictation, whichever it was.
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    if (game.ended()) return;
    let line = '';
    for (const ch of input.value) {
      const code = ch.charCodeAt(0);
      if (code >= 32 && code < 127) line += ch;
    }
    input.value = '';
    input.focus();  // after a tap on the Enter control too, the next answer goes here
    answerAt = performance.now();
    game.type(`${line}\r`);
  });

  // The end of a game: its last lines stay, and the offer of another follows them in the log.
  let offer = null;
  let armed = false;
  window.addEventListener('mudfangs:ended', () => {
    const block = document.createElement('div');
    block.className = 'line again';
    offer = document.createElement('button');
    offer.type = 'button';
    offer.textContent = again.textContent;
    offer.addEventListener('click', () => {
      if (armed) game.restart();
    });
    block.append(offer);
    log.append(block);
    // The key that ended the game must not also start the next: only a key pressed anew, or a
    // pointer, takes up the offer.
    armed = false;
    if (inStory()) {
      offer.focus();
      offer.scrollIntoView({ block: 'end' });
    }
  });
  const arm = () => { armed = true; };
  window.addEventListener('keyup', arm, true);
  window.addEventListener('pointerdown', arm, true);
  window.addEventListener('mudfangs:restart', () => {
    if (offer !== null) {
      offer.replaceWith(offer.textContent);
      offer = null;
    }
    if (inStory()) input.focus();
    if (open !== null) endLine(false);
    endLine(true);  // the next game starts below a rule, as a new screen does
  });

  // The two views.
  function inStory() {
    return root.classList.contains('story-view');
  }
  function show(view) {
    const storyView = view === 'story';
    root.classList.toggle('story-view', storyView);
    story.hidden = !storyView;
    terminal.hidden = storyView;
    terminal.inert = storyView;  // out of the accessibility tree as well as out of sight
    screenButton.setAttribute('aria-pressed', String(!storyView));
    storyButton.setAttribute('aria-pressed', String(storyView));
    game.focus = storyView ? () => (offer ?? input).focus() : () => game.term.focus();
    if (storyView) {
      fitViewport();
      showPrompt();
    } else {
      game.openScreen();
    }
  }
  function choose(view) {
    remember(viewKey, view);
    show(view);
    game.focus();
  }
  screenButton.addEventListener('click', () => choose('screen'));
  storyButton.addEventListener('click', () => choose('story'));
  skip.addEventListener('click', (event) => {
    event.preventDefault();
    choose('story');
  });

  // The story where the grid would be too small to read, or on a touch-first narrow screen.
  function automatic() {
    if (window.matchMedia('(pointer: coarse)').matches && window.innerWidth < 700) return 'story';
    game.openScreen();  // the grid's cells are measured as drawn
    const screen = terminal.querySelector('.xterm-screen');
    const height = screen ? screen.getBoundingClientRect().height / game.term.rows : 0;
    return height > 0 && height < 10 ? 'story' : 'screen';
  }
  function initialView() {
    const asked = new URLSearchParams(window.location.search).get('view');
    if (asked === 'story' || asked === 'screen') return asked;
    const kept = recall(viewKey);
    if (kept === 'story' || kept === 'screen') return kept;
    return automatic();
  }

  // A phone's on-screen keyboard shrinks the visual viewport, not the layout one: the page
  // follows it so that the input and the last line stay in sight.
  function fitViewport() {
    const viewport = window.visualViewport;
    if (!viewport || !inStory()) return;
    root.style.setProperty('--story-height', `${viewport.height}px`);
    showPrompt();
  }
  window.visualViewport?.addEventListener('resize', fitViewport);

  // The palette lifted to at least 4.5:1 on black, each colour keeping its hue: mixed with white
  // no further than it must be. The story view always shows it (its classes take the game's colour
  // numbers); the screen view with "High contrast", as a theme of xterm.js, which writes its
  // colours into a style sheet rather than into style attributes that the page's policy refuses.
  function contrastOnBlack(rgb) {
    const linear = rgb.map((c) => {
      const v = c / 255;
      return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    });
    const luminance = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
    return (luminance + 0.05) / 0.05;
  }
  function lift(hex) {
    const rgb = [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));
    for (let step = 0; step <= 255; ++step) {
      const mixed = rgb.map((c) => Math.round(c + ((255 - c) * step) / 255));
      if (contrastOnBlack(mixed) >= 4.5) {
        return `#${mixed.map((c) => c.toString(16).padStart(2, '0')).join('')}`;
      }
    }
    return '#ffffff';
  }
  const exactTheme = { ...game.term.options.theme };
  // Black stays: it is every cell's background, and the game writes no text in it.
  const unlifted = new Set(['background', 'cursorAccent', 'black']);
  const liftedTheme = Object.fromEntries(Object.entries(exactTheme).map(([name, colour]) =>
    [name, unlifted.has(name) ? colour : lift(colour)]));
  // The game's colour numbers in xterm.js's names (its ANSI order puts blue fourth, not first).
  const ansi = ['black', 'blue', 'green', 'cyan', 'red', 'magenta', 'yellow', 'white'];
  const bright = ansi.map((name) => `bright${name[0].toUpperCase()}${name.slice(1)}`);
  [...ansi, ...bright].forEach((name, number) => {
    root.style.setProperty(`--c${number}`, lift(exactTheme[name]));
  });

  function setContrast(high) {
    contrast.checked = high;
    game.term.options.theme = high ? liftedTheme : exactTheme;
  }
  contrast.addEventListener('change', () => {
    remember(contrastKey, contrast.checked ? 'on' : 'off');
    setContrast(contrast.checked);
  });
  setContrast(recall(contrastKey) === 'on');

  // A tap anywhere on the story, away from a control, goes back to the input.
  story.addEventListener('click', (event) => {
    if (event.target.closest('button, input, a') === null && !game.ended()) input.focus();
  });

  show(initialView());
  game.focus();
})();
