// Debian's Chromium, headless, as the browser tests and the benchmarks start it: CHROMIUM=/path
// for another, a fresh profile folder (its home too) that close() removes, and --no-sandbox only
// as root, where Chromium's sandbox refuses to start.
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(':')) {
    if (dir && existsSync(join(dir, 'chromium'))) return join(dir, 'chromium');
  }
  return '/usr/bin/chromium';
}

export async function launchChromium() {
  const profile = mkdtempSync(join(tmpdir(), 'mudfangs-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  try {
    const browser = await puppeteer.launch({
      executablePath: chromiumPath(), headless: true, args,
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
