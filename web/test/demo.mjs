#!/usr/bin/env node
// The engine demo in headless Chromium, at a phone viewport (390x844, device scale 3, touch)
// and at 1280x800: the page loads and draws at device pixels, a dragged card lands on another,
// a scripted tap on the button deals the cards again, the canvas follows the phone when it is
// turned, and nothing is logged as an error.
//
//   node web/test/demo.mjs [--site build/web/site] [--shots web/screenshots]
// Exit status 0 when every check passed; figures are printed as JSON.
import path from 'node:path';
import fs from 'node:fs';
import { VIEWPORTS, serve, launch, openPage, waitForLine, waitForFrames, frameFigures, tap, drag,
         check } from './harness.mjs';

const args = process.argv.slice(2);
const opt = (name, def) => (args.includes(name) ? args[args.indexOf(name) + 1] : def);
const site = path.resolve(opt('--site', 'build/web/site'));
const shots = opt('--shots', '');
const at = (text) => text.split(',').map(Number);

const server = await serve(site);
const browser = await launch();
const results = [];
let failed = false;
try {
  for (const { name, ...contextOptions } of VIEWPORTS) {
    const context = await browser.newContext(contextOptions);
    const { page, log } = await openPage(context);
    const dpr = contextOptions.deviceScaleFactor;
    const result = { name };
    try {
      const t0 = Date.now();
      await page.goto(`${server.base}/demo/`, { waitUntil: 'load' });
      await waitForFrames(page, 1);
      result.firstFrameMs = Date.now() - t0;
      const layout = await waitForLine(page, log,
          /engine-demo: layout button=(\d+,\d+) card0=(\d+,\d+) card6=(\d+,\d+)/);
      const canvas = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        return { width: c.width, height: c.height };
      });
      check(canvas.width === contextOptions.viewport.width * dpr &&
            canvas.height === contextOptions.viewport.height * dpr,
            `the canvas is ${canvas.width}x${canvas.height}, not the page at device pixels`);
      check(await page.evaluate(() => getComputedStyle(document.getElementById('loader')).display) === 'none',
            'the loading screen is still shown after the first frame');

      // A card dragged onto another lands on it (the mouse on both: Playwright cannot drag a
      // touch; the tap below takes the touch path on the phone).
      const [bx, by] = at(layout[1]);
      let from = log.lines.length;
      await drag(page, at(layout[2]), at(layout[3]), dpr);
      await waitForLine(page, log, /engine-demo: Dropped .* on /, { from });
      // A tap on the button deals again, and the cards glide to new places.
      from = log.lines.length;
      await tap(page, bx, by, dpr, contextOptions.hasTouch);
      await waitForLine(page, log, /engine-demo: Dealt again \(1\)/, { from });
      const dealt = await waitForLine(page, log,
          /engine-demo: layout button=(\d+,\d+) card0=(\d+,\d+) card6=(\d+,\d+)/, { from });
      check(dealt[2] !== layout[2], 'the deal left card 0 where it was');
      result.frames = await frameFigures(page);
      if (shots) {
        fs.mkdirSync(shots, { recursive: true });
        result.screenshot = path.join(shots, `demo-${name}.png`);
        await page.screenshot({ path: result.screenshot });
      }
      // Turning the phone: the canvas follows the page and the table is laid out again.
      if (contextOptions.isMobile) {
        from = log.lines.length;
        const { width, height } = contextOptions.viewport;
        await page.setViewportSize({ width: height, height: width });
        const turned = await waitForLine(page, log,
            /engine-demo: layout button=(\d+,\d+) card0=(\d+,\d+) card6=(\d+,\d+)/, { from });
        const size = await page.evaluate(() => {
          const c = document.getElementById('canvas');
          return [c.width, c.height];
        });
        check(size[0] === height * dpr && size[1] === width * dpr,
              `after turning, the canvas is ${size} instead of the page at device pixels`);
        check(turned[1] !== dealt[1], 'the button stayed where it was after turning');
      }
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
console.log(failed ? 'web demo test: FAILED' : 'web demo test: passed');
process.exit(failed ? 1 : 0);
