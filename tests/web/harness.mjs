// Drives the web edition in headless Chromium and compares what xterm.js shows with the game's
// own screen model for the same keys and seed (built natively as mudfangs_web_model).
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { ansiIndex } from '../../web/palette.mjs';
import { serve, webRoot } from '../../web/serve.mjs';
import { storageKeys } from '../../web/storage-keys.mjs';
import { launchChromium } from './chromium.mjs';

const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const modelTool = join(root, 'build/debug/tests/web/mudfangs_web_model');
const gameTool = join(root, 'build/debug/mudfangs');

// What the tests need built, named with the command that builds it: the page before anything
// starts, the native tools when first used.
function built(path, command) {
  if (!existsSync(path)) throw new Error(`${path} is missing: run \`${command}\` first`);
  return path;
}
built(join(webRoot, 'index.html'), 'make web');

export const intoTheOpenCell = '1\r\r\rx\r\rt\r\r';
export const battleQuestion =
  'Do you want to (a)ttack, use a (b)omb, use a (h)eal potion, or (q)uit the game';

// The browser and the server (of build/web, or of `root`); close() ends both.
export async function startBrowser(root = undefined) {
  const { server, url } = await serve(root);
  const chromium = await launchChromium();
  return {
    browser: chromium.browser,
    url,
    async close() {
      await chromium.close();
      await new Promise((done) => server.close(done));
    },
  };
}

// A new tab on the game with this seed, the title drawn. Each tab has a browser context, and so
// a localStorage, of its own: one test's saved game never reaches another, while a reload keeps
// it. Closing the tab ends its context. Given a context, the tab opens in it beside its other tabs,
// sharing their storage, and closing it leaves the context open. `more` adds to the address's
// query (view=story, ...).
export async function openGame(session, seed, viewport = { width: 1280, height: 800 },
  { more = '', shared = null } = {}) {
  const context = shared ?? await session.browser.createBrowserContext();
  const page = await context.newPage();
  const closePage = page.close.bind(page);
  page.close = async (options) => {
    await closePage(options);
    if (!shared) await context.close();
  };
  await page.setViewport(viewport);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(new Error(message.text()));
  });
  page.errors = errors;
  const query = [seed === undefined ? '' : `seed=${seed}`, more].filter((part) => part !== '')
    .join('&');
  await page.goto(`${session.url}${query === '' ? '' : '?'}${query}`);
  await settled(page);
  return page;
}

export async function settled(page) {
  await page.waitForFunction(() => window.mudfangs !== undefined);
  await page.evaluate(() => window.mudfangs.settled());
}

// Until the story view has handed every line to assistive technology.
export async function heard(page) {
  await page.waitForFunction(() => window.mudfangs.storyPending() === 0);
}

// Types keys as a player would, one key event each: \r is Enter, \x7f Backspace, \x04 Ctrl-D.
export async function typeKeys(page, keys) {
  for (const key of keys) {
    if (key === '\r') await page.keyboard.press('Enter');
    else if (key === '\x7f') await page.keyboard.press('Backspace');
    else if (key === '\x04') {
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyD');
      await page.keyboard.up('Control');
    } else await page.keyboard.type(key);
  }
  await settled(page);
}

// xterm.js' buffer, cell by cell: characters, ANSI colour indexes ('d' for the default), cursor.
export function terminalScreen(page) {
  return page.evaluate(() => {
    const buffer = window.mudfangs.term.buffer.active;
    const rows = [];
    const fg = [];
    const bg = [];
    for (let y = 0; y < 25; ++y) {
      const line = buffer.getLine(buffer.viewportY + y);
      let text = '';
      const fgRow = [];
      const bgRow = [];
      for (let x = 0; x < 80; ++x) {
        const cell = line.getCell(x);
        text += cell.getChars() || ' ';
        fgRow.push(cell.isFgDefault() ? 'd' : cell.isFgPalette() ? cell.getFgColor() : 'rgb');
        bgRow.push(cell.isBgDefault() ? 'd' : cell.isBgPalette() ? cell.getBgColor() : 'rgb');
      }
      rows.push(text);
      fg.push(fgRow);
      bg.push(bgRow);
    }
    return { rows, fg, bg, cursor: [buffer.cursorY + 1, buffer.cursorX + 1] };
  });
}

