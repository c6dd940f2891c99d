// Lighthouse (pinned in package-lock.json) on the page as make serve-web sends it, in Debian's
// Chromium: the four category scores on its throttled phone and on desktop with the audits that
// fail, the bytes on the wire, and when the title stood drawn on the throttled phone.
//     make bench-web        (RUNS=N for another number of runs of each, the median reported)
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import { serve } from '../web/serve.mjs';
import { launchChromium } from '../tests/web/chromium.mjs';

const runs = Number(process.env.RUNS ?? 3);
const categories = ['performance', 'accessibility', 'best-practices', 'seo'];
const { server, url } = await serve();
// Started as the browser tests start it, on a debugging port that Lighthouse then drives.
const chromium = await launchChromium();
const browser = chromium.browser;
const port = Number(new URL(browser.wsEndpoint()).port);

async function audit(config) {
  const { lhr } = await lighthouse(`${url}?seed=7`, { port, output: 'json', logLevel: 'error' },
    config);
  const scores = Object.fromEntries(categories.map((id) => [id, Math.round(lhr.categories[id].score * 100)]));
  const failing = new Set();
  for (const id of categories) {
    for (const ref of lhr.categories[id].auditRefs) {
      const { score, scoreDisplayMode } = lhr.audits[ref.id];
      if (ref.weight > 0 && score !== null && score < 1 && scoreDisplayMode !== 'informative') failing.add(ref.id);
    }
  }
  const ms = (id) => lhr.audits[id].numericValue;
  const title = lhr.audits['user-timings'].details?.items?.find((item) => item.name === 'mudfangs-title');
  return {
    scores, failing: [...failing].sort(), bytes: ms('total-byte-weight'),
    fcp: ms('first-contentful-paint'), lcp: ms('largest-contentful-paint'), tti: ms('interactive'),
    tbt: ms('total-blocking-time'), title: title?.startTime ?? null,
  };
}

// The run whose score is the median of its kind.
async function median(name, config) {
  const results = [];
  for (let run = 0; run < runs; ++run) results.push(await audit(config));
  results.sort((a, b) => a.scores.performance - b.scores.performance);
  const result = results[Math.floor(results.length / 2)];
  const scores = categories.map((id) => `${id} ${result.scores[id]}`).join(', ');
  console.log(`${name} (median of ${runs}): ${scores}`);
  console.log(`  failing audits: ${result.failing.join(', ') || 'none'}`);
  console.log(`  bytes on the wire ${(result.bytes / 1024).toFixed(1)} KiB; first contentful paint ` +
    `${result.fcp.toFixed(0)} ms, largest ${result.lcp.toFixed(0)} ms, interactive ${result.tti.toFixed(0)} ms, ` +
    `blocking ${result.tbt.toFixed(0)} ms`);
  return result;
}

try {
  await median('Lighthouse mobile', undefined);
  await median('Lighthouse desktop', desktopConfig);
  // Throttling applied to the page itself rather than simulated afterwards, so that the page's
  // own mark of the title drawn is taken on the slowed phone.
  const applied = await median('Lighthouse mobile, throttling applied',
    { extends: 'lighthouse:default', settings: { throttlingMethod: 'devtools' } });
  console.log(`  title drawn on the throttled phone: ${applied.title === null ? 'not marked' : `${applied.title.toFixed(0)} ms`}`);
} finally {
  await chromium.close();
  await new Promise((done) => server.close(done));
}
