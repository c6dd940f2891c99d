// What the story view hands to a screen reader: through one live region, a line at a time, the
// newest screen only, its prompt last; the log itself is not live, so showing it reads nothing.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  handed, heard, openGame, plainTranscript, recordHanded, settled, spokenLines, startBrowser,
} from './harness.mjs';

const seed = 7;
let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

// What the transcript for these lines adds after the answer that ends `before`.
function newLines(lines, answered) {
  const all = plainTranscript(seed, lines);
  const at = all.indexOf(answered);
  assert.notEqual(at, -1, answered);
  return spokenLines(all.slice(at + answered.length));
}

// Answers in one task, before anything queued can be handed over, with a mark in the record.
function answerAt(page, line) {
  return page.evaluate((text) => {
    window.mudfangs.handed.push('|');
    document.getElementById('line').value = text;
    document.getElementById('answer').requestSubmit();
  }, line);
}

describe('speech that follows the player', () => {
  test('an answer drops the old screen; the new one is handed over whole, in order, prompt last', async () => {
    const page = await openGame(session, seed, undefined, { more: 'view=story' });
    await recordHanded(page);
    // The title is still being handed over when the answer comes.
    await page.reload();
    await recordHanded(page);
    await settled(page);
    await answerAt(page, '2');
    await settled(page);
    await heard(page);
    const record = await handed(page);
    const mark = record.indexOf('|');
    const title = spokenLines(plainTranscript(seed, []));
    assert.ok(record.slice(0, mark).every((line) => title.includes(line)), record.join('\n'));
    assert.ok(mark < title.length, 'the answer came after the whole title was handed over');
    const instructions = newLines(['2'], 'Which do you choose? 2\n');
    assert.deepEqual(record.slice(mark + 1), instructions);
    assert.equal(record.at(-1), await page.$eval('#line', (input) => input.getAttribute('aria-label')));
    // Each line in an update of its own: the region never holds two new lines at once.
    assert.equal(await page.$eval('#speech', (region) => region.lastElementChild.textContent), 'Press Enter');
    await page.close();
  });

  test('answered once each is heard, every line is handed over once, the answers not again', async () => {
    const page = await openGame(session, seed, undefined, { more: 'view=story' });
    await heard(page);
    await recordHanded(page);
    for (const line of ['1', '', '']) {
      await page.focus('#line');
      if (line !== '') await page.keyboard.type(line);
      await page.keyboard.press('Enter');
      await settled(page);
      await heard(page);
    }
    const record = await handed(page);
    const expected = newLines(['1', '', ''], 'Which do you choose? 1\n');
    assert.deepEqual(record, expected);
    assert.ok(!record.some((line) => /\? 1$/.test(line)), 'an answer is handed over again');
    await page.close();
  });

  test('switching to the story view, by the button or the link, hands nothing of the log over', async () => {
    const page = await openGame(session, seed);
    await page.keyboard.type('1');
    await page.keyboard.press('Enter');
    await settled(page);
    await recordHanded(page);
    await page.click('#view-story');
    await page.click('#view-screen');
    await page.focus('#skip');
    await page.keyboard.press('Enter');
    await new Promise((done) => setTimeout(done, 500));
    assert.deepEqual((await handed(page)).filter((entry) => !entry.startsWith('[focus')), []);
    assert.equal(await page.$eval('#speech', (region) => region.textContent), '');
    await page.close();
  });
});
