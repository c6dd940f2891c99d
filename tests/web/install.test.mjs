// The page as an installable web app: Chromium's own installability check finds nothing wrong,
// and the manifest's icons are there at the sizes it gives. And its Content-Security-Policy is
// never broken, from the first screen to the victory.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openGame, settled, startBrowser, typeKeys, winningGame } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

test('installable: no installability errors, every icon the size it claims', async () => {
  // In the browser's own profile: an incognito-like context is never offered an install.
  const page = await session.browser.newPage();
  await page.goto(`${session.url}?seed=7`);
  await settled(page);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const facts = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const manifest = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of manifest.icons) {
      const image = new Image();
      image.src = new URL(icon.src, link.href).href;
      await image.decode();
      icons.push([icon.sizes, `${image.naturalWidth}x${image.naturalHeight}`, icon.purpose]);
    }
    const favicon = new Image();
    favicon.src = document.querySelector('link[rel="icon"]').href;
    await favicon.decode();
    return {
      icons, favicon: favicon.naturalWidth, start: manifest.start_url, scope: manifest.scope,
      display: manifest.display, colours: [manifest.background_color, manifest.theme_color],
      theme: document.querySelector('meta[name="theme-color"]').content,
      description: document.querySelector('meta[name="description"]').content.length > 0,
    };
  });
  for (const [claimed, real] of facts.icons) assert.equal(real, claimed);
  assert.ok(facts.icons.some(([size, , purpose]) => size === '512x512' && purpose === 'maskable'));
  assert.deepEqual({ ...facts, icons: undefined }, {
    icons: undefined, favicon: 32, start: './', scope: './', display: 'standalone',
    colours: ['#000000', '#000000'], theme: '#000000', description: true,
  });
  await page.close();
});

test('no Content-Security-Policy violation over the whole won game', async () => {
  const won = winningGame();
  const page = await openGame(session, won.seed);
  await page.evaluateOnNewDocument(() => {
    window.violations = [];
    document.addEventListener('securitypolicyviolation', (event) => {
      window.violations.push(`${event.violatedDirective} ${event.blockedURI}`);
    });
  });
  await page.reload();
  await settled(page);
  assert.equal(await page.evaluate(() => document.querySelector('meta[http-equiv="Content-Security-Policy"]') !== null), true);
  // In high contrast, and then in the story view too.
  await page.click('#contrast');
  await page.focus('.xterm-helper-textarea');
  await typeKeys(page, won.lines.map((line) => `${line}\r`).join(''));
  assert.equal(await page.evaluate(() => window.mudfangs.ended()), true);
  await page.click('#again');
  await settled(page);
  await page.click('#view-story');
  await settled(page);
  assert.deepEqual(await page.evaluate(() => window.violations), []);
  assert.deepEqual(page.errors, []);
  // And what the policy is for: an inline script does not run, and is reported.
  const inline = await page.evaluate(() => {
    const script = document.createElement('script');
    script.textContent = 'window.inlineRan = true;';
    document.body.append(script);
    return window.inlineRan === true;
  });
  assert.equal(inline, false);
  await page.waitForFunction(() => window.violations.length > 0);
  assert.deepEqual(await page.evaluate(() => window.violations), ['script-src-elem inline']);
  await page.close();
});
