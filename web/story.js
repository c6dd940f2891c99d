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
  const enter = document.getElementById('enter');
  const speech = document.getElementById('speech');
  const promptLabel = document.getElementById('prompt');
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

  // The log. `open` is the line without a line end yet (a prompt, while the game waits). Each
  // cleared screen's lines sit in a block of their own, so that the oldest whole screens can go:
  // a long game keeps its last screens, and an answer costs the same at the first room as at the
  // thousandth.
  const keptScreens = 50;
  const keptLines = 2000;
  let screen = null;
  let lineCount = 0;
  let open = null;
  let run = null;
  let firstOfScreen = null;   // the first line added since the newest text was last in view
  // A line of one punctuation character repeated (the title's rulers): seen, not read out.
  const ruler = /^\s*([^\w\s])\1{2,}\s*$/;
  // Lines indented this far are centred (the title's); less is a real indent (a speech).
  const centredFrom = 12;
  // A menu entry: "1) ...", "(a) ...", "a) ...".
  const menuEntry = /^\(?\w{1,2}\)\s/;

  function startScreen() {
    screen = document.createElement('div');
    screen.className = 'screen';
    log.append(screen);
    while (log.childElementCount > keptScreens) dropOldest();
  }
  function dropOldest() {
    const oldest = log.firstElementChild;
    lineCount -= oldest.childElementCount;
    oldest.remove();
  }
  function lineElement() {
    if (open === null) {
      if (screen === null) startScreen();
      open = document.createElement('div');
      open.className = 'line';
      screen.append(open);
      firstOfScreen ??= open;
      // The current screen itself loses its oldest lines only when it alone is too long.
      if (++lineCount > keptLines) {
        if (log.childElementCount > 1) dropOldest();
        else {
          screen.firstElementChild.remove();
          --lineCount;
        }
      }
    }
    return open;
  }

  // The game's text was broken for 80 columns. A line it broke only at that edge runs on into the
  // next: a long line (60 columns or more) ending mid-sentence, then a line of text. Never a menu
  // entry, an indented or centred line, a ruler or a prompt, which the game laid out as lines.
  function plainText(line) {
    return line.dataset.prompt === undefined && line.dataset.ruler === undefined &&
      !line.classList.contains('clear') && line.textContent !== '' && !/^\s/.test(line.textContent) &&
      !menuEntry.test(line.textContent);
  }
  function runsOn(line, next) {
    return line !== null && plainText(line) && plainText(next) && line.textContent.length >= 60 &&
      !/[.!?:]$/.test(line.textContent);
  }

  function endLine(clear) {
    const line = lineElement();
    const text = line.textContent;
    if (clear) {
      // The empty line that keeps two screens apart, drawn as a rule.
      line.className = 'line clear';
      line.setAttribute('role', 'separator');
      open = null;
      run = null;
      lineCount -= 1;
      line.remove();
      if (screen.childElementCount === 0) screen.remove();
      startScreen();
      screen.append(line);
      ++lineCount;
      firstOfScreen = line;
      return;
    }
    if (ruler.test(text)) {
      line.dataset.ruler = '';
      line.setAttribute('aria-hidden', 'true');
    }
    const lead = text.match(/^ +/);
    const first = line.firstElementChild;
    if (lead !== null && lead[0].length >= centredFrom && first?.textContent.startsWith(lead[0])) {
      // The spaces stay in the text, out of the layout.
      line.classList.add('centred');
      const spaces = document.createElement('span');
      spaces.className = 'lead';
      spaces.textContent = lead[0];
      first.textContent = first.textContent.slice(lead[0].length);
      first.before(spaces);
    }
    const before = line.previousElementSibling;
    if (runsOn(before, line)) {
      before.classList.add('flow');
      line.classList.add('continued');
    }
    open = null;
    run = null;
    if (inStory() && line !== asked && line.dataset.ruler === undefined) say(spoken(line));
  }

  // What the reader hears of a line: its text but the answer typed into it (the input spoke
  // that as it was typed).
  function spoken(line) {
    let text = '';
    for (const part of line.childNodes) {
      if (part.nodeType !== Node.ELEMENT_NODE) text += part.textContent;
      else if (!part.classList.contains('typed') && !part.classList.contains('lead')) text += part.textContent;
    }
    return text.trim();
  }

  // Lines reach assistive technology through one visually hidden live region, apart from the log
  // (which is not live, so showing it reads nothing), one line in each update, `sayEvery` apart:
  // Chromium hands the lines of one update, or of updates closer together, to the reader in no
  // set order, and Orca speaks them in that order (it swapped lines at 120 and 150 ms, never at
  // 175 or 200: doc/listening.md). Blank lines and rulers take no turn. An answer drops what the
  // old screen had not said yet, and a screen's prompt is the last it says.
  const sayEvery = 175;  // ms
  let toSay = [];
  let sayTimer = null;
  let afterSaid = null;
  // Keys that come faster than any answer (a burst typed into the game at once) leave only the
  // newest lines waiting.
  const keptToSay = 200;
  function say(text) {
    if (text === '') return;
    if (toSay.push(text) > keptToSay) toSay.shift();
    if (sayTimer === null) sayTimer = setTimeout(sayNext, 0);
  }
  function sayNext() {
    sayTimer = null;
    const text = toSay.shift();
    if (text === undefined) {
      const then = afterSaid;
      afterSaid = null;
      then?.();
      return;
    }
    const item = document.createElement('div');
    item.textContent = text;
    speech.append(item);
    if (speech.childElementCount > 8) speech.firstElementChild.remove();
    game.handed?.push(text);
    sayTimer = setTimeout(sayNext, sayEvery);
  }
  function hush() {
    toSay = [];
    afterSaid = null;
    if (sayTimer !== null) clearTimeout(sayTimer);
    sayTimer = null;
    speech.replaceChildren();
  }
  // Once everything queued has been handed over (at once when nothing is).
  function whenSaid(then) {
    afterSaid = then;
    if (sayTimer === null) sayTimer = setTimeout(sayNext, 0);
  }
  game.storyPending = () => toSay.length + (sayTimer === null ? 0 : 1);
  game.say = (text) => {
    if (inStory()) say(text);
  };

  // Bytes: 1 or 2 (a typed run) and '@' + colour start a run, \n ends a line, \f ends the line
  // of a cleared screen; anything else is text.
  let answerAt = null;
  let asked = null;  // the prompt line last said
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
        const line = lineElement();
        run = document.createElement('span');
        run.className = `c${(bytes[++i] - 64) & 15}`;
        if (byte === 2) {
          // The answer was heard as it was typed: the input speaks it, the log does not again.
          run.classList.add('typed');
          run.setAttribute('aria-hidden', 'true');
          // Kept apart from a prompt that ends without a space, as a terminal's cursor would not.
          if (!/(^|\s)$/.test(line.textContent)) run.classList.add('apart');
        }
        line.append(run);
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

  // The input is named by the prompt it answers, shown beside it; the prompt is the last thing
  // said for its screen, and the newest text stays in sight.
  function showPrompt() {
    const prompt = open === null ? '' : open.textContent.trim();
    for (const line of log.querySelectorAll('.asking')) line.classList.remove('asking');
    if (open !== null && prompt !== '') {
      open.dataset.prompt = '';
      open.classList.add('asking');
    }
    input.setAttribute('aria-label', prompt === '' ? 'Answer' : prompt);
    promptLabel.textContent = prompt;
    if (!inStory()) return;
    if (open !== null && open !== asked && prompt !== '') {
      asked = open;
      say(spoken(open));
    }
    scrollToNewest();
  }
  function scrollToNewest() {
    const bottom = log.scrollHeight - log.clientHeight;
    if (firstOfScreen !== null && firstOfScreen.isConnected) {
      const top = firstOfScreen.getBoundingClientRect().top - log.getBoundingClientRect().top + log.scrollTop;
      log.scrollTop = Math.min(top, bottom);
    } else {
      log.scrollTop = bottom;
    }
    firstOfScreen = null;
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
    hush();  // what the old screen had not said yet is gone with it
    answerAt = performance.now();
    game.type(`${line}\r`);
  });

  // The end of a game: its last lines stay, and the offer of another follows them in the log,
  // focused (and so read) once everything before it has been said. The input waits for the
  // next game.
  let offer = null;
  let armed = false;
  window.addEventListener('mudfangs:ended', () => {
    input.disabled = true;
    enter.disabled = true;
    const block = document.createElement('div');
    block.className = 'line again';
    offer = document.createElement('button');
    offer.type = 'button';
    offer.textContent = again.textContent;
    offer.addEventListener('click', () => {
      if (armed) game.restart();
    });
    block.append(offer);
    if (screen === null) startScreen();
    screen.append(block);
    ++lineCount;
    promptLabel.textContent = '';
    // The key that ended the game must not also start the next: only a key pressed anew, or a
    // pointer, takes up the offer.
    armed = false;
    if (inStory()) {
      whenSaid(() => {
        if (offer === null) return;
        offer.focus();
        scrollToNewest();
      });
    }
  });
  const arm = () => { armed = true; };
  window.addEventListener('keyup', arm, true);
  window.addEventListener('pointerdown', arm, true);
  window.addEventListener('mudfangs:restart', () => {
    hush();
    if (offer !== null) {
      offer.replaceWith(offer.textContent);
      offer = null;
    }
    input.disabled = false;
    enter.disabled = false;
    input.setAttribute('aria-label', 'Answer');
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
      // Nothing already in the log is said again: the focus names the prompt.
      asked = open;
      fitViewport();
      showPrompt();
    } else {
      hush();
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
    const grid = terminal.querySelector('.xterm-screen');
    const height = grid ? grid.getBoundingClientRect().height / game.term.rows : 0;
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
    game.focus();  // the answer typed next goes to the game, not to the box
  });
  setContrast(recall(contrastKey) === 'on');

  // A tap anywhere on the story, away from a control, goes back to the input.
  story.addEventListener('click', (event) => {
    if (event.target.closest('button, input, a') === null && !game.ended()) input.focus();
  });

  show(initialView());
  game.focus();
})();
