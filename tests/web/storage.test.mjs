// The web edition's saved game as localStorage holds it: a save is ASCII, so a character beyond
// it is refused, even one whose low byte would make the checksum match.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  openGame, settled, startBrowser, storeGame, storedGame, terminalScreen, typeKeys,
} from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

test('a save with a character beyond ASCII is refused and kept aside unchanged', async () => {
  const page = await openGame(session, 7);
  await typeKeys(page, '1\r\r\r');
  const [saved] = await storedGame(page);
  assert.match(saved ?? '', /\nroom 1\n/);
  // U+0131 has the low byte of '1'.
  const forged = saved.replace('\nroom 1\n', '\nroom \u0131\n');
  await storeGame(page, forged);
  await page.reload();
  await settled(page);
  const { rows } = await terminalScreen(page);
  assert.equal(rows[0].trimEnd(),
    'The saved game could not be read: it holds a character no saved game has.');
  assert.deepEqual(await storedGame(page), [null, forged]);
  assert.deepEqual(page.errors, []);
  await page.close();
});
