// Offline play through the service worker: after one visit the page loads and plays with no
// network; a build published later is the one the next load plays, all of its files and none of
// the old, and the saved game stays as it was.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { publish } from '../../web/publish.mjs';
import { handler, webRoot } from '../../web/serve.mjs';
import {
  differenceFromModel, intoTheOpenCell, openGame, startBrowser, storedGame, terminalScreen, typeKeys,
} from './harness.mjs';

const seed = 7;
let session;
let server;
let url;
let copy;
// The server the page sees: up, serving one folder, or down, dropping every connection.
let serving = handler(webRoot);
let down = false;

before(async () => {
  session = await startBrowser();
  server = createServer((request, response) => {
    if (down) request.socket.destroy();
    else serving(request, response);
  });
  await new Promise((listening) => { server.listen(0, '127.0.0.1', listening); });
  url = `http://127.0.0.1:${server.address().port}/`;
  copy = mkdtempSync(join(tmpdir(), 'mudfangs-build-'));
});
after(async () => {
  await session?.close();
  server?.closeAllConnections();
  await new Promise((done) => { server?.close(done); });
  rmSync(copy, { recursive: true, force: true });
});

// Settled on a page of the game, across the reloads the service worker may ask for.
async function loaded(page) {
  await page.waitForFunction(() => window.mudfangs !== undefined, { timeout: 20000 });
  for (;;) {
    try {
      await page.evaluate(() => window.mudfangs.settled());
      return;
    } catch (error) {
      if (!/context was destroyed|detached|navigat/i.test(error.message)) throw error;
      await page.waitForFunction(() => window.mudfangs !== undefined, { timeout: 20000 });
    }
  }
}

// What the page runs on: a mark of its build in its style and its script, and the caches.
const marks = (page) => page.evaluate(async () => ({
  style: getComputedStyle(document.documentElement).getPropertyValue('--build').trim(),
  script: window.mudfangsBuild ?? null,
  caches: (await caches.keys()).length,
}));

test('offline after one visit, then a new build at the next load, the save untouched', async () => {
  const page = await openGame({ ...session, url }, seed);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  down = true;
  await page.setOfflineMode(true);
  await page.reload();
  await loaded(page);
  assert.equal(await differenceFromModel(page, seed, ''), null);
  await typeKeys(page, intoTheOpenCell);
  assert.equal(await differenceFromModel(page, seed, intoTheOpenCell), null);
  const saved = await storedGame(page);
  const room = (await terminalScreen(page)).rows;
  assert.deepEqual(await marks(page), { style: '', script: null, caches: 1 });

  // A new build: two files changed, the service worker written again for them.
  cpSync(webRoot, copy, { recursive: true });
  const names = JSON.parse(readFileSync(join(copy, 'sw.js'), 'utf8').match(/new Map\((\[.*?\])\)/)[1])
    .map(([name]) => name);
  writeFileSync(join(copy, 'page.css'), `${readFileSync(join(copy, 'page.css'), 'utf8')}:root{--build:2}`);
  writeFileSync(join(copy, 'page.js'), `${readFileSync(join(copy, 'page.js'), 'utf8')}window.mudfangsBuild=2;`);
  publish(copy, names);
  serving = handler(copy);
  down = false;
  await page.setOfflineMode(false);
  await page.reload();
  await loaded(page);
  assert.deepEqual(await marks(page), { style: '2', script: 2, caches: 1 });
  assert.deepEqual(await storedGame(page), saved);
  // And the new build is the one kept for offline play.
  down = true;
  await page.setOfflineMode(true);
  await page.reload();
  await loaded(page);
  assert.deepEqual(await marks(page), { style: '2', script: 2, caches: 1 });
  await typeKeys(page, 'y\r');
  assert.deepEqual((await terminalScreen(page)).rows, room);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('opened from a file, with no server and no service worker, the page plays', async () => {
  const page = await session.browser.newPage();
  await page.goto(`file://${join(webRoot, 'index.html')}?seed=${seed}`);
  await loaded(page);
  assert.equal(await differenceFromModel(page, seed, ''), null);
  await typeKeys(page, intoTheOpenCell);
  assert.equal(await differenceFromModel(page, seed, intoTheOpenCell), null);
  await page.close();
});
