// The story view on a phone: controls a thumb can hit, a prompt that stays in reach, text laid out
// for the width, and a log that stays the same size however long the game.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  answer, differenceFromModel, openGame, plainTranscript, settled, startBrowser, storyText,
  typeKeys, winningGame,
} from './harness.mjs';

const seed = 7;
const touch = { deviceScaleFactor: 2, isMobile: true, hasTouch: true };
let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

// The controls shown and smaller than 44 by 44 CSS px.
function smallControls(page) {
  return page.$$eval('button, input, a', (controls) => controls.filter((control) => {
    const box = control.getBoundingClientRect();
    return control.checkVisibility() && control.id !== 'skip' && (box.width < 44 || box.height < 44);
  }).map((control) => control.id || control.textContent));
}

describe('controls for a thumb', () => {
  test('every control is 44 px or more; the switch and the high-contrast box leave the focus with the game', async () => {
    const page = await openGame(session, seed, { width: 375, height: 667, ...touch });
    assert.deepEqual(await smallControls(page), []);
    // High contrast changes only the screen view: the story view does not show it.
    assert.equal(await page.$eval('#contrast', (box) => box.checkVisibility()), false);
    await page.tap('#view-screen');
    assert.equal(await page.evaluate(() => document.activeElement.className), 'xterm-helper-textarea');
    assert.deepEqual(await smallControls(page), []);
    await page.tap('#contrast');
    assert.equal(await page.evaluate(() => document.activeElement.className), 'xterm-helper-textarea');
    await typeKeys(page, '1\r');
    assert.equal(await differenceFromModel(page, seed, '1\r'), null);
    await page.tap('#view-story');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'line');
    await answer(page, '');
    assert.equal(await differenceFromModel(page, seed, '1\r\r'), null);
    await typeKeys(page, '\x04');
    assert.deepEqual(await smallControls(page), []);
    await page.close();
  });
});

// Where the lines of the log sit, as laid out: text rows, centring, what runs on.
function layout(page) {
  return page.evaluate(() => {
    const rows = (element) => {
      const range = document.createRange();
      range.selectNodeContents(element);
      return [...range.getClientRects()].filter((box) => box.width > 0);
    };
    const lines = [...document.querySelectorAll('#log .line:not(.clear):not(.asking)')];
    const faults = [];
    const menuEntry = /^\(?\w{1,2}\)\s/;
    for (const line of lines) {
      const text = line.textContent;
      const ran = line.classList.contains('flow') || line.classList.contains('continued');
      if (ran && (line.dataset.prompt !== undefined || menuEntry.test(text) || /^\s/.test(text))) {
        faults.push(`joined: ${text}`);
      }
      if (line.dataset.ruler !== undefined && line.getBoundingClientRect().height > 1.5 * parseFloat(getComputedStyle(line).lineHeight)) {
        faults.push(`ruler wrapped: ${text}`);
      }
      if (line.classList.contains('centred')) {
        const box = line.getBoundingClientRect();
        const [first] = rows(line);
        const left = first.left - box.left;
        const right = box.right - first.right;
        if (Math.abs(left - right) > 2) faults.push(`not centred (${left} ${right}): ${text}`);
      }
      if (line.classList.contains('flow')) {
        // The next line's text starts on the row where this one's ends, or its first word
        // would not have fitted there.
        const last = rows(line).at(-1);
        const next = line.nextElementSibling;
        const word = document.createRange();
        const start = document.createTreeWalker(next, NodeFilter.SHOW_TEXT).nextNode();
        word.setStart(start, 0);
        word.setEnd(start, start.textContent.indexOf(' ') > 0 ? start.textContent.indexOf(' ') : start.textContent.length);
        const first = word.getBoundingClientRect();
        const room = line.parentElement.getBoundingClientRect().right - last.right;
        if (Math.abs(last.top - first.top) > 1 && room > first.width + 12) faults.push(`not run on: ${text}`);
      }
    }
    return { faults, joined: lines.filter((line) => line.classList.contains('flow')).length };
  });
}

