// SPDX-License-Identifier: GPL-3.0-or-later
// The browser edition's figures, medians, in Debian's Chromium:
//   node bench/web/measure.mjs [RUNS]      (after web/scripts/web.sh build)
// what a first visit downloads (gzip -9 of each file), the first load to a
// usable page, a click on 开始 to the default puzzle's 16 lines, a practice
// deal, and the deck solved through the module under node.
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('../..', import.meta.url));
const { serveSite, launch, desktop } = await import(join(root, 'web/e2e/support.mjs'));
const runs = Number(process.argv[2] ?? 11);
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

function files(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? files(path) : [path];
  });
}
const dist = join(root, 'web/dist');
// Only an install sheet fetches the screenshots and the maskable icons (the
// service worker does not keep them): no visit downloads them.
const installOnly = (file) => /[/\\]screenshots[/\\]|-maskable-/.test(file.slice(dist.length));
let raw = 0;
let compressed = 0;
let visit = 0;
for (const file of files(dist)) {
  const bytes = readFileSync(file);
  const packed = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  compressed += packed;
  if (!installOnly(file)) visit += packed;
}
console.log(`site: ${(raw / 1024).toFixed(0)} KB, ${(compressed / 1024).toFixed(0)} KB compressed (every file of dist/)`);
console.log(`dist/ but the install sheet's files: ${(visit / 1024).toFixed(0)} KB compressed`);
// What a first visit downloads: the files the service worker keeps (对战's
// view is fetched only when it is opened).
const kept = new Set([...readFileSync(join(dist, 'sw.js'), 'utf8').matchAll(/url:"([^"]+)"/g)].map((m) => m[1]));
let keptBytes = 0;
for (const url of kept) keptBytes += gzipSync(readFileSync(join(dist, url)), { level: 9 }).length;
console.log(`a first visit downloads ${(keptBytes / 1024).toFixed(0)} KB compressed (what the service worker keeps)`);

const server = await serveSite();
const browser = await launch();
const loads = [];
const solves = [];
const deals = [];
for (let run = 0; run < runs; ++run) {
  const context = await browser.newContext(desktop);
  const page = await context.newPage();
  const start = Date.now();
  // 解题 by its address: a plain first visit opens 24点练习.
  await page.goto(`${server.url}#solve`);
  await page.waitForSelector('#start:not([disabled])');
  loads.push(Date.now() - start);
  // A click to the 16 lines, timed in the page.
  for (let n = 0; n < 2; ++n) {
    const ms = await page.evaluate(
      () =>
        new Promise((resolve) => {
          const list = document.querySelector('#solutions');
          list.value = '';
          const begun = performance.now();
          document.querySelector('#start').click();
          const check = () => {
            if (list.value.split('\n').length === 16 && !document.querySelector('#start').disabled) {
              resolve(performance.now() - begun);
            } else {
              requestAnimationFrame(check);
            }
          };
          check();
        }),
    );
    if (n === 1) solves.push(ms);
  }
  await page.goto(`${server.url}#practice`);
  await page.click('#next');
  await page.waitForFunction(() => !document.querySelector('.card').disabled);
  const ms = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const line = document.querySelector('#hand-line');
        const cards = () => [...document.querySelectorAll('.card')].map((c) => c.textContent).join();
        const before = document.querySelector('#time').textContent + cards();
        const begun = performance.now();
        document.querySelector('#next').click();
        const check = () => {
          if (document.querySelector('#time').textContent + cards() !== before || line.textContent === '') {
            resolve(performance.now() - begun);
          } else {
            setTimeout(check, 1);
          }
        };
        check();
      }),
  );
  deals.push(ms);
  await context.close();
}
await browser.close();
await server.close();
console.log(`first load to a usable page: ${median(loads)} ms (median of ${runs})`);
console.log(`default puzzle, click to 16 lines: ${median(solves).toFixed(1)} ms`);
console.log(`a practice deal: ${median(deals).toFixed(1)} ms`);

// The deck through the module under node, against the native build.
const bin = join(root, 'build-wasm/bin');
const { default: createTavimoCore } = await import(join(bin, 'tavimo-core.mjs'));
const { makeCore } = await import(join(root, 'web/src/core/bridge.js'));
const core = makeCore(await createTavimoCore({ wasmBinary: readFileSync(join(bin, 'tavimo-core.wasm')) }));
const deck = [];
for (let a = 1; a <= 13; ++a)
  for (let b = a; b <= 13; ++b)
    for (let c = b; c <= 13; ++c) for (let d = c; d <= 13; ++d) deck.push([`${a}`, `${b}`, `${c}`, `${d}`]);
const deckTimes = [];
for (let run = 0; run < 5; ++run) {
  const begun = performance.now();
  for (const cards of deck) core.solve({ cards, target: '24' }, {});
  deckTimes.push(performance.now() - begun);
}
console.log(`the deck (1820 hands) through the module's solve, every line listed, under node: ${median(deckTimes).toFixed(0)} ms`);
const summaryTimes = [];
for (let run = 0; run < 9; ++run) {
  const begun = performance.now();
  for (const cards of deck) core.summarise({ cards, target: '24' });
  summaryTimes.push(performance.now() - begun);
}
const deckFile = join(root, 'build-wasm/deck.txt');
writeFileSync(deckFile, `${deck.map((cards) => cards.join(' ')).join('\n')}\n`);
const nativeTimes = [];
for (let run = 0; run < 9; ++run) {
  const begun = performance.now();
  execFileSync(join(root, 'build/bin/tavimo-cli'), ['batch', '--jobs', '1'], { input: readFileSync(deckFile), stdio: ['pipe', 'ignore', 'ignore'] });
  nativeTimes.push(performance.now() - begun);
}
const wasm = median(summaryTimes);
const native = median(nativeTimes);
console.log(`the deck summarised (as batch): module under node ${wasm.toFixed(1)} ms, native batch --jobs 1 ${native.toFixed(1)} ms (process included): ${(wasm / native).toFixed(1)}x`);
