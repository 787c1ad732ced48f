// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's module against tavimo-cli, byte for byte: for every puzzle
// the lines the command prints on standard output, and its closing lines
// on standard error, must be what the module lists and says.
//
//   node --no-experimental-fetch module_differential.mjs BUILD_WASM/bin TAVIMO_CLI [SEED]
//
// The puzzles: the deck (every hand of four cards of 1 to 13, for 24), and
// random ones with decimals, negatives, 1e20, odd targets, --first and
// --distinct, traced runs, and hands of one to six cards.

import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [moduleDir, cli, seedText = '20270101'] = process.argv.slice(2);
if (!moduleDir || !cli) {
  console.error('usage: module_differential.mjs BUILD_WASM/bin TAVIMO_CLI [SEED]');
  process.exit(64);
}

const { default: createTavimoCore } = await import(pathToFileURL(path.join(moduleDir, 'tavimo-core.mjs')).href);
const { makeCore } = await import(new URL('../../web/src/core/bridge.js', import.meta.url).href);
const core = makeCore(
  await createTavimoCore({ wasmBinary: readFileSync(path.join(moduleDir, 'tavimo-core.wasm')) }),
);
const texts = JSON.parse(
  execFileSync(process.execPath, ['--no-experimental-fetch', path.join(moduleDir, 'tavimo-texts.cjs')], { encoding: 'utf8' }),
);

// What tavimo-cli would print for these arguments, from the module.
function moduleRun(args) {
  const command = args[0];
  let first = false;
  let distinct = false;
  let target = null;
  const cards = [];
  for (let n = 1; n < args.length; ++n) {
    if (args[n] === '--first') first = true;
    else if (args[n] === '--distinct') distinct = true;
    else if (args[n] === '--target') target = args[++n];
    else cards.push(args[n]);
  }
  if (target === null) target = cards.length === 5 ? cards.pop() : '24';
  const trace = command === 'trace';
  let out = '';
  const result = core.solve(
    { cards, target, first, trace, distinct },
    {
      onLines(list, text) {
        // A traced run of four cards lists its trace; the general order
        // lists every candidate as a solution's list.
        if (trace ? list === 2 || cards.length !== 4 : list === 0 || (list === 1 && !distinct)) out += text;
      },
    },
  );
  let err = '';
  if (result.status) err += `${result.status}\n`;
  if (result.message) err += `${result.message}\n`;
  if (distinct && !first && result.end === 'finished') {
    err += `${texts.kCliDistinctBefore}${result.classes}${texts.kCliDistinctOf}${result.solutions}\n`;
  }
  return { out: Buffer.from(out, 'utf8'), err: Buffer.from(err, 'utf8') };
}

function cliOutput(args) {
  const run = spawnSync(cli, args, { env: { ...process.env, LC_ALL: 'C' }, maxBuffer: 1 << 30 });
  if (run.error) throw run.error;
  if (run.status === null || run.status > 2) {
    throw new Error(`tavimo-cli ${args.join(' ')} ended with ${run.status ?? run.signal}: ${run.stderr}`);
  }
  return { out: run.stdout, err: run.stderr };
}

// A small seeded generator, so that a failing puzzle comes back.
let state = BigInt(Number(seedText)) || 1n;
function random() {
  state = (state * 6364136223846793005n + 1442695040888963407n) & 0xffffffffffffffffn;
  return Number(state >> 11n) / 2 ** 53;
}
const pick = (list) => list[Math.floor(random() * list.length)];

function number() {
  switch (Math.floor(random() * 8)) {
    case 0: return `${Math.floor(random() * 13) + 1}.${Math.floor(random() * 100)}`;
    case 1: return `-${Math.floor(random() * 13) + 1}`;
    case 2: return pick(['1e20', '-1e20', '1E20', '0.5', '.25', '0', '-0.1', '3.0', '1e-20']);
    case 3: return `-${Math.floor(random() * 10)}.${Math.floor(random() * 10)}`;
    default: return `${Math.floor(random() * 13) + 1}`;
  }
}
function target() {
  return random() < 0.5 ? '24' : pick(['0', '-5', '1', '18.86', '1e20', '2.5', '-24', '100', '7', '0.3']);
}

const puzzles = [];
for (let a = 1; a <= 13; ++a)
  for (let b = a; b <= 13; ++b)
    for (let c = b; c <= 13; ++c)
      for (let d = c; d <= 13; ++d) puzzles.push(['solve', `${a}`, `${b}`, `${c}`, `${d}`]);
for (let n = 0; n < 400; ++n) {
  const cards = [number(), number(), number(), number()];
  const options = pick([[], [], ['--first'], ['--distinct']]);
  puzzles.push(['solve', ...options, ...cards, target()]);
}
for (let n = 0; n < 6; ++n) puzzles.push(['trace', ...(n % 3 === 0 ? ['--first'] : []), number(), number(), number(), number(), target()]);
puzzles.push(['solve', 'x', '1', '2', '3'], ['solve', '1', '2', '3', '4', '24.'], ['solve', '--target', '24', '1', '2', '3', '4', '5', '6']);
for (let n = 0; n < 60; ++n) {
  const count = pick([1, 2, 3, 5, 5, 6]);
  const cards = Array.from({ length: count }, () => (random() < 0.7 ? `${Math.floor(random() * 13) + 1}` : number()));
  const options = count === 6 ? pick([[], ['--first']]) : pick([[], ['--first'], ['--distinct']]);
  puzzles.push(['solve', ...options, '--target', target(), ...cards]);
}
for (let n = 0; n < 4; ++n) puzzles.push(['trace', '--target', target(), number(), number(), number()]);

let failed = 0;
let lines = 0;
for (const args of puzzles) {
  const expected = cliOutput(args);
  const got = moduleRun(args);
  lines += expected.out.length ? expected.out.toString('latin1').split('\n').length - 1 : 0;
  for (const stream of ['out', 'err']) {
    if (!expected[stream].equals(got[stream])) {
      ++failed;
      console.error(`differs on ${stream === 'out' ? 'standard output' : 'standard error'}: tavimo-cli ${args.join(' ')}`);
      const e = expected[stream].toString('utf8').split('\n');
      const g = got[stream].toString('utf8').split('\n');
      const at = e.findIndex((line, n) => line !== g[n]);
      console.error(`  line ${at + 1}: tavimo-cli "${e[at]}", module "${g[at]}"`);
      break;
    }
  }
  if (failed >= 5) break;
}
console.log(`module against tavimo-cli: ${puzzles.length} puzzles, ${lines} lines`);
console.log(`${puzzles.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
