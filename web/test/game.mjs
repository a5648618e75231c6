#!/usr/bin/env node
// The game in headless Chromium at the phone viewport (390x844, device scale 3, touch) and at
// 1280x800: the page loads, the start-up deals a board, leaving the page and coming back
// resumes the same board (the player's data folder lives in IndexedDB), a damaged profile record is reported and the game
// still starts, and nothing is logged as a console error.
//
//   node web/test/game.mjs [--site build/web/site] [--shots web/screenshots]
import path from 'node:path';
import fs from 'node:fs';
import { VIEWPORTS, serve, launch, openPage, waitForFrames, frameFigures, check } from './harness.mjs';

const args = process.argv.slice(2);
const opt = (name, def) => (args.includes(name) ? args[args.indexOf(name) + 1] : def);
const site = path.resolve(opt('--site', 'build/web/site'));
const shots = opt('--shots', '');
const DATA = '/persistent/spider';

// The game's own log file in the data folder (the console gets only warnings and errors).
const gameLog = (page) => page.evaluate((file) => {
  try { return window.Module.FS.readFile(file, { encoding: 'utf8' }); } catch { return ''; }
}, `${DATA}/spider.log`);

// Waits until the board is on the table and nothing moves any more: the same picture twice,
// half a second apart. Returns that picture.
async function settledBoard(page, timeout = 30000) {
  const end = Date.now() + timeout;
  let last = await page.screenshot();
  for (;;) {
    await page.waitForTimeout(500);
    const now = await page.screenshot();
    if (now.equals(last)) return now;
    if (Date.now() > end) throw new Error('the board never settled');
    last = now;
  }
}

async function written(page) {
  await page.waitForFunction(() => {
    const s = window.Module?.spiderDataSync;
    return s && s.mounted && s.done >= 1 && !s.busy;
  }, null, { timeout: 15000 });
}

const server = await serve(site);
const browser = await launch();
const results = [];
let failed = false;
try {
  for (const { name, ...contextOptions } of VIEWPORTS) {
    const context = await browser.newContext(contextOptions);
    const { page, log } = await openPage(context);
    const result = { name };
    try {
      const t0 = Date.now();
      await page.goto(`${server.base}/`, { waitUntil: 'load' });
      await waitForFrames(page, 1);
      result.firstFrameMs = Date.now() - t0;
      const dealt = await settledBoard(page);
      result.dealtBoardMs = Date.now() - t0;
      result.frames = await frameFigures(page);
      await written(page);
      if (shots) {
        fs.mkdirSync(shots, { recursive: true });
        result.screenshot = path.join(shots, `game-${name}.png`);
        fs.writeFileSync(result.screenshot, dealt);
      }

      // The player leaves the page (the game saves on the pause) and comes back later: the
      // same board. The leaving is the page's own "pagehide" handler; the write to IndexedDB is
      // asynchronous, so the test waits for it as a player's browser would have had time to.
      const writesBefore = await page.evaluate(() => window.Module.spiderDataSync.done);
      await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false })));
      await page.waitForFunction((n) => {
        const s = window.Module.spiderDataSync;
        return s.done > n && !s.busy;
      }, writesBefore, { timeout: 15000 });
      await page.reload({ waitUntil: 'load' });
      await waitForFrames(page, 1);
      const resumed = await settledBoard(page);
      check(resumed.equals(dealt), 'the reload did not come back to the same board');

      // A damaged profile record: reported in the game's log, set aside, and the game starts.
      const records = await page.evaluate((dir) => window.Module.FS.readdir(dir)
        .filter((f) => /^[0-9a-f]{16,}(_\d+)?$/.test(f)), DATA);
      check(records.length > 0, 'no record files in the data folder');
      await page.evaluate(([dir, files]) => new Promise((resolve, reject) => {
        for (const f of files) window.Module.FS.writeFile(`${dir}/${f}`, 'this is no record');
        window.Module.FS.syncfs(false, (e) => (e ? reject(e) : resolve()));
      }), [DATA, records]);
      await page.reload({ waitUntil: 'load' });
      await waitForFrames(page, 1);
      await settledBoard(page);
      const text = await gameLog(page);
      check(/damaged|unusable|restored|cannot be deciphered/i.test(text),
            'the damaged records were not reported in the game log');
    } catch (e) {
      log.errors.push(`check failed: ${e.message}`);
    }
    result.errors = log.errors;
    if (log.errors.length) failed = true;
    results.push(result);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
console.log(JSON.stringify({ site, results }, null, 2));
console.log(failed ? 'web game test: FAILED' : 'web game test: passed');
process.exit(failed ? 1 : 0);
