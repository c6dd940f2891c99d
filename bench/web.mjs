// The web edition's figures, in headless Chromium: transfer size, navigation to the title against
// a page that only writes the same bytes to xterm.js, key to echo over a won game, CPU while
// idle, Enter to the answer in the story view, and the WebAssembly memory of a long session.
//     make bench-web
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { theme } from '../web/palette.mjs';
import { fileCopy } from '../web/publish.mjs';
import { serve, webRoot as builtRoot } from '../web/serve.mjs';
import { answer, openGame, settled, startBrowser, typeKeys, winningGame } from '../tests/web/harness.mjs';

// MUDFANGS_WEB_ROOT measures another copy of the page (an older build, to compare).
const webRoot = process.env.MUDFANGS_WEB_ROOT ?? builtRoot;
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

// Transfer size: every file the page loads, each gzipped at level 9 (the wasm as a script loads
// only from a file, never from a server).
const sizes = {};
for (const name of readdirSync(webRoot).filter((file) => !/\.(gz|br)$/.test(file) && file !== fileCopy)) {
  sizes[name] = gzipSync(readFileSync(join(webRoot, name)), { level: 9 }).length;
}
const total = Object.values(sizes).reduce((a, b) => a + b, 0);
console.log(`transfer size (gzip -9): ${kib(total)}`);
for (const [name, size] of Object.entries(sizes).sort((a, b) => b[1] - a[1])) {
  console.log(`  ${name.padEnd(21)} ${kib(size).padStart(10)}  ${((100 * size) / total).toFixed(1)}%`);
}
console.log(`  the story view's own files (story.js, story.css): ${kib(sizes['story.js'] + sizes['story.css'])}`);

const session = await startBrowser(webRoot);

// The title's bytes as the game writes them, for the page that only writes them.
const capture = await session.browser.newPage();
await capture.evaluateOnNewDocument(() => {
  window.titleBytes = [];
  let held;
  Object.defineProperty(window, 'mudfangs', {
    get: () => held,
    set: (value) => {
      const write = value.write;
      value.write = (bytes) => { window.titleBytes.push(...bytes); write(bytes); };
      held = value;
    },
  });
});
await capture.goto(`${session.url}?seed=7`);
await settled(capture);
const titleBytes = await capture.evaluate(() => window.titleBytes);
await capture.close();

const plainRoot = mkdtempSync(join(tmpdir(), 'mudfangs-plain-'));
for (const name of ['xterm.js', 'xterm.css', 'page.css']) copyFileSync(join(webRoot, name), join(plainRoot, name));
// The page's own palette, from the module its build bundles.
const options = `const theme = ${JSON.stringify(theme)};`;
writeFileSync(join(plainRoot, 'index.html'), `<!DOCTYPE html><html><head><meta charset="utf-8">
<link rel="icon" href="data:,"><link rel="stylesheet" href="xterm.css"><link rel="stylesheet" href="page.css">
</head><body><main><div id="terminal"></div></main><script src="xterm.js"></script><script>
${options}
const term = new Terminal({ cols: 80, rows: 25, theme, scrollback: 0, screenReaderMode: true, fontSize: 16,
  fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace' });
term.open(document.getElementById('terminal'));
term.focus();
window.drawnAt = null;
term.write(new Uint8Array(${JSON.stringify(titleBytes)}), () => {
  requestAnimationFrame(() => { window.drawnAt = performance.now(); });
});
</script></body></html>`);
const plain = await serve(plainRoot);

// Alternating between the two pages, so that the load of this shared machine weighs on both.
async function timeToDrawn(url, drawn) {
  const page = await session.browser.newPage();
  await page.setCacheEnabled(false);
  await page.setBypassServiceWorker(true);  // every load from the server, as a first visit
  await page.goto(url);
  await page.waitForFunction(drawn);
  const time = await page.evaluate(drawn);
  await page.close();
  return time;
}
const gameTimes = [];
const plainTimes = [];
for (let run = 0; run < 21; ++run) {
  gameTimes.push(await timeToDrawn(`${session.url}?seed=7`, () => window.mudfangs?.firstDrawnAt() || null));
  plainTimes.push(await timeToDrawn(plain.url, () => window.drawnAt));
}
const gameStart = median(gameTimes);
const plainStart = median(plainTimes);
console.log(`navigation to the title drawn (median of 21, cache off): game ${gameStart.toFixed(1)} ms, ` +
  `xterm.js alone writing the same bytes ${plainStart.toFixed(1)} ms: ${(gameStart / plainStart).toFixed(2)} times`);

