// Shared pieces of the Chromium checks: a static server for the built site, Debian's Chromium
// through playwright-core, the two viewports, and a page wrapper that records the console and
// finds the game's log lines.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

export const VIEWPORTS = [
  { name: 'phone-390x844@3x', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
    isMobile: true, hasTouch: true },
  { name: 'desktop-1280x800', viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 },
];

const MIME = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.json': 'application/json',
};

// Serves `dir` on 127.0.0.1 (the page cannot load its .wasm and .data from file://). Every
// response is counted so a test can tell how many bytes the page downloaded. A test may set
// `rewrite(rel, body)` on the returned server to change what is sent (a damaged file, say)
// without touching the built site.
export async function serve(dir) {
  const root = path.resolve(dir);
  const served = { bytes: 0 };
  const handle = { rewrite: null };
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, rel.endsWith('/') ? rel + 'index.html' : rel);
    if (!file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404).end('not found'); return; }
      if (handle.rewrite) body = handle.rewrite(rel, body);
      served.bytes += body.length;
      res.writeHead(200, { 'Content-Type': MIME[path.extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-store' }).end(body);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return Object.assign(handle, {
    base: `http://127.0.0.1:${server.address().port}`, served,
    close: () => new Promise((resolve) => server.close(resolve)) });
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* try the next name */ }
  }
  throw new Error('no chromium on PATH (Debian: apt-get install chromium), or set CHROMIUM');
}

export async function launch() {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    // The machine may have no network: keep Chromium from reaching out.
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--disable-quic', '--autoplay-policy=user-gesture-required'],
  });
}

// A page with everything it logs kept: `lines` (console text), `errors` (console errors,
// uncaught exceptions, failed requests).
export async function openPage(context) {
  const page = await context.newPage();
  const log = { lines: [], errors: [] };
  page.on('console', (m) => {
    log.lines.push(m.text());
    if (m.type() === 'error') log.errors.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => log.errors.push(`uncaught: ${e.message}`));
  page.on('requestfailed', (r) => log.errors.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  page.on('response', (r) => { if (r.status() >= 400) log.errors.push(`HTTP ${r.status()}: ${r.url()}`); });
  return { page, log };
}

// Waits until a console line matches `pattern` (a RegExp), after `from` lines; returns its match.
export async function waitForLine(page, log, pattern, { from = 0, timeout = 20000 } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    for (let i = from; i < log.lines.length; i++) {
      const m = pattern.exec(log.lines[i]);
      if (m) return Object.assign(m, { lineIndex: i });
    }
    if (Date.now() > end) {
      throw new Error(`no console line matching ${pattern} within ${timeout} ms; last lines:\n  ` +
                      log.lines.slice(-8).join('\n  '));
    }
    await page.waitForTimeout(50);
  }
}

export async function waitForFrames(page, count, timeout = 30000) {
  await page.waitForFunction((n) => (window.Module?.spiderFrames?.count ?? 0) >= n, count,
                             { timeout });
}

// Frame figures from the page: work per frame (ms) and the interval between frames (ms).
export async function frameFigures(page) {
  return page.evaluate(() => {
    const s = window.Module.spiderFrames;
    const stats = (values) => {
      if (!values.length) return null;
      const sorted = [...values].sort((a, b) => a - b);
      const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
      return { mean: +(values.reduce((a, b) => a + b, 0) / values.length).toFixed(2),
               p95: +at(0.95).toFixed(2), max: +sorted[sorted.length - 1].toFixed(2) };
    };
    return { frames: s.count, firstFrameAt: Math.round(s.firstFrameAt),
             work: stats(s.workMs.slice(1)), interval: stats(s.intervals) };
  });
}

// A tap at device pixels (the game's coordinates): a touch on touch devices, a click elsewhere.
export async function tap(page, x, y, dpr, touch) {
  if (touch) await page.touchscreen.tap(x / dpr, y / dpr);
  else await page.mouse.click(x / dpr, y / dpr);
}

// A drag at device pixels with the mouse (Playwright has no touch drag; the game treats mouse
// and touch as the one pointer, and taps above check the touch path).
export async function drag(page, from, to, dpr, steps = 12) {
  await page.mouse.move(from[0] / dpr, from[1] / dpr);
  await page.mouse.down();
  await page.mouse.move(to[0] / dpr, to[1] / dpr, { steps });
  await page.mouse.up();
}

export function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Mean, 95th percentile and largest of a list of numbers (ms), two decimals; null when empty.
export function stats(values) {
  if (!values.length) return null;
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  const round = (v) => +v.toFixed(2);
  return { n: values.length, mean: round(values.reduce((a, b) => a + b, 0) / values.length),
           p95: round(at(0.95)), max: round(sorted[sorted.length - 1]) };
}
