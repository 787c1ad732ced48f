// SPDX-License-Identifier: GPL-3.0-or-later
// 24点练习's session runs here, in its own instance of the core, so that a
// long search in the other worker never holds up a press. The session's
// store keeps the entries between actions; each action runs under the
// storage's lock, on the entries read again only when another tab moved
// them, and the entries that it changed are written (EntriesStorage).
//
// A tab that closes keeps its hand in play for the next start (the
// session's Close, sent on pagehide). The day's counted hand in play is
// held under a Web Lock of its date for as long as it is in play here; a
// page that went without keeping its hand (a dropped tab) lets the lock go
// with it, and the next page to find that day's hand in play, not kept and
// its lock free, ends it as left, so that it is never in play for ever.
import * as Comlink from 'comlink';
import createTavimoCore from './generated/tavimo-core.mjs';
import wasmUrl from './generated/tavimo-core.wasm?url';
import { makeCore } from './core/bridge.js';
import { kMaxImportBytes, makePractice, type Choices, type Entries, type PageAction, type PracticeKey,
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
// The day whose counted hand this worker's session plays.
let ownDay: { name: string; date: Date } | null = null;

type Practice = ReturnType<typeof makePractice>;

/** Today and yesterday (a hand dealt before midnight). */
function recentDays(): Date[] {
  const today = new Date();
  return [today, new Date(today.getFullYear(), today.getMonth(), today.getDate() - 1)];
}

/**
 * Ends every recent day's hand in play that no page holds and none kept
 * as left; the entries that changed. Without Web Locks no page can tell,
 * and nothing is ended.
 */
async function closeLeftDays(practice: Practice): Promise<Entries> {
  const changes: Entries = {};
  for (const date of recentDays()) {
    const name = dayLockName(date);
    if (name === ownDay?.name || !practice.dayLeftInPlay(date)) continue;
    // Held here but not played here: taken for a claim about to be made.
    if (!(await dayLocks.take(name))) continue;
    Object.assign(changes, practice.closeDay(date));
  }
  return changes;
}

export interface PracticeReply {
  view: PracticeView;
  done: boolean;
  trouble: string | null;
}

/**
 * Runs one action under the storage's lock: the entries another tab moved
 * taken in first, the days that pages which went left in play ended, and
 * the changed entries written. `done` is what the action reports done: a
 * deal dealt, a challenge started or ended.
 */
async function run(practice: Practice, action: PageAction | { choose: Choices }, first = false): Promise<PracticeReply> {
  const date = new Date();
  // The day's hand is claimed, or a kept one taken back, under its lock,
  // so that no other page takes it for one that went.
  const claims = first || ('kind' in action && action.kind === 'DealDaily');
  if (claims) for (const day of recentDays()) await dayLocks.take(dayLockName(day));
  return storage.update(async (moved) => {
    if (moved) practice.load(moved);
    const changes = await closeLeftDays(practice);
    practice.today(date);
    const inPlay = recentDays().map((day) => practice.dayLeftInPlay(day));
    const outcome = 'choose' in action ? practice.choose(action.choose, now()) : practice.act(action, now());
    Object.assign(changes, outcome.changes);
    // A day's hand that came into play with this action is played here.
    recentDays().forEach((day, n) => {
      if (!inPlay[n] && practice.dayLeftInPlay(day)) ownDay = { name: dayLockName(day), date: day };
    });
    if (ownDay && !practice.dayLeftInPlay(ownDay.date)) ownDay = null;
    dayLocks.dropAllBut(ownDay?.name ?? null);
    const done = outcome.dealt || outcome.challengeStarted || outcome.challengeEnded;
    return { changes, result: { view: practice.view(now()), done, trouble: storage.trouble } };
  });
}

const seed = () => Math.floor(Math.random() * 2 ** 52);
const ready = createTavimoCore({ locateFile: () => wasmUrl }).then(async (module) => {
  // The solver's rule: the user's regional separator.
  makeCore(module).setDecimalSeparator(decimalSeparator());
  const held = { module, practice: makePractice(module, seed()), kept: false };
  // The first action takes back the hand kept at the last close.
  const first = await run(held.practice, { kind: 'Tick' }, true);
  return Object.assign(held, { first });
});

// One action at a time, in the order they came.
let queue: Promise<unknown> = Promise.resolve();
function inTurn<T>(body: () => Promise<T>): Promise<T> {
  const next = queue.then(body, body);
  queue = next.catch(() => undefined);
  return next;
}

/** What an import would do: refused (too large, not ours, damaged), or the two statistics' lines. */
export type ImportCheck =
  | { refused: 'large' | 'file' | 'damaged' }
  | { now: string; then: string; entries: Entries };

/** The entries as stored now, this tab's last changes included. */
async function current(practice: Practice): Promise<Entries> {
  return storage.update((moved) => {
    if (moved) practice.load(moved);
    return { changes: null, result: practice.entries() };
  });
}

const api = {
  async act(action: PageAction): Promise<PracticeReply> {
    const { practice } = await ready;
    return inTurn(() => run(practice, action));
  },
  async choose(choices: Choices): Promise<PracticeReply> {
    const { practice } = await ready;
    return inTurn(() => run(practice, { choose: choices }));
  },
  /** The view at the first showing: a kept hand taken back, and whether it was. */
  async start(): Promise<PracticeReply> {
    return (await ready).first;
  },
  /**
   * The page is hidden: the clock stops, and a hand in play outside a
   * challenge is kept in storage as a close keeps it, for a browser may
   * drop a hidden tab without a word.
   */
  async hide(): Promise<PracticeReply> {
    const held = await ready;
    return inTurn(async () => {
      const paused = await run(held.practice, { kind: 'Pause' });
      if (!paused.view.playable || paused.view.challengeRunning) return paused;
      held.kept = true;
      return run(held.practice, { kind: 'Close' });
    });
  },
  /** Shown again: a hand kept on hiding is taken back, by a session started afresh as a new page would. */
  async show(): Promise<PracticeReply> {
    const held = await ready;
    return inTurn(async () => {
      if (!held.kept) return run(held.practice, { kind: 'Resume' });
      held.kept = false;
      const entries = held.practice.entries();
      held.practice.dispose();
      held.practice = makePractice(held.module, seed());
      held.practice.load(entries);
      return run(held.practice, { kind: 'Tick' }, true);
    });
  },
  async view(): Promise<PracticeReply> {
    const { practice } = await ready;
    // The page may stand open past midnight.
    practice.today(new Date());
    return { view: practice.view(now()), done: false, trouble: storage.trouble };
  },
  async keys(): Promise<PracticeKey[]> {
    const { practice } = await ready;
    return practice.keys();
  },
  async dailyResult(): Promise<string> {
    const { practice } = await ready;
    return inTurn(() =>
      storage.update(async (moved) => {
        if (moved) practice.load(moved);
        // The line of a day's hand that a page which went left in play is
        // the line of a hand left.
        const changes = await closeLeftDays(practice);
        dayLocks.dropAllBut(ownDay?.name ?? null);
        const outcome = practice.act({ kind: 'CopyResult' }, now());
        return { changes: { ...changes, ...outcome.changes }, result: outcome.copied ?? '' };
      }),
    );
  },
  async exportEntries(): Promise<Entries> {
    const { practice } = await ready;
    return inTurn(() => current(practice));
  },
  /** Reads an import as the core reads its file, and says what it would replace. */
  async checkImport(entries: Entries | null, bytes: number): Promise<ImportCheck> {
    const { practice } = await ready;
    if (bytes > kMaxImportBytes) return { refused: 'large' };
    if (!entries) return { refused: 'file' };
    const imported = practice.checkEntries(entries);
    if (!('summary' in imported)) return { refused: 'damaged' };
    const now = practice.checkEntries(await inTurn(() => current(practice)));
    return { now: 'summary' in now ? now.summary : '', then: imported.summary, entries };
  },
  async importEntries(entries: Entries): Promise<void> {
    const { practice } = await ready;
    await inTurn(() =>
      storage.update(() => {
        practice.load(entries);
        return { changes: entries, replace: true, result: undefined };
      }),
    );
  },
};
export type PracticeApi = typeof api;
Comlink.expose(api);