// CPU in 5 s on a page that waits: the game at a prompt, or xterm.js alone after its write.
async function idleTaskMs(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const taskTime = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((metric) => metric.name === 'TaskDuration').value;
  const from = await taskTime();
  await new Promise((done) => setTimeout(done, 5000));
  return ((await taskTime()) - from) * 1000;
}
const plainPage = await session.browser.newPage();
await plainPage.goto(plain.url);
await plainPage.waitForFunction(() => window.drawnAt);
await new Promise((done) => setTimeout(done, 1000));
const plainIdle = await idleTaskMs(plainPage);
await plainPage.close();
await new Promise((done) => plain.server.close(done));
rmSync(plainRoot, { recursive: true, force: true });

// Key to echo over a whole won game, each key typed once the game waits for it.
const won = winningGame();
const page = await openGame(session, won.seed);
await page.evaluate(() => { window.mudfangs.echoTimes = []; });
const keys = won.lines.map((line) => `${line}\r`).join('');
for (const key of keys) await typeKeys(page, key);
const echo = await page.evaluate(() => window.mudfangs.echoTimes);
console.log(`key to echo over a won game (${keys.length} keys, ${echo.length} with a change drawn): median ${median(echo).toFixed(2)} ms, ` +
  `worst ${Math.max(...echo).toFixed(2)} ms`);

// Key to the answer shown in the story view: from Enter to the log's echo of the line.
const storyPage = await openGame(session, won.seed, undefined, { more: 'view=story' });
await storyPage.evaluate(() => { window.mudfangs.answerTimes = []; });
for (const line of won.lines) await answer(storyPage, line);
const answers = await storyPage.evaluate(() => window.mudfangs.answerTimes);
console.log(`Enter to the answer in the story view over a won game (${answers.length} lines): ` +
  `median ${median(answers).toFixed(2)} ms, worst ${Math.max(...answers).toFixed(2)} ms`);
await storyPage.close();

// CPU while the game waits for a key, on a fresh page as the plain one was.
const idlePage = await openGame(session, 7);
await new Promise((done) => setTimeout(done, 1000));
console.log(`CPU in 5 s waiting: the game at the title ${(await idleTaskMs(idlePage)).toFixed(1)} ms of tasks, ` +
  `xterm.js alone ${plainIdle.toFixed(1)} ms`);
await idlePage.close();
await page.close();

// A long session in each view: Enter to the answer painted (the next frame after the game waits
// again with everything drawn), the page's DOM nodes and JavaScript heap after a collection, at
// the start and after 3,000 and 50,000 answers (the instructions and back to the title, typed
// in bursts).
const p90 = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length * 0.9)];
async function enterToPaint(page, story) {
  const times = [];
  for (let i = 0; i < 30; ++i) {
    const line = i % 2 === 0 ? '2' : '';
    if (story) await page.focus('#line');
    if (line !== '') await page.keyboard.type(line);
    await page.evaluate(() => {
      window.addEventListener('keydown', (event) => {
        const at = event.timeStamp;
        setTimeout(() => window.mudfangs.settled().then(() => requestAnimationFrame(() => setTimeout(() => {
          window.painted = performance.now() - at;
        }))));
      }, { capture: true, once: true });
      window.painted = null;
    });
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.painted !== null);
    times.push(await page.evaluate(() => window.painted));
  }
  return times;
}
async function footprint(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('HeapProfiler.collectGarbage');
  const { nodes } = await cdp.send('Memory.getDOMCounters');
  const { usedSize } = await cdp.send('Runtime.getHeapUsage');
  await cdp.detach();
  return { nodes, heap: usedSize };
}
for (const view of ['story', 'screen']) {
  const long = await openGame(session, 7, undefined, { more: `view=${view}` });
  if (view === 'screen') await long.focus('.xterm-helper-textarea');
  let answered = 0;
  for (const target of [0, 3000, 50000]) {
    while (answered < target) {
      const cycles = Math.min(2500, (target - answered) / 2);
      await long.evaluate((n) => window.mudfangs.type('2\r\r'.repeat(n)), cycles);
      await settled(long);
      answered += cycles * 2;
    }
    if (view === 'screen') await long.focus('.xterm-helper-textarea');
    const times = await enterToPaint(long, view === 'story');
    answered += times.length;
    const { nodes, heap } = await footprint(long);
    console.log(`${view} view after ${String(target).padStart(5)} answers: Enter to paint median ` +
      `${median(times).toFixed(1)} ms, p90 ${p90(times).toFixed(1)} ms; ${nodes} DOM nodes, ` +
      `JS heap ${(heap / 1048576).toFixed(1)} MiB`);
  }
  await long.close();
}
await session.close();

// The WebAssembly memory after a thousand and after a million scenes, in Node, of the soak's
// scenario.
const soak = fileURLToPath(new URL('../scripts/soak', import.meta.url));
for (const line of execFileSync(soak, ['--web', '1000', '1000000']).toString().trim().split('\n')) {
  console.log(`  ${line}`);
}
