// The story view in real Chromium: its log must hold what the terminal's plain mode writes for
// the same seed and lines, read well on a phone, at any zoom and by assistive technology.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, describe, test } from 'node:test';
import {
  answer, battleQuestion, differenceFromModel, handed, heard, openGame, plainTranscript, recordHanded,
  settled, spokenLines, startBrowser, storyText, typeKeys, winningGame,
} from './harness.mjs';

const seed = 7;
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

function view(page) {
  return page.evaluate(() => (document.documentElement.classList.contains('story-view') ? 'story' : 'screen'));
}

// The accessibility tree's text under the log, run by run, what is hidden left out.
async function logText(page) {
  const snapshot = await page.accessibility.snapshot({ interestingOnly: false });
  const find = (node) => (node.role === 'region' && node.name === 'Story' ? node
    : node.children?.map(find).find(Boolean));
  const log = find(snapshot);
  assert.ok(log, 'no story in the accessibility tree');
  const texts = [];
  const walk = (node) => {
    if (node.role === 'StaticText' || node.role === 'text') texts.push(node.name);
    else node.children?.forEach(walk);
  };
  walk(log);
  return { text: texts.join(''), snapshot };
}

async function axe(page, where) {
  await page.evaluate(axeSource);
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
  assert.deepEqual(violations, [], where);
}

describe('the story view on a phone', () => {
  test('is chosen, readable, never sideways, and plays the won game to the play-again offer', async () => {
    const won = winningGame();
    const page = await openGame(session, won.seed, phone);
    assert.equal(await view(page), 'story');
    const facts = await page.evaluate(() => ({
      size: parseFloat(getComputedStyle(document.getElementById('log')).fontSize),
      sideways: document.documentElement.scrollWidth > window.innerWidth ||
        document.getElementById('story').scrollWidth > document.getElementById('story').clientWidth,
      terminalHidden: document.getElementById('terminal').hidden,
    }));
    assert.ok(facts.size >= 16, `font ${facts.size}px`);
    assert.equal(facts.sideways, false);
    assert.equal(facts.terminalHidden, true);
    // A tap on the story focuses the input.
    await page.evaluate(() => document.activeElement.blur());
    await page.tap('#log');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'line');
    await axe(page, 'the title');

    let checkedRoom = false;
    let checkedBattle = false;
    for (const [i, line] of won.lines.entries()) {
      if (i === won.lines.length - 1) await recordHanded(page);
      // A pause is answered with a tap on the Enter control, the rest typed.
      if (line === '') {
        await page.tap('#enter');
        await settled(page);
      } else {
        await answer(page, line);
      }
      const open = await page.$eval('#line', (input) => input.getAttribute('aria-label'));
      if (!checkedRoom && open === '?') {
        checkedRoom = true;
        await axe(page, 'a room');
      }
      if (!checkedBattle && open.startsWith(battleQuestion)) {
        checkedBattle = true;
        await axe(page, 'a battle question');
      }
    }
    assert.ok(checkedRoom && checkedBattle, 'no room or no battle on the way');
    assert.equal(await page.$eval('#again', (element) => element.hidden), false);
    // The log keeps the last screens of the game, as the transcript has them.
    const transcript = plainTranscript(won.seed, won.lines);
    const kept = await storyText(page);
    assert.ok(transcript.endsWith(kept) && kept.length > 2000, kept.slice(0, 200));
    // The ending and the farewell, then the offer once, by the focus that follows the last line.
    await heard(page);
    const offer = 'The game has ended. Press Enter or tap here to play again.';
    const ending = spokenLines(transcript.slice(transcript.lastIndexOf('? a\n') + 4));
    assert.deepEqual(await handed(page), [...ending, `[focus ${offer}]`]);
    assert.equal(await page.evaluate(() => document.activeElement.closest('.again')?.textContent), offer);
    assert.deepEqual(await page.$$eval('#line, #enter', (controls) => controls.map((c) => c.disabled)), [true, true]);
    await axe(page, 'the ending');
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), true);
    // A tap on the offer plays again, below a rule, from the title, with nothing of the end again.
    await recordHanded(page);
    await page.tap('#log .again button');
    await settled(page);
    await heard(page);
    const title = plainTranscript(won.seed, []);
    const text = await storyText(page);
    assert.ok(text.endsWith(`\n${title.replace(/\n$/, '')}\n`), text.slice(-2000));
    assert.deepEqual(await handed(page), ['[focus line]', ...spokenLines(title)]);
    assert.deepEqual(await page.$$eval('#line, #enter', (controls) => controls.map((c) => c.disabled)), [false, false]);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("with the browser's font size doubled, the text doubles and still never scrolls sideways", async () => {
    const page = await openGame(session, seed, { ...phone, width: 320 });
    await answer(page, '1');
    const size = () => page.evaluate(() => parseFloat(getComputedStyle(document.getElementById('log')).fontSize));
    const normal = await size();
    // The browser's own font-size setting, as a user sets it.
    const client = await page.createCDPSession();
    await client.send('Page.setFontSizes', { fontSizes: { standard: 32, fixed: 32 } });
    await page.waitForFunction((before) => parseFloat(getComputedStyle(document.getElementById('log')).fontSize) !== before,
      {}, normal);
    assert.equal(await size(), normal * 2);
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth &&
      document.getElementById('story').scrollWidth <= document.getElementById('story').clientWidth), true);
    await page.close();
  });
});

