// Debian's Chromium as the browser tests, the benchmarks and scripts/listen start it: CHROMIUM=/path
// for another, a fresh profile folder (its home too) that close() removes, and --no-sandbox only
// as root, where Chromium's sandbox refuses to start. Headless unless a window is asked for.
//     node tests/web/chromium.mjs [CHROMIUM-ARGUMENTS ...] URL
// opens URL in a window (for a screen reader: scripts/listen) until SIGTERM, SIGINT or SIGHUP.
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(':')) {
    if (dir && existsSync(join(dir, 'chromium'))) return join(dir, 'chromium');
  }
  return '/usr/bin/chromium';
}

// `args` go after the launcher's own (a URL among them opens in the first tab). A window shows no
// bar saying that software controls it, which a screen reader would read out.
export async function launchChromium({ headless = true, args: more = [], handleSignals = true } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'mudfangs-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, ...more];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  try {
    const browser = await puppeteer.launch({
      executablePath: chromiumPath(), headless, args,
      ignoreDefaultArgs: headless ? false : ['--enable-automation'],
      handleSIGINT: handleSignals, handleSIGTERM: handleSignals, handleSIGHUP: handleSignals,
      env: { ...process.env, HOME: profile, XDG_STATE_HOME: profile, XDG_CONFIG_HOME: profile },
    });
    return {
      browser,
      async close() {
        await browser.close();
        rmSync(profile, { recursive: true, force: true });
      },
    };
  } catch (error) {
    rmSync(profile, { recursive: true, force: true });
    throw error;
  }
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const chromium = await launchChromium({ headless: false, args: process.argv.slice(2), handleSignals: false });
  for (const signal of ['SIGTERM', 'SIGINT', 'SIGHUP']) {
    process.on(signal, () => chromium.close().then(() => process.exit(0), () => process.exit(1)));
  }
}
