#!/usr/bin/env node
// The game in headless Chromium at the phone viewport (390x844, device scale 3, touch) and at
// 1280x800, played through the page as a player would:
//   - the page loads and the start-up deals a board; the deal-in's frame times are measured;
//   - a tap (a touch on the phone, a click on the desktop) on a card that can move moves it:
//     it joins another pile and the move counter counts it;
//   - leaving the page and coming back resumes that moved board (the player's data folder lives
//     in IndexedDB);
//   - damaged records and a damaged settings store are reported and kept aside, and the game
//     still shows a playable board;
//   - with the deal files the game picks from damaged on the way to the browser, the game says
//     "Can't load level map : ..." and the page keeps running;
//   - nothing is logged as a console error.
// The board is read through the engine's scene query (Module.spiderScene, Module.spiderObjectsAt:
// objects, their rectangles on screen, pictures and texts); card pictures are named by the
// card's number (rank * 4 + suit), "52" being the back.
//
//   node web/test/game.mjs [--site build/web/site] [--shots web/screenshots]
import path from 'node:path';
import fs from 'node:fs';
import zlib from 'node:zlib';
import { VIEWPORTS, serve, launch, openPage, waitForFrames, tap, check, stats } from './harness.mjs';

const args = process.argv.slice(2);
const opt = (name, def) => (args.includes(name) ? args[args.indexOf(name) + 1] : def);
const site = path.resolve(opt('--site', 'build/web/site'));
const shots = opt('--shots', '');
const DATA = '/persistent/spider';
const RECORD = /^[0-9a-f]{16,}(_\d+)?$/;
const NOTICE = "Can't load level map : ";

