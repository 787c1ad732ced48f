// SPDX-License-Identifier: GPL-3.0-or-later
// The core's rooms module (tavimo-room.cjs, built by scripts/build.sh),
// loaded once, with its answers as plain values: embind's vectors are
// copied out and freed here, so the room never holds one.

import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const generated = new URL('../generated/', import.meta.url);
const require = createRequire(import.meta.url);

/** @type {import('../generated/tavimo-room.cjs').TavimoRoom | undefined} */
let core;

export async function loadCore() {
  if (!core) {
    const create = require(fileURLToPath(new URL('tavimo-room.cjs', generated)));
    core = await create({ wasmBinary: readFileSync(new URL('tavimo-room.wasm', generated)) });
  }
  return core;
}

function loaded() {
  if (!core) throw new Error('the core module is not loaded: await loadCore() first');
  return core;
}

// The 牌面 choices by their index in the texts' kPracticeRanges.
function cardRange(m, index) {
  return [m.CardRange.OneToThirteen, m.CardRange.OneToTen, m.CardRange.ZeroToNine][index];
}

/**
 * The room's hands from a 64-bit seed (a BigInt).
 * @returns {{ ok: true, hands: { cards: string[], solvable: boolean, level: number }[] } | { ok: false, message: string }}
 */
export function dealHands(seed, level, range, target, count) {
  const m = loaded();
  const deal = m.dealHands({
    seedHigh: Number((seed >> 32n) & 0xffffffffn),
    seedLow: Number(seed & 0xffffffffn),
    level,
    range: cardRange(m, range),
    target,
    count,
  });
  try {
    if (deal.kind !== m.DealKind.Dealt) return { ok: false, message: deal.message };
    const hands = [];
    for (let n = 0; n < deal.hands.size(); ++n) {
      const hand = deal.hands.get(n);
      hands.push({ cards: [...hand.cards], solvable: hand.solvable, level: hand.level });
    }
    return { ok: true, hands };
  } finally {
    deal.hands.delete();
  }
}

/** Whether the range holds hands without a solution for the target (false for a bad target). */
export function rangeHoldsUnsolvable(range, target) {
  const m = loaded();
  return m.rangeHoldsUnsolvable(cardRange(m, range), target);
}

/**
 * The practice game's answer check.
 * @returns {{ right: boolean, empty: boolean, message: string, expression: string, value: string }}
 */
export function checkAnswer(text, cards, target) {
  const m = loaded();
  const verdict = m.checkAnswer(text, cards, target);
  if (verdict.kind === m.AnswerKind.BadHand) throw new Error(`the core cannot read the hand ${cards.join(' ')}`);
  return {
    right: verdict.kind === m.AnswerKind.Right,
    empty: verdict.kind === m.AnswerKind.Empty,
    message: verdict.message,
    expression: verdict.expression,
    value: verdict.value,
  };
}

/** Whether the solver finds a solution for the hand. */
export function hasSolution(cards, target) {
  const m = loaded();
  const solvability = m.hasSolution(cards, target);
  if (solvability === m.Solvability.BadHand) throw new Error(`the core cannot read the hand ${cards.join(' ')}`);
  return solvability === m.Solvability.Solvable;
}

/** The answer shown when a hand ends: its easiest solution, or null without one. */
export function handAnswer(cards, target) {
  const m = loaded();
  const answer = m.handAnswer(cards, target);
  if (answer.solvability === m.Solvability.BadHand) throw new Error(`the core cannot read the hand ${cards.join(' ')}`);
  if (answer.solvability === m.Solvability.Unsolvable) return null;
  return { expression: answer.expression, value: answer.value };
}
