// SPDX-License-Identifier: GPL-3.0-or-later
// 24点练习's session runs here, in its own instance of the core, so that a
// long search in the other worker never holds up a press. Each action runs
// on the entries as storage holds them then (EntriesStorage.update), one
// action after the other.
//
// The day's counted hand in play is held under a Web Lock of its date for
// as long as it is in play here. A page that goes (a reload, a closed tab)
// lets the lock go with it; the next page to find that day's hand in play
// with its lock free ends it as left, as a window that closes does, so
// that it is never in play for ever.
import * as Comlink from 'comlink';
import createTavimoCore from './generated/tavimo-core.mjs';
import wasmUrl from './generated/tavimo-core.wasm?url';
import { startModule } from './module-loader';
import { kMaxImportBytes, makePractice, packEntries, unpackEntries, type Choices, type Entries, type PracticeAction,
  type PracticeView } from './core/practice';
import { EntriesStorage } from './store';
import { decimalSeparator } from './decimal';

const storage = new EntriesStorage();
const now = () => performance.now() / 1000;

/** The lock of a day's counted hand: "tavimo-daily-2027-01-04". */
function dayLockName(date: Date): string {
  const pad = (n: number) => `${n}`.padStart(2, '0');
  return `tavimo-daily-${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

/** Days' locks that this worker holds, by name. */
class DayLocks {
  private readonly held = new Map<string, () => void>();

  /** Takes `name` when no one holds it; true when this worker holds it now. */
  take(name: string): Promise<boolean> {
    if (this.held.has(name)) return Promise.resolve(true);
    if (typeof navigator === 'undefined' || !navigator.locks) return Promise.resolve(false);
    return new Promise((resolve) => {
      void navigator.locks.request(name, { ifAvailable: true }, (lock) => {
        if (!lock) {
          resolve(false);
          return undefined;
        }
        return new Promise<void>((done) => {
          this.held.set(name, done);
          resolve(true);
        });
      });
    });
  }

  /** Lets every lock go but `keep`. */
  dropAllBut(keep: string | null): void {
    for (const [name, release] of this.held) {
      if (name === keep) continue;
      release();
      this.held.delete(name);
    }
  }
}
const dayLocks = new DayLocks();
// The day whose counted hand this worker's session claimed and plays.
let ownDay: { name: string; date: Date } | null = null;

type Practice = ReturnType<typeof makePractice>;

/**
 * The entries with every day's hand in play that no page holds ended as
 * left: today's and yesterday's (a hand dealt before midnight). Null when
 * there was none. Without Web Locks no page can tell, and nothing is ended.
 */
async function closeLeftDays(practice: Practice, stored: Entries): Promise<Entries | null> {
  let entries: Entries | null = null;
  const today = new Date();
  const yesterday = new Date(today.getFullYear(), today.getMonth(), today.getDate() - 1);
  for (const date of [today, yesterday]) {
    const current: Entries = entries ?? stored;
    const name = dayLockName(date);
    if (name === ownDay?.name || !practice.dayInPlay(current, date)) continue;
    // Held here but not played here: taken for a claim about to be made.
    if (!(await dayLocks.take(name))) continue;
    entries = practice.closeDay(current, date) ?? entries;
  }
  return entries;
}

const ready = startModule(createTavimoCore, wasmUrl).then(async (module: unknown) => {
  const practice = makePractice(module);
  // The solver's rule: the user's regional separator.
  practice.setDecimalSeparator(decimalSeparator());
  await storage.update(async (stored) => {
    const closed = stored ? await closeLeftDays(practice, stored) : null;
    practice.load(closed ?? stored ?? {}, Math.floor(Math.random() * 2 ** 52));
    // The date before the first showing: the days in a row count up to it.
    practice.today(new Date());
    dayLocks.dropAllBut(null);
    return { entries: closed, result: undefined };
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

/** What an import would do: refused (too large, not ours, damaged), or the two statistics' lines. */
export type ImportCheck =
  | { refused: 'large' | 'file' | 'damaged' }
  | { now: string; then: string; entries: Entries };

const api = {
  async act(action: PracticeAction, slot = 0, text = ''): Promise<PracticeReply> {
    const practice = await ready;
    return inTurn(async () => {
      const date = new Date();
      // The day's hand is claimed under its lock, so that no other page
      // takes it for one that went.
      if (action === 'daily') await dayLocks.take(dayLockName(date));
      return storage.update(async (stored) => {
        let entries = stored;
        // A page that went may have left the day's hand in play since.
        const closed = stored ? await closeLeftDays(practice, stored) : null;
        if (closed) entries = closed;
        if (entries) practice.load(entries, 0);
        practice.today(date);
        const before = practice.dayInPlay(practice.entries(), date);
        const done = practice.act(action, slot, text, now());
        const after = practice.entries();
        if (action === 'daily' && !before && practice.dayInPlay(after, date)) {
          ownDay = { name: dayLockName(date), date };
        }
        if (ownDay && !practice.dayInPlay(after, ownDay.date)) ownDay = null;
        dayLocks.dropAllBut(ownDay?.name ?? null);
        return {
          entries: stored && !same(stored, after) ? after : null,
          result: { view: practice.view(now()), done, trouble: storage.trouble },
        };
      });
    });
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
    // The page may stand open past midnight.
    practice.today(new Date());
    return { view: practice.view(now()), done: false, trouble: storage.trouble };
  },
  async dailyResult(): Promise<string> {
    const practice = await ready;
    // The line of a day's hand that a page which went left in play is the
    // line of a hand left.
    return inTurn(() =>
      storage.update(async (stored) => {
        const closed = stored ? await closeLeftDays(practice, stored) : null;
        if (closed) practice.load(closed, 0);
        dayLocks.dropAllBut(ownDay?.name ?? null);
        return { entries: closed, result: practice.dailyResult() };
      }),
    );
  },
  /** The line 分享结果 would give, without the session's verdict about it. */
  async dailyLine(): Promise<string> {
    return inTurn(async () => (await ready).dailyLine());
  },
  async exportEntries(): Promise<Entries> {
    const practice = await ready;
    return inTurn(() => storage.update((stored) => ({ entries: null, result: stored ?? practice.entries() })));
  },
  /** Reads an import as the core reads its file, and says what it would replace. */
  async checkImport(entries: Entries | null, bytes: number): Promise<ImportCheck> {
    const practice = await ready;
    if (bytes > kMaxImportBytes) return { refused: 'large' };
    if (!entries) return { refused: 'file' };
    const whole = Object.keys(unpackEntries(packEntries(entries))).length === Object.keys(entries).length;
    const imported = practice.checkEntries(entries);
    if (!whole || !('summary' in imported)) return { refused: 'damaged' };
    const stored = await inTurn(() =>
      storage.update((now) => ({ entries: null, result: now ?? practice.entries() })),
    );
    const current = practice.checkEntries(stored);
    return { now: 'summary' in current ? current.summary : '', then: imported.summary, entries };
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
