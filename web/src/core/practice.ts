// SPDX-License-Identifier: GPL-3.0-or-later
// The practice session of the module (tavimo-core.d.ts) as the worker
// uses it, and the page's own forms of its view and actions: plain values
// that cross to the page (an enum's value does not).
import type {
  ActionKindName, Entries, PracticeBindings, PracticeCard, PracticeChoices, PracticeKey as ModuleKey,
  PracticeOutcome, PracticePastDay, PracticeSession, PracticeView as ModuleView, VerdictKindName,
} from './tavimo-core';

export type { Entries, PracticePastDay } from './tavimo-core';
export type Choices = PracticeChoices;
export type CardView = PracticeCard;
export type VerdictName = 'none' | 'right' | 'wrong' | 'notice';

/** The session's view as the page gets it: the verdict's kind by name. */
export type PracticeView = Omit<ModuleView, 'verdictKind'> & { verdictKind: VerdictName };

/** An action as the page sends it. */
export interface PageAction {
  kind: ActionKindName;
  slot?: number;
  text?: string;
}

/** A key of the core's table, its action by name. */
export interface PracticeKey {
  key: string;
  kind: ActionKindName;
  slot: number;
  op: string;
  global: boolean;
}

/** The largest statistics file taken in, as the desktop's. */
export const kMaxImportBytes = 1 << 20;

/** Entries read from a file the player imports: an object of texts only. */
export function entriesFromFile(text: string): Entries | null {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return null;
  const entries = (value as { tavimoPractice?: unknown }).tavimoPractice;
  if (typeof entries !== 'object' || entries === null || Array.isArray(entries)) return null;
  const out: Entries = {};
  for (const [name, item] of Object.entries(entries)) {
    if (typeof item !== 'string') return null;
    out[name] = item;
  }
  return out;
}

export function entriesToFile(entries: Entries): string {
  return `${JSON.stringify({ tavimoPractice: entries }, null, 1)}\n`;
}

const kVerdictNames: Record<VerdictKindName, VerdictName> = {
  None: 'none', Right: 'right', Wrong: 'wrong', Notice: 'notice',
};

/** The module's session, with its enums turned into names and back. */
export function makePractice(module: PracticeBindings, seed: number) {
  const session: PracticeSession = new module.PracticeSession(seed);
  const nameOf = <Name extends string, Value>(values: Record<Name, Value>, value: Value): Name => {
    const names = Object.keys(values) as Name[];
    const found = names.find((name) => values[name] === value);
    if (found === undefined) throw new Error('an enum value the bindings do not name');
    return found;
  };
  const pageView = (view: ModuleView): PracticeView => ({
    ...view,
    verdictKind: kVerdictNames[nameOf(module.VerdictKind, view.verdictKind)],
  });
  return {
    /** The entries as storage holds them, in place of those the session works on. */
    load(entries: Entries): void {
      session.load(entries);
    },
    entries(): Entries {
      return session.entries();
    },
    today(date: Date): void {
      session.setToday(date.getFullYear(), date.getMonth() + 1, date.getDate());
    },
    act(action: PageAction, now: number): PracticeOutcome {
      return session.act({ kind: module.ActionKind[action.kind], slot: action.slot ?? 0, text: action.text ?? '' }, now);
    },
    choose(choices: Choices, now: number): PracticeOutcome {
      return session.choose(choices, now);
    },
    view(now: number): PracticeView {
      return pageView(session.view(now));
    },
    /** Whether the date's counted hand was left in play by a page that went without keeping it. */
    dayLeftInPlay(date: Date): boolean {
      return session.dayLeftInPlay(date.getFullYear(), date.getMonth() + 1, date.getDate());
    },
    /** That hand ended as left (skipped, unsolved): the entries changed. */
    closeDay(date: Date): Entries {
      return session.closeDay(date.getFullYear(), date.getMonth() + 1, date.getDate());
    },
    /** Entries to import as the core reads them: their statistics' line, or damaged. */
    checkEntries(entries: Entries): { summary: string } | { damaged: true } {
      const check = module.checkPracticeEntries(entries);
      return check.damaged ? { damaged: true } : { summary: check.summary };
    },
    /** The hand kept for the next start forgotten, a challenge going on: the entries changed. */
    forgetKeptHand(): Entries {
      return session.forgetKeptHand();
    },
    dailyLine(): string {
      return session.dailyLine();
    },
    /** A link's text read: ok, or the player's sentence why not. */
    checkLink(text: string): { ok: boolean; message: string } {
      return module.checkChallengeLink(text);
    },
    /** A same-hands link's text of these choices' hands; the seed is 32 bits. */
    linkText(seed: number, choices: Choices, count: number): string {
      return module.challengeLinkText(seed, choices.level, choices.range, choices.target, count);
    },
    /** The past days 往期 offers, the newest first. */
    pastDays(): PracticePastDay[] {
      return session.pastDays();
    },
    dealPastDay(day: PracticePastDay, now: number): PracticeOutcome {
      return session.dealPastDay(day.year, day.month, day.day, now);
    },
    /** The module's session goes: this one is not used again. */
    dispose(): void {
      session.delete();
    },
    keys(): PracticeKey[] {
      return module.practiceKeys().map((key: ModuleKey) => ({ ...key, kind: nameOf(module.ActionKind, key.kind) }));
    },
  };
}