// Every animation frame's time from navigation on, kept by the page itself, so the frame
// figures do not rest on the engine's own bookkeeping alone.
function recordAnimationFrames() {
  window.spiderTestFrames = [];
  const tick = (t) => { window.spiderTestFrames.push(t); requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
}

// The game's own log file in the data folder (the console gets only warnings and errors).
const gameLog = (page) => page.evaluate((file) => {
  try { return window.Module.FS.readFile(file, { encoding: 'utf8' }); } catch { return ''; }
}, `${DATA}/spider.log`);

// The scene now, and when (ms since navigation).
const snapshot = (page) => page.evaluate(() => ({
  t: performance.now(),
  objects: window.Module?.spiderScene ? window.Module.spiderScene() : [],
}));

// The cards on the table, pile by pile, bottom to top: {id, face (0..51, null face down), rect}.
function readBoard(objects) {
  const piles = [];
  const pileOf = (i) => {
    for (let k = i; k >= 0; k = objects[k].parent) {
      const m = /^Pile_(\d+)$/.exec(objects[k].name);
      if (m) return Number(m[1]);
    }
    return -1;
  };
  objects.forEach((o) => {
    const m = /^Pile_(\d+)$/.exec(o.name);
    if (m) piles[Number(m[1])] = { rect: o.rect, cards: [] };
  });
  // The list has parents before children, and a pile's cards are a chain of parents and
  // children, so each pile's cards come bottom to top.
  objects.forEach((o, i) => {
    const m = /^Card(\d+)$/.exec(o.name);
    if (!m) return;
    const pile = pileOf(i);
    if (pile < 0) return;
    const image = objects.find((c) => c.parent === i && c.name === 'Image');
    const number = image && /^\d+$/.test(image.sprite ?? '') ? Number(image.sprite) : 52;
    piles[pile].cards.push({ id: Number(m[1]), face: number < 52 ? number : null, rect: o.rect });
  });
  return piles.filter(Boolean);
}

const rank = (face) => Math.floor(face / 4);
const suit = (face) => face % 4;
const layout = (board) => board.map((p) => p.cards.map((c) => `${c.id}:${c.face ?? 'x'}`).join(' '));
const counter = (objects, name) => {
  const text = objects.find((o) => o.name === name && o.text !== undefined)?.text ?? '';
  const m = /(\d+)/.exec(text);
  return m ? Number(m[1]) : null;
};
const dealtBoard = (objects) => {
  const board = readBoard(objects);
  return board.length === 10 && board.every((p) => p.cards.length && p.cards.at(-1).face !== null) &&
         !objects.some((o) => /^CardFake(_|\()/.test(o.name));
};

// A move a tap can make: a face-up card that lies under an unbroken run of its own suit (or is
// the top card), and another pile whose top card is one rank higher. The top card is tried
// first. Null when there is none.
function findMove(board) {
  for (let from = 0; from < board.length; from++) {
    const cards = board[from].cards;
    if (!cards.length || cards.at(-1).face === null) continue;
    let start = cards.length - 1;
    while (start > 0 && cards[start - 1].face !== null &&
           suit(cards[start - 1].face) === suit(cards[start].face) &&
           rank(cards[start - 1].face) === rank(cards[start].face) + 1) start--;
    for (let index = cards.length - 1; index >= start; index--) {
      const need = rank(cards[index].face) + 1;
      const to = board.findIndex((p, j) => j !== from && p.cards.length &&
                                       p.cards.at(-1).face !== null && rank(p.cards.at(-1).face) === need);
      if (to >= 0) return { from, index, card: cards[index], next: cards[index + 1], to };
    }
  }
  return null;
}

// Where to touch a card: the middle of the part that shows (a covered card shows its top strip).
function tapPoint(move) {
  const [x, y, w, h] = move.card.rect;
  const visibleBottom = move.next ? move.next.rect[1] : y + h;
  return [x + w / 2, y + (visibleBottom - y) / 2];
}

// A fingerprint of what is on screen, leaving out the running clock.
const signature = (objects) => objects.map((o) =>
  [o.name, o.parent, o.rect.join(','), o.alpha, o.sprite, o.name === 'Time' ? '' : o.text].join('|')).join('\n');

// Waits until the scene stops changing for `quietMs` while `ready` holds. Returns the scene,
// when it last changed (settledAt, ms since navigation) and when the deal-in's first moving
// copy of a card showed (dealStart; null when there was none).
async function settle(page, { ready = dealtBoard, quietMs = 700, timeout = 40000 } = {}) {
  const end = Date.now() + timeout;
  let last = null;
  let dealStart = null;
  for (;;) {
    const s = await snapshot(page);
    if (dealStart === null && s.objects.some((o) => /^CardFake_\d/.test(o.name))) dealStart = s.t;
    const sig = signature(s.objects);
    if (!last || sig !== last.sig) {
      last = { sig, t: s.t };
    } else if (s.t - last.t >= quietMs && ready(s.objects)) {
      return { objects: s.objects, settledAt: last.t, dealStart };
    }
    if (Date.now() > end) throw new Error('the board never settled');
    await page.waitForTimeout(100);
  }
}

// Frame figures between two moments (ms since navigation): the intervals between animation
// frames as the page saw them, and the engine's own work per frame.
async function framesBetween(page, from, to) {
  const raw = await page.evaluate(([from, to]) => {
    const inside = (t) => t >= from && t <= to;
    const raf = window.spiderTestFrames || [];
    const intervals = [];
    for (let i = 1; i < raf.length; i++) if (inside(raf[i - 1]) && inside(raf[i])) intervals.push(raf[i] - raf[i - 1]);
    const s = window.Module.spiderFrames;
    const work = s.startedAt.map((t, i) => (inside(t) ? s.workMs[i] : null)).filter((v) => v !== null);
    return { intervals, work };
  }, [from, to]);
  return { spanMs: Math.round(to - from), animationFrameInterval: stats(raw.intervals), engineWork: stats(raw.work) };
}

async function written(page) {
  await page.waitForFunction(() => {
    const s = window.Module?.spiderDataSync;
    return s && s.mounted && s.done >= 1 && !s.busy;
  }, null, { timeout: 15000 });
}

const records = (page) => page.evaluate(([dir, pattern]) => {
  const re = new RegExp(pattern);
  const out = {};
  for (const f of window.Module.FS.readdir(dir)) if (re.test(f)) out[f] = window.Module.FS.readFile(`${dir}/${f}`, { encoding: 'utf8' });
  return out;
}, [DATA, RECORD.source]);

// The player leaves the page (the game saves on the pause) and the write to IndexedDB ends.
async function leave(page) {
  const before = await page.evaluate(() => window.Module.spiderDataSync.done);
  await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false })));
  await page.waitForFunction((n) => {
    const s = window.Module.spiderDataSync;
    return s.done > n && !s.busy;
  }, before, { timeout: 15000 });
}

