// One game per origin: the tab whose game claims the saved game holds it (a Web Lock) while it
// stays open; other tabs play without saving, say so as a second copy on a terminal does, and
// never change the save. Once the holder closes, the next game in another tab claims it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  differenceFromModel, intoTheOpenCell, openGame, settled, startBrowser, storedGame, terminalScreen,
  typeKeys,
} from './harness.mjs';

const seed = 7;
const viewport = { width: 1280, height: 800 };
const notSaved = 'Another game is using the saved game: this one is not saved.';
const offered = 'A saved game was found.';
let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

const shows = async (page, line) => (await terminalScreen(page)).rows.some((row) => row.trimEnd() === line);

// A tab that cannot claim the save: the title rather than the question (after the keys typed
// already), then room 1 with the notice at its prompt, the save untouched throughout.
async function playsUnsaved(page, saved, typed = '') {
  assert.equal(await differenceFromModel(page, seed, typed), null, 'not the title');
  await typeKeys(page, '1\r\r\r');
  assert.ok(await shows(page, notSaved), (await terminalScreen(page)).rows.join('\n'));
  await typeKeys(page, 'x\r\rt\r\rw\r');
  assert.deepEqual(await storedGame(page), saved);
}

test('two tabs: the second plays unsaved; after the first closes, its next game claims the save', async () => {
  const context = await session.browser.createBrowserContext();
  const first = await openGame(session, seed, viewport, { shared: context });
  await typeKeys(first, intoTheOpenCell);
  const second = await openGame(session, seed, viewport, { shared: context });
  await playsUnsaved(second, await storedGame(first));
  // The first keeps saving, the second never does.
  await typeKeys(first, 'w\r');
  const moved = await storedGame(first);
  await typeKeys(second, 'n\r');
  assert.deepEqual(await storedGame(second), moved);
  const room = (await terminalScreen(first)).rows;
  await first.close();
  // The second's next game (Ctrl-D ends this one, Enter starts the next) is offered the save.
  await typeKeys(second, '\x04\r');
  assert.ok(await shows(second, offered), (await terminalScreen(second)).rows.join('\n'));
  await typeKeys(second, 'y\r');
  assert.deepEqual((await terminalScreen(second)).rows, room);
  assert.deepEqual(second.errors, []);
  await context.close();
});

test('two tabs: after the first closes, a new game in the second claims the save, says so and saves', async () => {
  const context = await session.browser.createBrowserContext();
  const first = await openGame(session, seed, viewport, { shared: context });
  const second = await openGame(session, seed, viewport, { shared: context });
  await playsUnsaved(second, [null, null]);
  // The first leaves nothing behind: its game went back to the title.
  await typeKeys(first, `${intoTheOpenCell}q\r`);
  assert.deepEqual(await storedGame(first), [null, null]);
  await first.close();
  const notice = () => second.$eval('#notice', (element) => (element.hidden ? '' : element.textContent));
  await typeKeys(second, 'q\r');
  assert.equal(await notice(), '');
  await typeKeys(second, intoTheOpenCell);
  assert.equal(await differenceFromModel(second, seed, intoTheOpenCell), null);
  assert.match((await storedGame(second))[0] ?? '', /^mudfangs saved game/);
  assert.equal(await notice(), 'No other tab holds the saved game now: this game is saved.');
  const room = (await terminalScreen(second)).rows;
  await second.reload();
  await settled(second);
  await typeKeys(second, 'y\r');
  assert.deepEqual((await terminalScreen(second)).rows, room);
  assert.deepEqual(second.errors, []);
  await context.close();
});

test('two tabs: a game the first left saved is offered at the second\'s next new game, not overwritten', async () => {
  const context = await session.browser.createBrowserContext();
  const first = await openGame(session, seed, viewport, { shared: context });
  await typeKeys(first, intoTheOpenCell);
  const saved = await storedGame(first);
  const second = await openGame(session, seed, viewport, { shared: context });
  await playsUnsaved(second, saved);
  await first.close();
  await typeKeys(second, 'q\r1\r');
  assert.ok(await shows(second, offered), (await terminalScreen(second)).rows.join('\n'));
  assert.deepEqual(await storedGame(second), saved);
  await context.close();
});

test('three tabs: the third answering n discards nothing it does not hold', async () => {
  const context = await session.browser.createBrowserContext();
  const first = await openGame(session, seed, viewport, { shared: context });
  await typeKeys(first, intoTheOpenCell);
  const saved = await storedGame(first);
  const second = await openGame(session, seed, viewport, { shared: context });
  const third = await openGame(session, seed, viewport, { shared: context });
  // Not asked about the save, the third's n is only a wrong answer at the title.
  await typeKeys(third, 'n\r');
  await playsUnsaved(third, saved, 'n\r');
  await playsUnsaved(second, saved);
  await first.close();
  // The first reload after the holder closed claims it; the tab still open without it does not.
  await third.reload();
  await settled(third);
  assert.ok(await shows(third, offered), (await terminalScreen(third)).rows.join('\n'));
  await typeKeys(third, 'n\r');
  assert.deepEqual(await storedGame(third), [null, null]);
  await typeKeys(third, intoTheOpenCell.slice(0, -2));
  const thirds = await storedGame(third);
  assert.notEqual(thirds[0], null);
  await second.reload();
  await settled(second);
  await playsUnsaved(second, thirds);
  assert.deepEqual([second.errors, third.errors], [[], []]);
  await context.close();
});

test('without Web Locks or service workers a tab plays and saves as before', async () => {
  const page = await openGame(session, seed);
  await page.evaluateOnNewDocument(() => {
    delete Navigator.prototype.locks;
    delete Navigator.prototype.serviceWorker;
  });
  await page.reload();
  await settled(page);
  assert.equal(await page.evaluate(() => navigator.locks === undefined && navigator.serviceWorker === undefined), true);
  await typeKeys(page, intoTheOpenCell);
  const room = (await terminalScreen(page)).rows;
  await page.reload();
  await settled(page);
  assert.ok(await shows(page, offered));
  await typeKeys(page, 'y\r');
  assert.deepEqual((await terminalScreen(page)).rows, room);
  assert.deepEqual(page.errors, []);
  await page.close();
});
