// The web edition in real Chromium: what xterm.js shows, cell by cell with colours and the
// cursor, must be what the game's own screen model holds for the same keys and seed.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  battleQuestion, differenceFromModel, intoTheOpenCell, modelScreen, openGame, settled,
  startBrowser, storeGame, storedGame, terminalScreen, typeKeys, winningGame,
} from './harness.mjs';

const seed = 7;
let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

describe('the page', () => {
  test('opens on the title: named, focused, read aloud, grid fixed at 80 by 25', async () => {
    const page = await openGame(session, seed);
    assert.equal(await page.title(), 'Sir Snaggletooth in: The Escape From Mudfangs');
    assert.equal(await differenceFromModel(page, seed, ''), null);
    const facts = await page.evaluate(() => ({
      focused: document.activeElement === window.mudfangs.term.textarea,
      reader: document.querySelector('.xterm-accessibility') !== null,
      cols: window.mudfangs.term.cols,
      rows: window.mudfangs.term.rows,
    }));
    assert.deepEqual(facts, { focused: true, reader: true, cols: 80, rows: 25 });
    // A narrow window shrinks the font, never the grid.
    const before = await page.evaluate(() => window.mudfangs.term.options.fontSize);
    await page.setViewport({ width: 640, height: 480 });
    await page.waitForFunction((size) => window.mudfangs.term.options.fontSize < size, {}, before);
    assert.deepEqual(await page.evaluate(() => [window.mudfangs.term.cols, window.mudfangs.term.rows]),
      [80, 25]);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a seed that is not a whole number from 0 to 4294967295 is refused in a notice', async () => {
    for (const bad of ['abc', '4294967296', '-1']) {
      const page = await openGame(session, bad);
      const notice = await page.$eval('#notice', (element) => (element.hidden ? '' : element.textContent));
      assert.match(notice, /seeded from the clock/, bad);
      await page.close();
    }
  });
});