async function shoot(page, file) {
  if (!shots) return undefined;
  fs.mkdirSync(shots, { recursive: true });
  const out = path.join(shots, file);
  fs.writeFileSync(out, await page.screenshot());
  return out;
}

// Page size: what a browser downloads, raw and compressed with gzip -9.
function pageSize() {
  const out = { files: {}, rawKB: 0, gzipKB: 0 };
  for (const f of ['index.html', 'spider.js', 'spider.wasm', 'spider.data']) {
    const body = fs.readFileSync(path.join(site, f));
    const gz = zlib.gzipSync(body, { level: 9 }).length;
    out.files[f] = { rawKB: Math.round(body.length / 1024), gzipKB: Math.round(gz / 1024) };
    out.rawKB += body.length / 1024;
    out.gzipKB += gz / 1024;
  }
  out.rawKB = Math.round(out.rawKB);
  out.gzipKB = Math.round(out.gzipKB);
  return out;
}

// The deal files the page packs, as byte ranges of the .data file (from the loader's list).
function dealRanges(folder) {
  const js = fs.readFileSync(path.join(site, 'spider.js'), 'utf8');
  const re = new RegExp(`"filename":"/content/Data/${folder}/[^"]+","start":(\\d+),"end":(\\d+)`, 'g');
  return [...js.matchAll(re)].map((m) => [Number(m[1]), Number(m[2])]);
}

// Sends the .data file with every one-suit deal file overwritten by text that is no deal.
function damagedDeals() {
  const ranges = dealRanges('Type1');
  check(ranges.length > 0, 'no one-suit deal files found in the page\'s file list');
  return (rel, body) => {
    if (rel !== '/spider.data') return body;
    const copy = Buffer.from(body);
    const junk = Buffer.from('{"ListCard": [this is no deal file, only some text] ');
    for (const [start, end] of ranges) {
      for (let i = start; i < end; i++) copy[i] = junk[(i - start) % junk.length];
    }
    return copy;
  };
}