describe('the end of a game and the saved game in the story view', () => {
  test('the Enter that quits leaves the offer focused; a new Enter on it starts the next game', async () => {
    const page = await openGame(session, seed, undefined, { more: 'view=story' });
    await answer(page, '3');
    assert.equal(await storyText(page), plainTranscript(seed, ['3']));
    assert.equal(await page.evaluate(() => document.activeElement.closest('.again') !== null), true);
    await page.keyboard.press('Enter');
    await settled(page);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'line');
    const title = plainTranscript(seed, []);
    assert.ok((await storyText(page)).endsWith(`${plainTranscript(seed, ['3'])}\n${title}`));
    await page.close();
  });

  test('a reload offers the saved game as lines, the question naming the input', async () => {
    const page = await openGame(session, seed, undefined, { more: 'view=story' });
    for (const line of ['1', '', '', 'x', '', 't', '']) await answer(page, line);
    await page.reload();
    await settled(page);
    assert.match(await storyText(page), /^A saved game was found\.\n/);
    assert.equal(await page.$eval('#line', (input) => input.getAttribute('aria-label')), 'Continue this game (y/n)?');
    await answer(page, 'y');
    assert.match(await storyText(page), /\n\nThe cell is cramp and dark/);
    await page.close();
  });
});

describe('the story view for assistive technology', () => {
  test('the log holds each line once, rulers and typed answers left out; the input is named by the prompt', async () => {
    const page = await openGame(session, seed, undefined, { more: 'view=story' });
    const lines = ['1', '', '', 'x', '', 't', '', 'N'];
    const { text, snapshot } = await logText(page);
    assert.ok(!/~~~/.test(text), 'a ruler is read out');
    assert.ok(text.includes('Which do you choose?'), text);
    assert.equal(JSON.stringify(snapshot).includes('Terminal input'), false, 'xterm.js is in the tree');
    for (const [i, line] of lines.entries()) {
      await answer(page, line);
      const shown = await page.$$eval('#log .line:not([aria-hidden])', (blocks) => blocks.map((block) =>
        [...block.querySelectorAll('span:not([aria-hidden])')].map((run) => run.textContent).join('')).join(''));
      assert.equal((await logText(page)).text.replace(/\s+/g, ''), shown.replace(/\s+/g, ''), `after line ${i}`);
      assert.ok(!shown.includes('Which do you choose? 1'), 'an answer is read again by the log');
      const prompt = await page.$$eval('#log .line', (blocks) => blocks.at(-1).textContent.trim());
      assert.equal(await page.$eval('#line', (input) => input.getAttribute('aria-label')), prompt);
      assert.equal(await page.$eval('#prompt', (label) => label.textContent), prompt);
    }
    const attributes = await page.$eval('#line', (input) => ['enterkeyhint', 'autocapitalize',
      'autocomplete', 'autocorrect', 'spellcheck'].map((name) => input.getAttribute(name)));
    assert.deepEqual(attributes, ['enter', 'off', 'off', 'off', 'false']);
    // Only the hidden speech region is live: showing the log reads nothing.
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('[aria-live], [role=log], [role=status]')]
      .map((element) => element.id)), ['speech']);
    await page.close();
  });

  test('the skip link is the first thing focused and opens the story view', async () => {
    const page = await openGame(session, seed);
    assert.equal(await view(page), 'screen');
    // From the top of the page, as a fresh visit's first Tab.
    await page.evaluate(() => {
      document.body.tabIndex = -1;
      document.body.focus();
      document.body.removeAttribute('tabindex');
    });
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'skip');
    await page.keyboard.press('Enter');
    assert.equal(await view(page), 'story');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'line');
    await page.close();
  });
});

