#!/usr/bin/env node
// The player's storage in headless Chromium (tests/web/storage_probe.cpp): the settings store
// (SQLite) and an enciphered record with its backup (OpenSSL) live in the data folder, which is
// kept in IndexedDB. A reload sees the previous values; a damaged record is reported and restored
// from its backup; a damaged settings file is reported and set aside; broken deal texts are
// refused with a reason while a sound one is read; the page never aborts.
//
//   node web/test/storage.mjs [--site build/web/site]
import path from 'node:path';
import { VIEWPORTS, serve, launch, openPage, waitForLine, check } from './harness.mjs';

const args = process.argv.slice(2);
const opt = (name, def) => (args.includes(name) ? args[args.indexOf(name) + 1] : def);
const site = path.resolve(opt('--site', 'build/web/site'));
const LINE = /storage-probe: runs=(\d+) record=(\d+) source=(\w+)/;

const server = await serve(site);
const browser = await launch();
const { name, ...contextOptions } = VIEWPORTS[0];
const context = await browser.newContext(contextOptions);
const { page, log } = await openPage(context);
const steps = [];
let failed = false;

// Loads the page and returns its report once the data folder has been written back.
async function load(label) {
  const from = log.lines.length;
  if (steps.length === 0) await page.goto(`${server.base}/storage/`, { waitUntil: 'load' });
  else await page.reload({ waitUntil: 'load' });
  const m = await waitForLine(page, log, LINE, { from });
  await page.waitForFunction(() => {
    const s = window.Module?.spiderDataSync;
    return s && s.mounted && s.done >= 1 && !s.busy;
  }, null, { timeout: 10000 });
  const step = { label, runs: Number(m[1]), record: Number(m[2]), source: m[3],
                 lines: log.lines.slice(from).filter((l) => /\[(warning|error)\]/i.test(l)) };
  steps.push(step);
  return step;
}

// Overwrites a file of the data folder from the page (dropping its write-ahead log, which would
// otherwise still hold every page) and writes the folder back.
async function damage(file, text) {
  await page.evaluate(([file, text]) => new Promise((resolve, reject) => {
    const FS = window.Module.FS;
    FS.writeFile(`/persistent/spider/${file}`, text);
    for (const extra of ['-wal', '-shm']) {
      try { FS.unlink(`/persistent/spider/${file}${extra}`); } catch { /* not there */ }
    }
    window.Module.FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
  }), [file, text]);
}

try {
  let s = await load('first visit');
  const deals = await waitForLine(page, log, /storage-probe: deals refused=(\d+)\/(\d+) sound=(\w+)/);
  check(deals[1] === deals[2] && deals[3] === 'read', `broken deals: ${deals[0]}`);
  check(s.runs === 1 && s.record === 1 && s.source === 'Fresh', `first visit: ${JSON.stringify(s)}`);
  s = await load('reload');
  check(s.runs === 2 && s.record === 2 && s.source === 'MainFile', `reload: ${JSON.stringify(s)}`);

  await damage('probe_record', 'not a record at all');
  s = await load('damaged record');
  check(s.source === 'Backup' && s.record === 2, `damaged record not restored: ${JSON.stringify(s)}`);
  check(s.lines.some((l) => /probe_record/.test(l)), 'the damaged record was not reported');
  check(s.runs === 3, 'the settings were lost along with the record');

  await damage('settings.sqlite', 'this is not a database, only some text');
  s = await load('damaged settings');
  check(s.runs === 1, `a damaged settings file was read as settings: ${JSON.stringify(s)}`);
  check(s.lines.some((l) => /settings/i.test(l)), 'the damaged settings file was not reported');
  check(s.record === 3 && s.source === 'MainFile', 'the record suffered from the damaged settings');
  const aside = await page.evaluate(() =>
    window.Module.FS.readdir('/persistent/spider').filter((f) => /damaged|corrupt|aside|\.bad/.test(f)));
  check(aside.length >= 2, `the damaged files were not kept aside: ${aside}`);
} catch (e) {
  log.errors.push(`check failed: ${e.message}`);
}
if (log.errors.length) failed = true;
await context.close();
await browser.close();
await server.close();
console.log(JSON.stringify({ steps, errors: log.errors }, null, 2));
console.log(failed ? 'web storage test: FAILED' : 'web storage test: passed');
process.exit(failed ? 1 : 0);