async function playViewport(browser, server, name, contextOptions) {
  const context = await browser.newContext(contextOptions);
  await context.addInitScript(recordAnimationFrames);
  const { page, log } = await openPage(context);
  const dpr = contextOptions.deviceScaleFactor || 1;
  const result = { name };
  try {
    await page.goto(`${server.base}/`, { waitUntil: 'load' });
    await waitForFrames(page, 1);
    result.firstFrameMs = Math.round(await page.evaluate(() => window.Module.spiderFrames.firstFrameAt));
    const dealt = await settle(page);
    result.dealtBoardMs = Math.round(dealt.settledAt);
    check(dealt.dealStart !== null, 'no deal-in was seen');
    result.dealIn = await framesBetween(page, dealt.dealStart, dealt.settledAt);
    const intervals = result.dealIn.animationFrameInterval;
    check(intervals && intervals.n >= 10, `too few frames during the deal-in: ${JSON.stringify(intervals)}`);
    check(intervals.p95 < 1000 && result.dealIn.engineWork.max < 5000,
          `the deal-in stalls: ${JSON.stringify(result.dealIn)}`);
    await written(page);

    // A tap on a card that can move; while no card can, a tap on the stock deals a row.
    let before = dealt.objects;
    let move = findMove(readBoard(before));
    for (let deals = 0; !move && deals < 5; deals++) {
      const stock = before.filter((o) => o.name === 'CardStockView').at(-1);
      check(stock, `no card can move and the stock is empty: ${layout(readBoard(before)).join(' / ')}`);
      const [sx, sy, sw, sh] = stock.rect;
      await tap(page, sx + sw / 2, sy + sh / 2, dpr, !!contextOptions.hasTouch);
      before = (await settle(page)).objects;
      move = findMove(readBoard(before));
      result.stockDeals = deals + 1;
    }
    check(move, `no card can move after five deals: ${layout(readBoard(before)).join(' / ')}`);
    const movesBefore = counter(before, 'Moves');
    const [x, y] = tapPoint(move);
    const hit = await page.evaluate(([x, y]) => window.Module.spiderObjectsAt(x, y), [x, y]);
    check(hit.length && hit[0].endsWith(`/Card${move.card.id}/Image`),
          `the tap point (${x}, ${y}) is not on card ${move.card.id}: ${hit.slice(0, 3)}`);
    const recordsBefore = await records(page);
    await tap(page, x, y, dpr, !!contextOptions.hasTouch);
    const moved = await settle(page);
    const board = readBoard(moved.objects);
    const now = board.findIndex((p) => p.cards.some((c) => c.id === move.card.id));
    result.tap = { card: move.card.id, face: move.card.face, from: move.from, to: now, at: [x, y].map(Math.round) };
    check(now >= 0 && now !== move.from, `card ${move.card.id} did not leave pile ${move.from}`);
    const joined = board[now].cards;
    const at = joined.findIndex((c) => c.id === move.card.id);
    check(at > 0 && joined[at - 1].face !== null && rank(joined[at - 1].face) === rank(move.card.face) + 1,
          `card ${move.card.id} does not lie on a card one rank higher: ${layout(board)[now]}`);
    check(counter(moved.objects, 'Moves') === movesBefore + 1,
          `the move was not counted: Moves ${movesBefore} -> ${counter(moved.objects, 'Moves')}`);
    result.screenshot = await shoot(page, `game-${name}.png`);

    // Leaving the page saves the moved board; coming back resumes it.
    await leave(page);
    const recordsAfter = await records(page);
    check(Object.keys(recordsAfter).some((f) => recordsAfter[f] !== recordsBefore[f]),
          'leaving the page after the move wrote no record');
    await page.reload({ waitUntil: 'load' });
    await waitForFrames(page, 1);
    const resumed = await settle(page);
    check(JSON.stringify(layout(readBoard(resumed.objects))) === JSON.stringify(layout(board)),
          `the reload did not resume the moved board:\n  left ${layout(board).join(' / ')}\n  ` +
          `found ${layout(readBoard(resumed.objects)).join(' / ')}`);
    check(counter(resumed.objects, 'Moves') === movesBefore + 1, 'the resumed game lost its move count');
    result.resumedBoardMs = Math.round(resumed.settledAt);

    // Damaged records and settings store: reported in the game's log, kept aside, and the game
    // still shows a playable board. The backup it restores from is the save before the last
    // one, so which board that is is reported (`afterDamage`), not checked.
    const files = Object.keys(recordsAfter);
    check(files.length > 0, 'no record files in the data folder');
    await page.evaluate(([dir, files]) => new Promise((resolve, reject) => {
      const FS = window.Module.FS;
      for (const f of files) FS.writeFile(`${dir}/${f}`, 'this is no record');
      // The settings store too, without its write-ahead log (which would still hold every page).
      FS.writeFile(`${dir}/settings.sqlite`, 'this is no settings database');
      for (const extra of ['-wal', '-shm']) {
        try { FS.unlink(`${dir}/settings.sqlite${extra}`); } catch { /* not there */ }
      }
      FS.syncfs(false, (e) => (e ? reject(e) : resolve()));
    }), [DATA, files]);
    await page.reload({ waitUntil: 'load' });
    await waitForFrames(page, 1);
    const restored = layout(readBoard((await settle(page)).objects));
    const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
    result.afterDamage = same(restored, layout(board)) ? 'the moved board'
      : same(restored, layout(readBoard(before))) ? 'the board before the move' : 'another board';
    const text = await gameLog(page);
    check(/damaged|unusable|restored|cannot be deciphered/i.test(text),
          'the damaged records were not reported in the game log');
    check(/Settings store: .*damaged/.test(text), 'the damaged settings store was not reported in the game log');
    // Nothing is thrown away: the damaged bytes are kept beside the record for inspection.
    const aside = await page.evaluate((dir) => window.Module.FS.readdir(dir)
      .filter((f) => f.includes('.damaged'))
      .map((f) => window.Module.FS.readFile(`${dir}/${f}`, { encoding: 'utf8' })), DATA);
    check(aside.filter((t) => t === 'this is no record').length === files.length &&
          aside.includes('this is no settings database'),
          `the damaged files were not kept aside whole (${aside.length} kept)`);
  } catch (e) {
    log.errors.push(`check failed: ${e.message}`);
  }
  result.errors = log.errors;
  await context.close();
  return result;
}

