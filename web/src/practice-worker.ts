// SPDX-License-Identifier: GPL-3.0-or-later
// 24点练习's session runs here, in its own instance of the core, so that a
// long search in the other worker never holds up a press. Each action runs
// on the entries as storage holds them then (EntriesStorage.update), one
// action after the other.
import * as Comlink from 'comlink';
import createTavimoCore from './generated/tavimo-core.mjs';
import wasmUrl from './generated/tavimo-core.wasm?url';
import { startModule } from './module-loader';
import { makePractice, type Choices, type Entries, type PracticeAction, type PracticeView } from './core/practice';
import { EntriesStorage } from './store';

const storage = new EntriesStorage();
const now = () => performance.now() / 1000;
const ready = startModule(createTavimoCore, wasmUrl).then(async (module: unknown) => {
  const practice = makePractice(module);
  await storage.update((stored) => {
    practice.load(stored ?? {}, Math.floor(Math.random() * 2 ** 52));
    return { entries: null, result: undefined };
  });
  return practice;
});

// One action at a time, in the order they came.
let queue: Promise<unknown> = Promise.resolve();
function inTurn<T>(body: () => Promise<T>): Promise<T> {
  const next = queue.then(body, body);
  queue = next.catch(() => undefined);
  return next;
}

export interface PracticeReply {
  view: PracticeView;
  done: boolean;
  trouble: string | null;
}

function same(a: Entries, b: Entries): boolean {
  const keys = Object.keys(a);
  return keys.length === Object.keys(b).length && keys.every((key) => a[key] === b[key]);
}

const api = {
  async act(action: PracticeAction, slot = 0, text = ''): Promise<PracticeReply> {
    const practice = await ready;
    return inTurn(() =>
      storage.update((stored) => {
        if (stored) practice.load(stored, 0);
        practice.today(new Date());
        const done = practice.act(action, slot, text, now());
        const entries = practice.entries();
        return {
          entries: stored && !same(stored, entries) ? entries : null,
          result: { view: practice.view(now()), done, trouble: storage.trouble },
        };
      }),
    );
  },
  async choose(choices: Choices): Promise<PracticeView> {
    const practice = await ready;
    return inTurn(async () => {
      practice.choose(choices);
      return practice.view(now());
    });
  },
  async view(): Promise<PracticeReply> {
    const practice = await ready;
    return { view: practice.view(now()), done: false, trouble: storage.trouble };
  },
  async dailyResult(): Promise<string> {
    return (await ready).dailyResult();
  },
  /** The line 分享结果 would give, without the session's verdict about it. */
  async dailyLine(): Promise<string> {
    return inTurn(async () => (await ready).dailyLine());
  },
  async exportEntries(): Promise<Entries> {
    const practice = await ready;
    return inTurn(() => storage.update((stored) => ({ entries: null, result: stored ?? practice.entries() })));
  },
  async importEntries(entries: Entries): Promise<void> {
    const practice = await ready;
    await inTurn(() =>
      storage.update(() => {
        practice.load(entries, 0);
        return { entries, result: undefined };
      }),
    );
  },
};
export type PracticeApi = typeof api;
Comlink.expose(api);