describe('choosing the view', () => {
  test('switching mid-game keeps the game, and keys typed in either view go to it', async () => {
    const page = await openGame(session, seed);
    await typeKeys(page, '1\r\r');
    await page.click('#view-story');
    assert.equal(await view(page), 'story');
    await answer(page, '');
    await page.click('#view-screen');
    assert.equal(await view(page), 'screen');
    await page.focus('.xterm-helper-textarea');
    await typeKeys(page, 'x\r');
    assert.equal(await differenceFromModel(page, seed, '1\r\r\rx\r'), null);
    await page.click('#view-story');
    assert.equal(await storyText(page), plainTranscript(seed, ['1', '', '', 'x']));
    await page.close();
  });

  test('a game begun in the story view opens the screen view on the exact screen, drawn and fitted', async () => {
    // Until the screen view is first shown, xterm.js only keeps the screen in its buffer.
    const page = await openGame(session, seed, phone);
    assert.equal(await view(page), 'story');
    for (const line of ['1', '', '']) await answer(page, line);
    await page.click('#view-screen');
    await settled(page);
    assert.equal(await differenceFromModel(page, seed, '1\r\r\r'), null);
    const drawn = await page.evaluate(() => {
      const buffer = window.mudfangs.term.buffer.active;
      const rows = [...document.querySelectorAll('.xterm-rows > div')];
      const width = document.querySelector('.xterm-screen').getBoundingClientRect().width;
      return {
        rows: rows.map((row) => row.textContent.replace(/\u00a0/g, ' ').trimEnd()),
        buffer: rows.map((_, y) => buffer.getLine(buffer.viewportY + y).translateToString(true).trimEnd()),
        fits: width > 0 && width <= window.innerWidth,
      };
    });
    assert.equal(drawn.rows.length, 25);
    assert.deepEqual(drawn.rows, drawn.buffer);
    assert.ok(drawn.fits, 'the grid is not fitted to the window');
    await page.focus('.xterm-helper-textarea');
    await typeKeys(page, 'x\r');
    assert.equal(await differenceFromModel(page, seed, '1\r\r\rx\r'), null);
    await page.close();
  });

  test('?view= overrides the automatic choice; a choice by hand survives a reload', async () => {
    const cases = [[phone, 'view=screen', 'screen'], [undefined, 'view=story', 'story'], [phone, '', 'story'],
      [undefined, '', 'screen'], [{ width: 360, height: 640 }, '', 'story'],
      // Cells large enough, but a touch-first narrow screen.
      [{ ...phone, width: 690, height: 900 }, '', 'story'], [{ width: 690, height: 900 }, '', 'screen']];
    for (const [viewport, query, expected] of cases) {
      const page = await openGame(session, seed, viewport, { more: query });
      assert.equal(await view(page), expected, `${JSON.stringify(viewport)} ${query}`);
      await page.close();
    }
    const page = await openGame(session, seed);
    await page.click('#view-story');
    await page.reload();
    await settled(page);
    assert.equal(await view(page), 'story');
    await page.click('#view-screen');
    await page.reload();
    await settled(page);
    assert.equal(await view(page), 'screen');
    await page.close();
  });

  test("high contrast lifts the screen view's palette and is remembered", async () => {
    const page = await openGame(session, seed);
    // Blue on black, the battle question's colour: 1.58:1 exactly, 4.5:1 lifted, hue kept.
    const blue = () => page.evaluate(() => window.mudfangs.term.options.theme.blue);
    assert.equal(await blue(), '#0000aa');
    await page.click('#contrast');
    assert.equal(await blue(), '#6969cd');
    await page.reload();
    await settled(page);
    assert.equal(await blue(), '#6969cd');
    await page.close();
  });
});

describe('text that arrives without key events', () => {
  test('an input event and a composition both reach the game', async () => {
    const page = await openGame(session, seed, undefined, { more: 'view=story' });
    // Dictation and some phone keyboards: text inserted as an input event, no key event.
    await page.focus('#line');
    await page.evaluate(() => document.execCommand('insertText', false, '1'));
    await page.evaluate(() => document.getElementById('answer').requestSubmit());
    await settled(page);
    await answer(page, '');
    await answer(page, '');
    // An input method's composition, committed.
    const client = await page.createCDPSession();
    await page.focus('#line');
    await client.send('Input.imeSetComposition', { text: 'x', selectionStart: 1, selectionEnd: 1 });
    await client.send('Input.insertText', { text: 'x' });
    await page.evaluate(() => document.getElementById('answer').requestSubmit());
    await settled(page);
    assert.equal(await storyText(page), plainTranscript(seed, ['1', '', '', 'x']));
    assert.equal(await differenceFromModel(page, seed, '1\r\r\rx\r'), null);
    await page.close();
  });
});