// The prompt, the input and the Enter control inside the viewport, and the newest screen's first
// line in sight in the log.
function inReach(page) {
  return page.evaluate(() => {
    const height = window.visualViewport.height;
    const out = ['#prompt', '#line', '#enter'].filter((selector) => {
      const box = document.querySelector(selector).getBoundingClientRect();
      return selector !== '#prompt' || box.height > 0 ? box.top < 0 || box.bottom > height : false;
    });
    // The first line after the last answer.
    const log = document.getElementById('log').getBoundingClientRect();
    const lines = [...document.querySelectorAll('#log .line')];
    const answered = lines.findLastIndex((line) => line.dataset.prompt !== undefined && !line.classList.contains('asking'));
    const newest = lines[answered + 1];
    const top = newest?.getBoundingClientRect().top;
    if (newest && !newest.classList.contains('asking') && (top < log.top - 1 || top >= log.bottom)) {
      out.push(`the newest text: ${newest.textContent}`);
    }
    return out;
  });
}

const won = winningGame();
describe('the story laid out for a phone', () => {
  const lines = won.lines.slice(0, 60);
  for (const [width, height] of [[320, 568], [375, 667]]) {
    test(`at ${width} by ${height}: the prompt in reach on every screen, rulers cut, the title centred, prose run on`, async () => {
      const page = await openGame(session, won.seed, { width, height, ...touch });
      const title = await layout(page);
      assert.deepEqual(title.faults, []);
      assert.equal(await page.$$eval('#log .centred', (centred) => centred.length), 6);
      assert.deepEqual(await inReach(page), []);
      let joined = 0;
      for (const [i, line] of lines.entries()) {
        await answer(page, line);
        assert.deepEqual(await inReach(page), [], `after ${i} lines, at ${line}`);
        const { faults, joined: now } = await layout(page);
        assert.deepEqual(faults, [], `after ${i} lines`);
        joined = Math.max(joined, now);
      }
      assert.ok(joined >= 5, `only ${joined} lines run on`);
      assert.equal(await storyText(page), plainTranscript(won.seed, lines));
      assert.equal(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), true);
      await page.close();
    });
  }

  test('a letter typed at a pause is kept apart from its prompt', async () => {
    const page = await openGame(session, won.seed, { width: 375, height: 667, ...touch });
    const label = () => page.$eval('#line', (input) => input.getAttribute('aria-label'));
    for (const line of won.lines) {
      if (await label() === 'Press Any Key To Continue') break;
      await answer(page, line);
    }
    await answer(page, 'k');
    const [prompt, typed] = await page.$$eval('#log .line', (all) => {
      const line = all.findLast((element) => element.querySelector('.typed'));
      return [...line.children].map((run) => run.getBoundingClientRect().toJSON());
    });
    assert.ok(typed.left - prompt.right >= 5, `${prompt.right} ${typed.left}`);
    await page.close();
  });
});

describe('a long game', () => {
  // Thousands of screens in bursts: the instructions and back to the title.
  async function screens(page, cycles) {
    await page.evaluate((n) => window.mudfangs.type('2\r\r'.repeat(n)), cycles);
    await settled(page);
    return page.evaluate(() => ({
      // The speech region's few lines aside.
      elements: document.getElementsByTagName('*').length - document.getElementById('speech').childElementCount,
      screens: document.querySelectorAll('#log .screen').length,
      lines: document.querySelectorAll('#log .line').length,
    }));
  }
  for (const view of ['story', 'screen']) {
    test(`in the ${view} view the page keeps its last screens, the same size after 2,000 answers as after 6,000`, async () => {
      const page = await openGame(session, seed, undefined, { more: `view=${view}` });
      const early = await screens(page, 1000);
      const later = await screens(page, 2000);
      assert.deepEqual(later, early);
      assert.ok(later.screens <= 50 && later.lines <= 2000, JSON.stringify(later));
      // The newest lines are those of the game, in full.
      const text = await storyText(page);
      const transcript = plainTranscript(seed, Array(3000).fill(['2', '']).flat());
      assert.ok(transcript.endsWith(text), text.slice(-500));
      assert.ok(text.length > 10000);
      if (view === 'screen') assert.equal(await differenceFromModel(page, seed, '2\r\r'), null);
      await page.close();
    });
  }
});
