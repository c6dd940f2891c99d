// ?seed= on the address and --seed on the command line follow one rule: the page's parser and
// the terminal game's accept and refuse the same texts.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { test } from 'node:test';
import { parseSeed } from '../../web/seed.mjs';
import { gamePath } from './harness.mjs';

const cases = [
  ['0', 0], ['7', 7], ['4294967295', 4294967295], ['000000000001', 1],
  ['00000000004294967295', 4294967295], ['4294967296', null], ['99999999999999999999', null],
  ['', null], ['-1', null], ['+1', null], [' 7', null], ['7 ', null], ['0x10', null],
  ['1e3', null], ['1.0', null], ['٣', null],
];

test('the page and the terminal game accept and refuse the same seeds', () => {
  for (const [text, value] of cases) {
    assert.equal(parseSeed(text), value, `the page's ${JSON.stringify(text)}`);
    const { status } = spawnSync(gamePath(), ['--seed', text, '--version'], { stdio: 'ignore' });
    assert.equal(status, value === null ? 2 : 0, `the game's --seed ${JSON.stringify(text)}`);
  }
});
