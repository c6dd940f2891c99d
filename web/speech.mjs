// What assistive technology hears of the story: one visually hidden live region, apart from the
// log (which is not live, so showing it reads nothing), fed one line in each update, `sayEvery`
// apart. Chromium hands the lines of one update, or of updates closer together, to the reader in
// no set order, and Orca speaks them in that order (it swapped lines at 120 and 150 ms, never at
// 175 or 200: doc/listening.md). An answer hushes what the old screen had not said yet.
const sayEvery = 175;  // ms
// Keys that come faster than any answer (a burst typed into the game at once) leave only the
// newest lines waiting.
const keptToSay = 200;
// The last few lines stay in the region; older ones go, unannounced.
const keptSaid = 8;

// `record(text)` sees each line as it is handed over.
export function createSpeech(region, record) {
  let toSay = [];
  let timer = null;
  let afterSaid = null;

  function next() {
    timer = null;
    const text = toSay.shift();
    if (text === undefined) {
      const then = afterSaid;
      afterSaid = null;
      then?.();
      return;
    }
    const item = document.createElement('div');
    item.textContent = text;
    region.append(item);
    if (region.childElementCount > keptSaid) region.firstElementChild.remove();
    record(text);
    timer = setTimeout(next, sayEvery);
  }

  return {
    say(text) {
      if (text === '') return;
      if (toSay.push(text) > keptToSay) toSay.shift();
      if (timer === null) timer = setTimeout(next, 0);
    },
    hush() {
      toSay = [];
      afterSaid = null;
      if (timer !== null) clearTimeout(timer);
      timer = null;
      region.replaceChildren();
    },
    // Once everything queued has been handed over (at once when nothing is).
    whenSaid(then) {
      afterSaid = then;
      if (timer === null) timer = setTimeout(next, 0);
    },
    pending: () => toSay.length + (timer === null ? 0 : 1),
  };
}
