// SPDX-License-Identifier: GPL-3.0-or-later
// The practice session's C functions as calls, and the entries of its
// store as a plain object (name to text), as browser storage keeps them.

export interface CardView {
  text: string;
  present: boolean;
  chosen: boolean;
}
export interface PracticeView {
  hasHand: boolean;
  playable: boolean;
  covered: boolean;
  closed: boolean;
  handLine: string;
  cards: CardView[];
  chosenOperator: string;
  canUndo: boolean;
  canRestart: boolean;
  expression: string;
  verdict: string;
  verdictKind: 'none' | 'right' | 'wrong' | 'notice';
  verdictSerial: number;
  time: string;
  notes: string[];
  summary: string;
  means: string;
  days: string;
  challenge: string;
  challengeRunning: boolean;
  challengeEnd?: { minutes: number; score: number; newBest: boolean; best?: number; text: string };
  choices: Choices;
}
export interface Choices {
  level: number;
  range: number;
  target: string;
  challengeLength: number;
}
export type Entries = Record<string, string>;

export type PracticeAction =
  | 'deal'
  | 'daily'
  | 'card'
  | 'operator'
  | 'undo'
  | 'restart'
  | 'submit'
  | 'hint'
  | 'answer'
  | 'challenge'
  | 'tick'
  | 'pause'
  | 'resume'
  | 'leave'
  | 'target';

/** Entries as the module takes them: "name\x1fvalue\x1e" each. */
export function packEntries(entries: Entries): string {
  let text = '';
  for (const [name, value] of Object.entries(entries)) {
    if (name.includes('\x1f') || name.includes('\x1e') || value.includes('\x1e')) continue;
    text += `${name}\x1f${value}\x1e`;
  }
  return text;
}

export function unpackEntries(text: string): Entries {
  const entries: Entries = {};
  for (const entry of text.split('\x1e')) {
    const split = entry.indexOf('\x1f');
    if (split > 0) entries[entry.slice(0, split)] = entry.slice(split + 1);
  }
  return entries;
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

/* eslint-disable @typescript-eslint/no-explicit-any */
export function makePractice(module: any) {
  const withText = <T>(text: string, body: (pointer: number) => T): T => {
    const size = module.lengthBytesUTF8(text) + 1;
    const pointer = module._malloc(size);
    module.stringToUTF8(text, pointer, size);
    try {
      return body(pointer);
    } finally {
      module._free(pointer);
    }
  };
  return {
    /** The separator that typed answers, targets and the numbers shown take. */
    setDecimalSeparator(separator: string): void {
      module._tavimo_set_decimal_separator(separator.charCodeAt(0));
    },
    load(entries: Entries, seed: number): void {
      withText(packEntries(entries), (p) => module._tavimo_practice_load(p, seed));
    },
    entries(): Entries {
      return unpackEntries(module.UTF8ToString(module._tavimo_practice_entries()));
    },
    today(date: Date): void {
      module._tavimo_practice_today(date.getFullYear(), date.getMonth() + 1, date.getDate());
    },
    choose(choices: Choices): void {
      withText(choices.target, (p) =>
        module._tavimo_practice_choose(choices.level, choices.range, p, choices.challengeLength),
      );
    },
    act(action: PracticeAction, slot: number, text: string, now: number): boolean {
      return withText(action, (a) => withText(text, (t) => module._tavimo_practice_act(a, slot, t, now) !== 0));
    },
    view(now: number): PracticeView {
      return JSON.parse(module.UTF8ToString(module._tavimo_practice_view(now)));
    },
    dailyResult(): string {
      return module.UTF8ToString(module._tavimo_practice_daily_result());
    },
    /** Whether the date's counted attempt is claimed and not ended in `entries`. */
    dayInPlay(entries: Entries, date: Date): boolean {
      return withText(packEntries(entries), (p) =>
        module._tavimo_practice_day_in_play(p, date.getFullYear(), date.getMonth() + 1, date.getDate()) !== 0,
      );
    },
    /** `entries` with the date's attempt in play ended as left (skipped, unsolved), or null when none is. */
    closeDay(entries: Entries, date: Date): Entries | null {
      const text = withText(packEntries(entries), (p) =>
        module.UTF8ToString(
          module._tavimo_practice_close_day(p, date.getFullYear(), date.getMonth() + 1, date.getDate()),
        ),
      );
      return text === '' ? null : unpackEntries(text);
    },
    /** Entries to import as the core reads them: their statistics' line, or damaged. */
    checkEntries(entries: Entries): { summary: string } | { damaged: true } {
      return withText(packEntries(entries), (p) =>
        JSON.parse(module.UTF8ToString(module._tavimo_practice_check_entries(p))),
      );
    },
    dailyLine(): string {
      return module.UTF8ToString(module._tavimo_practice_daily_line());
    },
  };
}