// The saved game and its bad copy as the page's localStorage holds them (null when absent).
export function storedGame(page) {
  return page.evaluate(({ savedGame, badSave }) => [localStorage.getItem(savedGame),
    localStorage.getItem(badSave)], storageKeys);
}

// Puts this text in the page's localStorage as its saved game.
export function storeGame(page, text) {
  return page.evaluate((key, saved) => localStorage.setItem(key, saved), storageKeys.savedGame, text);
}

// The terminal game, built by make check.
export const gamePath = () => built(gameTool, 'make check');

export function modelScreen(seed, keys) {
  return JSON.parse(execFileSync(built(modelTool, 'make check'), ['screen', String(seed)], { input: keys }).toString());
}

export function winningGame() {
  return JSON.parse(execFileSync(built(modelTool, 'make check'), ['win'], { maxBuffer: 1 << 24 }).toString());
}

// Where the terminal differs from the model, or null: every character, the colours of every
// non-blank cell on black (the game's colour numbers as the page's palette sends them), black
// behind every blank one, and the cursor.
export function difference(shown, model) {
  const dump = () => `\nterminal:\n${shown.rows.join('\n')}\nmodel:\n${model.rows.join('\n')}`;
  for (let r = 0; r < 25; ++r) {
    for (let c = 0; c < 80; ++c) {
      const want = model.rows[r][c];
      const got = shown.rows[r][c];
      if (got !== want) return `row ${r + 1} col ${c + 1} shows '${got}', the model '${want}'${dump()}`;
      const bg = shown.bg[r][c];
      if (bg !== 0 && bg !== 'd') return `row ${r + 1} col ${c + 1} has background ${bg}${dump()}`;
      if (want === ' ') continue;
      const colour = ansiIndex[parseInt(model.colours[r][c], 16)];
      if (shown.fg[r][c] !== colour || bg !== 0) {
        return `row ${r + 1} col ${c + 1} '${got}' has colours ${shown.fg[r][c]} on ${bg}, ` +
          `the model ${colour} on 0${dump()}`;
      }
    }
  }
  if (shown.cursor[0] !== model.cursor[0] || shown.cursor[1] !== model.cursor[1]) {
    return `the cursor is at ${shown.cursor}, the model's at ${model.cursor}${dump()}`;
  }
  return null;
}

export async function differenceFromModel(page, seed, keys) {
  return difference(await terminalScreen(page), modelScreen(seed, keys));
}

// The terminal game's plain mode for this seed and these lines, piped: the transcript the story
// view must hold, since both come from the game's one screen-to-lines converter.
export function plainTranscript(seed, lines) {
  const home = mkdtempSync(join(tmpdir(), 'mudfangs-plain-'));
  try {
    return execFileSync(gamePath(), ['--plain', '--seed', String(seed)], {
      input: lines.map((line) => `${line}\n`).join(''),
      env: { ...process.env, HOME: home, XDG_STATE_HOME: home },
      maxBuffer: 1 << 24,
    }).toString();
  } finally {
    rmSync(home, { recursive: true, force: true });
  }
}

// The story view's log as text: a line for each block, the play-again offer left out.
export function storyText(page) {
  return page.$$eval('#log .line:not(.again)',
    (lines) => lines.map((line) => `${line.textContent}\n`).join(''));
}

// Types a line into the story view's input as a player would, key by key, then Enter.
export async function answer(page, line) {
  await page.focus('#line');
  if (line !== '') await page.keyboard.type(line);
  await page.keyboard.press('Enter');
  await settled(page);
}

// The lines a screen reader is handed for this text, in order: each line trimmed, blank lines and
// rulers left out.
export function spokenLines(text) {
  return text.split('\n').map((line) => line.trim())
    .filter((line) => line !== '' && !/^([^\w\s])\1{2,}$/.test(line));
}

// From now on, what the story view hands to the reader, in order, with a mark for each focus
// change ('[focus ID or text]'): the record is mudfangs.handed.
export function recordHanded(page) {
  return page.evaluate(() => {
    window.mudfangs.handed = [];
    if (window.recordingFocus) return;
    window.recordingFocus = true;
    document.addEventListener('focusin', (event) => {
      window.mudfangs.handed?.push(`[focus ${event.target.id || event.target.textContent}]`);
    });
  });
}
export function handed(page) {
  return page.evaluate(() => window.mudfangs.handed);
}