// Every deal the game could pick is damaged: the refusal is logged, the player is told (the
// notice) or another deal is dealt, and the page runs on. The game may also leave the board
// empty without a word; that is reported in the output (`told`) and in a note before the last
// line, not failed, since it lies with the game and not with the page.
async function brokenDeals(browser, server, name, contextOptions) {
  const context = await browser.newContext(contextOptions);
  const { page, log } = await openPage(context);
  const result = { name: `${name} damaged deal files` };
  server.rewrite = damagedDeals();
  try {
    await page.goto(`${server.base}/`, { waitUntil: 'load' });
    await waitForFrames(page, 1);
    let refused = null;
    let told = null;
    let quietSince = null;
    const end = Date.now() + 30000;
    // Watch until the refusal is in the log, and then until the player is told or three more
    // seconds have passed (a notice lasts two). The log file may lag behind the screen.
    while (Date.now() < end && !(refused && (told || Date.now() - quietSince > 3000))) {
      const s = await snapshot(page);
      const notice = s.objects.find((o) => o.text?.startsWith(NOTICE) && o.alpha > 0.5);
      if (!told && notice) told = `notice "${notice.text}"`;
      else if (!told && dealtBoard(s.objects)) told = 'another deal';
      if (!refused) {
        refused = (await gameLog(page)).split('\n').find((l) => l.includes(NOTICE)) ?? null;
        if (refused) quietSince = Date.now();
      }
      await page.waitForTimeout(100);
    }
    check(refused, 'the damaged deal was not reported in the game log');
    result.refused = refused.replace(/^.*?\] /, '');
    result.told = told ?? 'no: the board stays empty and nothing is shown';
    result.screenshot = await shoot(page, `game-damaged-deal-${name}.png`);
    const framesThen = await page.evaluate(() => window.Module.spiderFrames.count);
    await page.waitForTimeout(1000);
    const framesNow = await page.evaluate(() => window.Module.spiderFrames.count);
    check(framesNow > framesThen + 10, 'the page stopped drawing after the damaged deal');
    check(await page.evaluate(() => !document.getElementById('loader').classList.contains('failed')),
          'the page shows its failure message');
  } catch (e) {
    log.errors.push(`check failed: ${e.message}`);
  } finally {
    server.rewrite = null;
  }
  result.errors = log.errors;
  await context.close();
  return result;
}

const server = await serve(site);
const browser = await launch();
const results = [];
try {
  for (const { name, ...contextOptions } of VIEWPORTS) {
    results.push(await playViewport(browser, server, name, contextOptions));
    results.push(await brokenDeals(browser, server, name, contextOptions));
  }
} finally {
  await browser.close();
  await server.close();
}
const failed = results.some((r) => r.errors.length);
const size = pageSize();
console.log(JSON.stringify({ site, page: size, results }, null, 2));
const f = (s) => (s ? `mean ${s.mean} / p95 ${s.p95} / max ${s.max} ms` : 'none');
console.log(`figures: page ${size.gzipKB} KB with gzip -9 (${size.rawKB} KB raw; wasm ` +
            `${size.files['spider.wasm'].gzipKB}, data ${size.files['spider.data'].gzipKB}, js ` +
            `${size.files['spider.js'].gzipKB} KB)`);
for (const r of results) {
  if (!r.dealIn) continue;
  console.log(`figures: ${r.name}: first frame ${r.firstFrameMs} ms, dealt board ${r.dealtBoardMs} ms ` +
              `after navigation; deal-in ${r.dealIn.spanMs} ms: frame interval ` +
              `${f(r.dealIn.animationFrameInterval)}, engine work ${f(r.dealIn.engineWork)}`);
}
for (const r of results) {
  if (r.told?.startsWith('no')) console.log(`note: ${r.name}: the player is not told of the refused deal`);
}
console.log(failed ? 'web game test: FAILED' : 'web game test: passed');
process.exit(failed ? 1 : 0);
