// The story view: the game's lines as HTML text that reflows to any width (the log,
// story-log.mjs), read by a real input field, heard through a live region of its own
// (speech.mjs). The screen view (xterm.js) follows the same game all along: switching views
// loses nothing. This file ties them to the page: the prompt, the answers, the end of a game,
// the view switch and the high-contrast choice.
import { gameColours, lift, liftedTheme, theme } from './palette.mjs';
import { createSpeech } from './speech.mjs';
import { createLog, spoken } from './story-log.mjs';

const game = window.mudfangs;
const root = document.documentElement;
const terminal = document.getElementById('terminal');
const story = document.getElementById('story');
const logElement = document.getElementById('log');
const form = document.getElementById('answer');
const input = document.getElementById('line');
const enter = document.getElementById('enter');
const promptLabel = document.getElementById('prompt');
const skip = document.getElementById('skip');
const screenButton = document.getElementById('view-screen');
const storyButton = document.getElementById('view-story');
const contrast = document.getElementById('contrast');
const again = document.getElementById('again');
const { view: viewKey, contrast: contrastKey } = game.keys;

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

function inStory() {
  return root.classList.contains('story-view');
}

const speech = createSpeech(document.getElementById('speech'), (text) => game.handed?.push(text));
let asked = null;  // the prompt line last said
const log = createLog(logElement, (line) => {
  if (inStory() && line !== asked && line.dataset.ruler === undefined) speech.say(spoken(line));
});

// The input is named by the prompt it answers, shown beside it; the prompt is the last thing
// said for its screen, and the newest text stays in sight.
let asking = null;  // the prompt line shown beside the input, out of sight in the log
function showPrompt() {
  const open = log.open();
  const prompt = open === null ? '' : open.textContent.trim();
  asking?.classList.remove('asking');
  asking = open !== null && prompt !== '' ? open : null;
  if (asking !== null) {
    asking.dataset.prompt = '';
    asking.classList.add('asking');
  }
  input.setAttribute('aria-label', prompt === '' ? 'Answer' : prompt);
  promptLabel.textContent = prompt;
  if (!inStory()) return;
  if (open !== null && open !== asked && prompt !== '') {
    asked = open;
    speech.say(spoken(open));
  }
  scrollToNewest();
}
function scrollToNewest() {
  const bottom = logElement.scrollHeight - logElement.clientHeight;
  const first = log.takeFirstNew();
  if (first !== null && first.isConnected) {
    const top = first.getBoundingClientRect().top - logElement.getBoundingClientRect().top +
      logElement.scrollTop;
    logElement.scrollTop = Math.min(top, bottom);
  } else {
    logElement.scrollTop = bottom;
  }
}

let answerAt = null;
let offer = null;
game.connectStory({
  story(bytes) {
    story.classList.add('begun');
    log.add(bytes);
    showPrompt();
    // Enter to the answer in the log, for the measurement (mudfangs.answerTimes = []).
    if (answerAt !== null) game.answerTimes?.push(performance.now() - answerAt);
    answerAt = null;
  },
  focus: () => (inStory() ? (offer ?? input).focus() : game.term.focus()),
  say: (text) => {
    if (inStory()) speech.say(text);
  },
  pending: speech.pending,
});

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
  speech.hush();  // what the old screen had not said yet is gone with it
  answerAt = performance.now();
  game.type(`${line}\r`);
});

// The end of a game: its last lines stay, and the offer of another follows them in the log,
// focused (and so read) once everything before it has been said. The input waits for the
// next game.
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
  log.append(block);
  promptLabel.textContent = '';
  // The key that ended the game must not also start the next: only a key pressed anew, or a
  // pointer, takes up the offer.
  armed = false;
  if (inStory()) {
    speech.whenSaid(() => {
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
  speech.hush();
  if (offer !== null) {
    offer.replaceWith(offer.textContent);
    offer = null;
  }
  input.disabled = false;
  enter.disabled = false;
  input.setAttribute('aria-label', 'Answer');
  if (inStory()) input.focus();
  if (log.open() !== null) log.endLine(false);
  log.endLine(true);  // the next game starts below a rule, as a new screen does
});

// The two views.
function show(view) {
  const storyView = view === 'story';
  root.classList.toggle('story-view', storyView);
  story.hidden = !storyView;
  terminal.hidden = storyView;
  terminal.inert = storyView;  // out of the accessibility tree as well as out of sight
  screenButton.setAttribute('aria-pressed', String(!storyView));
  storyButton.setAttribute('aria-pressed', String(storyView));
  if (storyView) {
    // Nothing already in the log is said again: the focus names the prompt.
    asked = log.open();
    fitViewport();
    showPrompt();
  } else {
    speech.hush();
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

// The story view always shows the lifted palette (its classes take the game's colour numbers);
// the screen view with "High contrast", as a theme of xterm.js, which writes its colours into a
// style sheet rather than into style attributes that the page's policy refuses.
gameColours.forEach((name, number) => {
  root.style.setProperty(`--c${number}`, lift(theme[name]));
});
function setContrast(high) {
  contrast.checked = high;
  game.term.options.theme = high ? liftedTheme : theme;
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
