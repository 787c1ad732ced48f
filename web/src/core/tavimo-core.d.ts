// SPDX-License-Identifier: GPL-3.0-or-later
// The types of the module's 24点练习 bindings (src/web/practice_module.cpp,
// embind): what crosses into the module and what comes out. The module's
// C functions for the solver are bridge.js's.

/** An embind enum's value: one object per name, compared by identity. */
export interface EnumValue<Name extends string> {
  readonly value: number;
  /** Only for the type: keeps the values of different enums apart. */
  readonly __enum?: Name;
}

export type ActionKindName =
  | 'Deal' | 'DealDaily' | 'PressCard' | 'PressOperator' | 'Undo' | 'Restart' | 'Submit' | 'Hint'
  | 'ShowAnswer' | 'StartChallenge' | 'Tick' | 'Pause' | 'Resume' | 'Leave' | 'Close' | 'EditTarget'
  | 'Choose' | 'CopyResult' | 'DealPastDay' | 'StartLinkChallenge' | 'Help';
export type ActionKind = EnumValue<'ActionKind'>;

export type VerdictKindName = 'None' | 'Right' | 'Wrong' | 'Notice';
export type VerdictKind = EnumValue<'VerdictKind'>;

/** Entries of the store, name to text, as browser storage keeps them. */
export type Entries = Record<string, string>;

/** An action: `slot` for PressCard, `text` for PressOperator, Submit and EditTarget. */
export interface PracticeAction {
  kind: ActionKind;
  slot: number;
  text: string;
}

export interface PracticeChoices {
  level: number;
  range: number;
  target: string;
  challengeLength: number;
}

export interface PracticeCard {
  text: string;
  present: boolean;
  chosen: boolean;
}

export interface PracticeChallengeEnd {
  minutes: number;
  level: number;
  score: number;
  best: number | undefined;
  newBest: boolean;
  text: string;
}

/** The end of a same-hands challenge; `shareLine` holds {1} where the link goes. */
export interface PracticeLinkEnd {
  count: number;
  solved: number;
  seconds: number;
  hints: number;
  text: string;
  shareLine: string;
}

/** A past day 往期 lists; `state` 0 not played, 1 unsolved, 2 solved. */
export interface PracticePastDay {
  year: number;
  month: number;
  day: number;
  number: number;
  state: number;
}

/** A link's text read: ok, or the sentence that says why not. */
export interface PracticeLinkCheck {
  ok: boolean;
  message: string;
}

export interface PracticeView {
  hasHand: boolean;
  playable: boolean;
  ended: boolean;
  covered: boolean;
  closed: boolean;
  handLine: string;
  cards: [PracticeCard, PracticeCard, PracticeCard, PracticeCard];
  /** "+", "-", "*", "/", or "" when none is chosen. */
  chosenOperator: string;
  canUndo: boolean;
  canRestart: boolean;
  canHint: boolean;
  expression: string;
  verdict: string;
  verdictKind: VerdictKind;
  verdictSerial: number;
  notesSerial: number;
  time: string;
  notes: string[];
  notesAreAnswers: boolean;
  summary: string;
  means: string;
  days: string;
  challenge: string;
  challengeRunning: boolean;
  challengeEnd: PracticeChallengeEnd | undefined;
  choices: PracticeChoices;
  /** The statistics and days in a row as labelled figures: {label: "已解", value: "12 手"}. */
  figures: PracticeFigure[];
  /** The day's hand in play: its number (第 N 期); 0 for any other hand. */
  dayNumber: number;
  /** That day is a past one, counted in no statistics. */
  pastDay: boolean;
  linkRunning: boolean;
  /** The same-hands challenge's hand in play, from 1, of `linkCount`. */
  linkHand: number;
  linkCount: number;
  linkEnd: PracticeLinkEnd | undefined;
}

export interface PracticeFigure {
  label: string;
  value: string;
}

export interface PracticeOutcome {
  dealt: boolean;
  challengeStarted: boolean;
  challengeEnded: boolean;
  verdictGiven: boolean;
  hintAdded: boolean;
  targetRejected: boolean;
  resumed: boolean;
  linkEnded: boolean;
  /** The line to share, after CopyResult. */
  copied: string | undefined;
  /** The entries the action changed in the store, to be written. */
  changes: Entries;
}

export interface PracticeImportCheck {
  damaged: boolean;
  summary: string;
}

/** A key by its KeyboardEvent.key name; `global` keys act even in a box. */
export interface PracticeKey {
  key: string;
  kind: ActionKind;
  slot: number;
  op: string;
  global: boolean;
}

export interface PracticeSession {
  /** The entries as storage holds them, in place of those kept. */
  load(entries: Entries): void;
  entries(): Entries;
  setToday(year: number, month: number, day: number): void;
  setSeed(seed: number): void;
  act(action: PracticeAction, now: number): PracticeOutcome;
  choose(choices: PracticeChoices, now: number): PracticeOutcome;
  view(now: number): PracticeView;
  /** The date's counted hand is in play in the store and not kept for a resume. */
  dayLeftInPlay(year: number, month: number, day: number): boolean;
  /** Ends that hand as left; the entries changed. */
  closeDay(year: number, month: number, day: number): Entries;
  /** The line 分享结果 gives, without the session's verdict about it; "" before the day's hand. */
  dailyLine(): string;
  /** Forgets the hand kept for the next start, closing nothing; the entries changed. */
  forgetKeptHand(): Entries;
  /** The past days 往期 offers, the newest first. */
  pastDays(): PracticePastDay[];
  /** A past day's hand, counted in no statistics. */
  dealPastDay(year: number, month: number, day: number, now: number): PracticeOutcome;
  delete(): void;
}

export interface PracticeBindings {
  ActionKind: Record<ActionKindName, ActionKind>;
  VerdictKind: Record<VerdictKindName, VerdictKind>;
  PracticeSession: new (seed: number) => PracticeSession;
  checkPracticeEntries(entries: Entries): PracticeImportCheck;
  practiceKeys(): PracticeKey[];
  checkChallengeLink(text: string): PracticeLinkCheck;
  /** A link's text; the seed is a 32-bit number. */
  challengeLinkText(seed: number, level: number, range: number, target: string, count: number): string;
}

/** The module as createTavimoCore gives it: 24点练习's session and 同屏对战's dealing (duel.d.ts). */
export type TavimoModule = PracticeBindings & import('./duel').DuelModule & Record<string, unknown>;
