// The bridge between the game (mudfangs.js, whose calls into the page are in
// src/platform/browser.cpp) and the page: window.mudfangs, defined here once. The game writes its
// screen to the screen view and its lines to the story view, and waits for keys, which either
// view types into a queue here; the story view plugs its own side in with connectStory.
import { storageKeys } from './storage-keys.mjs';

export function createBridge({ screen, again, notice, seed }) {
  const { term } = screen;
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
  // When the first screen (the title) stood drawn: for the start-up measurement.
  let firstDrawnAt = null;
  // The story view's side, until it connects: nothing shown, the focus to the grid.
  let storyView = { story() {}, focus: () => term.focus(), say() {}, pending: () => 0 };

  function isSettled() {
    return pendingWrites === 0 && queue.length === 0 && (waiter !== null || ended);
  }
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
        bridge.echoTimes?.push(performance.now() - keyAt);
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
    bridge.focus();
    window.dispatchEvent(new Event('mudfangs:restart'));
    const resolve = endedWaiter;
    endedWaiter = null;
    if (resolve) resolve();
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
  again.addEventListener('click', restart);

  const bridge = {
    // What the game calls.
    write,
    // The story view's lines, as the game's screen-to-lines converter sends them.
    story: (bytes) => storyView.story(bytes),
    takeByte: () => (queue.length > 0 ? queue.shift() : -1),
    waitByte: () => new Promise((resolve) => {
      waiter = resolve;
      checkSettled();
    }),
    seed: () => seed,
    keys: storageKeys,
    playAgain: () => new Promise((resolve) => {
      ended = true;
      queue = [];
      endedWaiter = resolve;
      again.hidden = false;
      screen.fit();
      window.dispatchEvent(new Event('mudfangs:ended'));
      checkSettled();
    }),
    // A tab that played unsaved while another held the saved game has claimed it and saved.
    savingNow: () => {
      notice.textContent = 'No other tab holds the saved game now: this game is saved.';
      notice.hidden = false;
      storyView.say(notice.textContent);
    },

    // What the views call.
    term,
    type,
    restart,
    fit: screen.fit,
    openScreen: screen.open,
    focus: () => storyView.focus(),
    ended: () => ended,
    connectStory: (view) => { storyView = view; },

    // For tests and measurements: resolves once the game waits for a key with nothing typed
    // unread and xterm.js has drawn everything it was sent, or once the game has ended.
    settled: () => new Promise((resolve) => {
      settleWaiters.push(resolve);
      checkSettled();
    }),
    firstDrawnAt: () => firstDrawnAt,
    storyPending: () => storyView.pending(),
    echoTimes: null,    // key to echo, when an array
    answerTimes: null,  // Enter to the answer in the story view, when an array
    handed: null,       // the lines handed to assistive technology, when an array
  };
  return bridge;
}
