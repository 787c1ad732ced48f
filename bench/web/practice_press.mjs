// SPDX-License-Identifier: GPL-3.0-or-later
// A press of a card to its view, as 24点练习's worker runs it over the
// module, with ten years of the day's hand in the store (3,650 days, three
// entries each), medians of many runs:
//   node bench/web/practice_press.mjs MODULE_DIR [RUNS]
// MODULE_DIR holds tavimo-core.mjs and .wasm (build-wasm/bin). A module
// with the embind session runs the worker's path now: the action, the
// entries it changed, the view as the page gets it; then, timed apart, the
// hand kept for the next start that the worker does after the view went. A module of the C
// functions that came before runs the path they had: the entries packed
// and loaded, the action, the entries serialised back and compared, the
// view's JSON parsed. IndexedDB's own reads and writes are not in either.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const dir = process.argv[2];
const runs = Number(process.argv[3] ?? 2001);
if (!dir) {
  console.error('usage: node bench/web/practice_press.mjs MODULE_DIR [RUNS]');
  process.exit(64);
}
const { default: create } = await import(pathToFileURL(join(dir, 'tavimo-core.mjs')).href);
const module = await create({ wasmBinary: readFileSync(join(dir, 'tavimo-core.wasm')) });
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

const entries = {};
const day = new Date(2017, 0, 5);
for (let n = 0; n < 3650; ++n) {
  const pad = (v) => `${v}`.padStart(2, '0');
  const date = `${day.getFullYear()}-${pad(day.getMonth() + 1)}-${pad(day.getDate())}`;
  entries[`daily/${date}/state`] = 'solved';
  entries[`daily/${date}/seconds`] = '12.5';
  entries[`daily/${date}/hints`] = '0';
  day.setDate(day.getDate() + 1);
}

let press;
let after = null;
let path;
if (module.PracticeSession) {
  path = 'embind session, the entries kept (act, changes, view)';
  const session = new module.PracticeSession(1);
  session.load(entries);
  session.setToday(2027, 1, 4);
  session.act({ kind: module.ActionKind.Deal, slot: 0, text: '' }, 1);
  const names = Object.keys(module.VerdictKind);
  let now = 2;
  const act = (kind) => session.act({ kind: module.ActionKind[kind], slot: 0, text: '' }, now).changes;
  press = () => {
    now += 0.001;
    const changes = act('PressCard');
    const view = session.view(now);
    // The page's form of the view: the verdict's kind by name (makePractice does the same).
    const kind = names.find((name) => module.VerdictKind[name] === view.verdictKind);
    if (!kind) throw new Error('no view');
    return { changes, view };
  };
  // After the view went to the page: the hand kept as a close keeps it,
  // the session going on (the worker's keepHand).
  after = ({ changes, view }) => {
    if (view.playable) Object.assign(changes, act('Pause'), act('Close'), act('Resume'));
    if (!changes['hand/presses']) throw new Error('the press was not kept');
  };
} else {
  path = 'C functions, the whole store each time (pack, load, act, serialise, compare, view JSON)';
  const withText = (text, body) => {
    const size = module.lengthBytesUTF8(text) + 1;
    const pointer = module._malloc(size);
    module.stringToUTF8(text, pointer, size);
    try {
      return body(pointer);
    } finally {
      module._free(pointer);
    }
  };
  const pack = (record) => {
    let text = '';
    for (const [name, value] of Object.entries(record)) text += `${name}\x1f${value}\x1e`;
    return text;
  };
  const unpack = (text) => {
    const out = {};
    for (const entry of text.split('\x1e')) {
      const split = entry.indexOf('\x1f');
      if (split > 0) out[entry.slice(0, split)] = entry.slice(split + 1);
    }
    return out;
  };
  const same = (a, b) => {
    const keys = Object.keys(a);
    return keys.length === Object.keys(b).length && keys.every((key) => a[key] === b[key]);
  };
  withText(pack(entries), (p) => module._tavimo_practice_load(p, 1));
  module._tavimo_practice_today(2027, 1, 4);
  let stored = unpack(module.UTF8ToString(module._tavimo_practice_entries()));
  withText('deal', (a) => withText('', (t) => module._tavimo_practice_act(a, 0, t, 1)));
  stored = unpack(module.UTF8ToString(module._tavimo_practice_entries()));
  let now = 2;
  press = () => {
    withText(pack(stored), (p) => module._tavimo_practice_load(p, 0));
    module._tavimo_practice_today(2027, 1, 4);
    withText('card', (a) => withText('', (t) => module._tavimo_practice_act(a, 0, t, (now += 0.001))));
    const after = unpack(module.UTF8ToString(module._tavimo_practice_entries()));
    if (!same(stored, after)) stored = after;
    JSON.parse(module.UTF8ToString(module._tavimo_practice_view(now)));
  };
}

for (let n = 0; n < 50; ++n) {
  const pressed = press();
  after?.(pressed);
}
const times = [];
const keeps = [];
for (let n = 0; n < runs; ++n) {
  const start = performance.now();
  const pressed = press();
  const shown = performance.now();
  after?.(pressed);
  times.push((shown - start) * 1000);
  keeps.push((performance.now() - shown) * 1000);
}
console.log(`${path}: a press to its view, ${Object.keys(entries).length} entries: median ${median(times).toFixed(1)} µs over ${runs} runs`);
if (after) console.log(`then the hand kept for the next start, before the write: median ${median(keeps).toFixed(1)} µs`);