describe('play', () => {
  // Each case types its keys one key event at a time, then compares the settled screen.
  const cases = [
    ['1 and Enter through the story into room 1', '1\r\r\r'],
    ['the help screen scrolls and leaves row 25 alone', `${intoTheOpenCell}h\r`],
    ['Backspace goes back across a wrapped row', `${intoTheOpenCell}${'k'.repeat(84)}\x7f\x7f\x7f\x7f\x7f\x7f`],
    ['an unknown command and a refused move redraw the room', `${intoTheOpenCell}N\rn\r`],
  ];
  for (const [name, keys] of cases) {
    test(name, async () => {
      const page = await openGame(session, seed);
      await typeKeys(page, keys);
      assert.equal(await differenceFromModel(page, seed, keys), null);
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  test("a battle's 78-column question, the reply echoed on the next row", async () => {
    const { lines } = winningGame();
    // The first prefix of the won game whose screen asks the battle question.
    let keys = '';
    for (const line of lines) {
      keys += `${line}\r`;
      if (modelScreen(seed, keys).rows.some((row) => row.startsWith(battleQuestion))) break;
    }
    const model = modelScreen(seed, keys);
    const row = model.rows.findIndex((text) => text.startsWith(battleQuestion));
    assert.notEqual(row, -1, 'no battle on the way');
    // The question and its "? " fill the row, so the reply starts the next one.
    assert.equal(model.rows[row], `${battleQuestion}? `);
    assert.deepEqual(model.cursor, [row + 2, 1]);
    const page = await openGame(session, seed);
    await typeKeys(page, `${keys}a`);
    assert.equal(await differenceFromModel(page, seed, `${keys}a`), null);
    const echoed = modelScreen(seed, `${keys}a`);
    assert.equal(echoed.rows[row + 1].trimEnd(), 'a');
    await page.close();
  });

  test('keys typed faster than the game reads them are all read, in order', async () => {
    const page = await openGame(session, seed);
    const keys = `${intoTheOpenCell}n\r\rh\r\rN\rx\r`;
    // One burst in a single task: the game cannot read any of them before the last arrives.
    await page.evaluate((burst) => {
      for (const key of burst) window.mudfangs.term.input(key);
    }, keys);
    await settled(page);
    assert.equal(await differenceFromModel(page, seed, keys), null);
    await page.close();
  });
});

describe('the end of a game', () => {
  // Ending the input keeps the saved game, so the next round offers it, as a new start would.
  const endings = [
    ['3 at the title', '3\r', false],
    ['Ctrl-D at a room prompt', `${intoTheOpenCell}\x04`, true],
  ];
  for (const [name, keys, offersTheSave] of endings) {
    test(`${name} leaves the last screen and offers to play again`, async () => {
      const page = await openGame(session, seed);
      await typeKeys(page, keys);
      assert.equal(await differenceFromModel(page, seed, keys), null);
      assert.equal(await page.$eval('#again', (element) => element.hidden), false);
      // Keys while the line shows are not the next game's; Enter starts it.
      await typeKeys(page, '1');
      assert.equal(await differenceFromModel(page, seed, keys), null);
      await typeKeys(page, '\r');
      assert.equal(await page.$eval('#again', (element) => element.hidden), true);
      if (offersTheSave) {
        assert.equal((await terminalScreen(page)).rows[0].trimEnd(), 'A saved game was found.');
      } else {
        assert.equal(await differenceFromModel(page, seed, ''), null);
      }
      await page.close();
    });
  }

  test('the whole winning game with a fixed seed, to the victory and the play-again line', async () => {
    const won = winningGame();
    const keys = won.lines.map((line) => `${line}\r`).join('');
    const model = modelScreen(won.seed, keys);
    assert.equal(model.ended, true);
    const page = await openGame(session, won.seed);
    await typeKeys(page, keys);
    assert.equal(await differenceFromModel(page, won.seed, keys), null);
    assert.equal(await page.$eval('#again', (element) => element.hidden), false);
    assert.deepEqual(await storedGame(page), [null, null], 'a won game leaves no saved game');
    // A click plays again, from the title, without a reload.
    await page.click('#again');
    await settled(page);
    assert.equal(await differenceFromModel(page, won.seed, ''), null);
    await typeKeys(page, '1\r\r\r');
    assert.equal(await differenceFromModel(page, won.seed, '1\r\r\r'), null);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  // Into the open cell, then a reload: the saved game is offered before the title.
  async function reloadIntoTheQuestion() {
    const page = await openGame(session, seed);
    await typeKeys(page, intoTheOpenCell);
    const room = (await terminalScreen(page)).rows;
    const [saved] = await storedGame(page);
    assert.notEqual(saved, null, 'nothing saved on entering the room');
    await page.reload();
    await settled(page);
    const { rows } = await terminalScreen(page);
    assert.equal(rows[0].trimEnd(), 'A saved game was found.');
    assert.ok(rows.some((row) => row.startsWith('Continue this game (y/n)? ')), rows.join('\n'));
    return { page, room, saved };
  }

  test('a reload offers the saved game; y draws the same room again', async () => {
    const { page, room } = await reloadIntoTheQuestion();
    await typeKeys(page, 'y\r');
    assert.deepEqual((await terminalScreen(page)).rows, room);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a reload offers the saved game; n goes to the title and forgets it', async () => {
    const { page } = await reloadIntoTheQuestion();
    await typeKeys(page, 'n\r');
    assert.equal(await differenceFromModel(page, seed, ''), null);
    assert.deepEqual(await storedGame(page), [null, null]);
    await typeKeys(page, '1\r\r\r');
    assert.equal(await differenceFromModel(page, seed, '1\r\r\r'), null);
    await page.close();
  });

  test('a saved game that cannot be read is told, kept aside unchanged, and the title follows', async () => {
    const page = await openGame(session, seed);
    await storeGame(page, 'not a saved game\n');
    await page.reload();
    await settled(page);
    const { rows } = await terminalScreen(page);
    assert.match(rows[0], /^The saved game could not be read: /);
    assert.deepEqual(await storedGame(page), [null, 'not a saved game\n']);
    await typeKeys(page, '\r');
    assert.equal(await differenceFromModel(page, seed, ''), null);
    await page.close();
  });
});
