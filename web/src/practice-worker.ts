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
import { startModule } from './module-loader';
import { kMaxImportBytes, makePractice, type Choices, type Entries, type PageAction, type PracticeKey,
  type PracticePastDay,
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

  /** Lets every lock go but `keep` and `also`. */
  dropAllBut(keep: string | null, also: string | null = null): void {
    for (const [name, release] of this.held) {
      if (name === keep || name === also) continue;
      release();
      this.held.delete(name);
    }
  }

  drop(name: string): void {
    this.held.get(name)?.();
    this.held.delete(name);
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

// The hand in play here is kept in storage after every action, as a close
// keeps it, for a tab can go at any moment (a reload, a closed or dropped
// tab) and a worker's last write may never land. This lock says that the
// kept hand is live: another page that starts meanwhile does not take it.
const kKeptLock = 'tavimo-kept-hand';
let keptLive = false;

/** Entries without the kept hand's, for a session that must not take it. */
function withoutKept(entries: Entries): Entries {
  return Object.fromEntries(Object.entries(entries).filter(([name]) => !name.startsWith('hand/')));
}

/**
 * Keeps the hand in play in the store as a close does, the session going
 * on as it was; or forgets the kept hand once none is in play. The changed
 * entries. Not after a deal that asked before leaving a streak: a close
 * would forget the question.
 */
function keepHand(practice: Practice, view: PracticeView, asked: boolean): Entries {
  const changes: Entries = {};
  // A challenge's hands are not kept (a close would end it): a timed one
  // ends without a score, a same-hands one is played again from its link.
  const playing = view.playable && !view.challengeRunning && !view.linkRunning;
  if (asked || (!playing && !keptLive)) return changes;
  if (!playing) {
    // The hand ended, or a challenge began: nothing to take back.
    keptLive = false;
    dayLocks.drop(kKeptLock);
    return practice.forgetKeptHand();
  }
  const paused = view.covered;
  if (!paused) Object.assign(changes, practice.act({ kind: 'Pause' }, now()).changes);
  Object.assign(changes, practice.act({ kind: 'Close' }, now()).changes);
  if (!paused) Object.assign(changes, practice.act({ kind: 'Resume' }, now()).changes);
  keptLive = true;
  return changes;
}

/**
 * Runs one action under the storage's lock: the entries another tab moved
 * taken in first, the days that pages which went left in play ended, the
 * hand in play kept, and the changed entries written. `done` is what the
 * action reports done: a deal dealt, a challenge started or ended.
 */
async function run(
  practice: Practice,
  action: PageAction | { choose: Choices } | { pastDay: PracticePastDay },
  first = false,
  shown?: (reply: PracticeReply) => void,
): Promise<PracticeReply> {
  const date = new Date();
  // The day's hand is claimed under its lock, so that no other page takes
  // it for one that went.
  const claims = first || ('kind' in action && action.kind === 'DealDaily');
  if (claims) for (const day of recentDays()) await dayLocks.take(dayLockName(day));
  // One page at a time keeps its hand live; one that starts while another
  // does leaves that hand alone.
  const keepsHere = await dayLocks.take(kKeptLock);
  return storage.update(async (moved) => {
    if (moved) practice.load(moved);
    const changes = await closeLeftDays(practice);
    practice.today(date);
    const inPlay = recentDays().map((day) => practice.dayLeftInPlay(day));
    // The first action takes a kept hand: not one that another page keeps live.
    const stored = first && !keepsHere ? practice.entries() : null;
    if (stored) practice.load(withoutKept(stored));
    const outcome = 'choose' in action ? practice.choose(action.choose, now())
      : 'pastDay' in action ? practice.dealPastDay(action.pastDay, now()) : practice.act(action, now());
    Object.assign(changes, outcome.changes);
    if (stored) practice.load({ ...stored, ...changes });
    const done = outcome.dealt || outcome.challengeStarted || outcome.challengeEnded;
    const reply = { view: practice.view(now()), done, trouble: storage.trouble };
    // The page shows the action's view at once; the hand is kept and all
    // is written after, before the next action and the lock's release.
    shown?.(reply);
    const asked = 'kind' in action && ['Deal', 'DealDaily', 'StartChallenge'].includes(action.kind) &&
      !outcome.dealt && !outcome.challengeStarted;
    if (keepsHere) Object.assign(changes, keepHand(practice, reply.view, asked));
    // A day's hand that came into play with this action is played here.
    recentDays().forEach((day, n) => {
      if (!inPlay[n] && practice.dayLeftInPlay(day)) ownDay = { name: dayLockName(day), date: day };
    });
    if (ownDay && !practice.dayLeftInPlay(ownDay.date) && !keptLive) ownDay = null;
    dayLocks.dropAllBut(ownDay?.name ?? null, kKeptLock);
    if (!keptLive) dayLocks.drop(kKeptLock);
    return { changes, result: reply };
  });
}

const ready = startModule(createTavimoCore, wasmUrl).then(async (module) => {
  // The solver's rule: the user's regional separator.
  makeCore(module).setDecimalSeparator(decimalSeparator());
  const practice = makePractice(module, Math.floor(Math.random() * 2 ** 52));
  // The first action takes back the hand kept at the last close.
  const first = await run(practice, { kind: 'Tick' }, true);
  return { practice, first };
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

let listener: ((reply: PracticeReply) => void) | null = null;

const api = {
  /** The page's showing of a view, called with each action's before it is written. */
  listen(shown: (reply: PracticeReply) => void): void {
    listener = shown;
  },
  /** Runs the action; the answer comes once it is written. */
  async act(action: PageAction): Promise<PracticeReply> {
    const { practice } = await ready;
    return inTurn(() => run(practice, action, false, listener ?? undefined));
  },
  async choose(choices: Choices): Promise<PracticeReply> {
    const { practice } = await ready;
    return inTurn(() => run(practice, { choose: choices }));
  },
  /** The view at the first showing: a kept hand taken back, and whether it was. */
  async start(): Promise<PracticeReply> {
    return (await ready).first;
  },
  /** The page is hidden: the clock stops (and the kept hand's time with it). */
  async hide(): Promise<PracticeReply> {
    const { practice } = await ready;
    return inTurn(() => run(practice, { kind: 'Pause' }));
  },
  async show(): Promise<PracticeReply> {
    const { practice } = await ready;
    return inTurn(() => run(practice, { kind: 'Resume' }));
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
        dayLocks.dropAllBut(ownDay?.name ?? null, kKeptLock);
        const outcome = practice.act({ kind: 'CopyResult' }, now());
        return { changes: { ...changes, ...outcome.changes }, result: outcome.copied ?? '' };
      }),
    );
  },
  async checkLink(text: string): Promise<{ ok: boolean; message: string }> {
    const { practice } = await ready;
    return practice.checkLink(text);
  },
  /** A new same-hands link's text for the choices, on a fresh seed. */
  async newLinkText(choices: Choices, count: number): Promise<string> {
    const { practice } = await ready;
    return practice.linkText(crypto.getRandomValues(new Uint32Array(1))[0], choices, count);
  },
  /** The past days 往期 lists, with whether each was played and solved. */
  async pastDays(): Promise<PracticePastDay[]> {
    const { practice } = await ready;
    return inTurn(() => storage.update((moved) => {
      if (moved) practice.load(moved);
      practice.today(new Date());
      return { changes: null, result: practice.pastDays() };
    }));
  },
  /** A past day's hand dealt, counted in no statistics. */
  async dealPastDay(day: PracticePastDay): Promise<PracticeReply> {
    const { practice } = await ready;
    return inTurn(() => run(practice, { pastDay: day }, false, listener ?? undefined));
  },
  /** The line 分享结果 would give, without the session's verdict about it. */
  async dailyLine(): Promise<string> {
    const { practice } = await ready;
    return inTurn(async () => practice.dailyLine());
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
