// SPDX-License-Identifier: GPL-3.0-or-later
// 同屏对战's hands from the page's module, as plain values.
import type { DuelCards, DuelModule } from './core/duel';

/** The hands with a solution dealt from a seed: a buzz is a claim that there is one. */
export function duelHands(core: DuelModule, seed: [number, number], level: number, range: number, target: string,
  count: number): { ok: true; hands: DuelCards[] } | { ok: false; message: string } {
  const ranges = [core.DuelCardRange.OneToThirteen, core.DuelCardRange.OneToTen, core.DuelCardRange.ZeroToNine];
  // At most one hand in four comes without a solution: twice the count is plenty.
  const deal = core.dealDuelHands({ seedHigh: seed[0], seedLow: seed[1], level, range: ranges[range], target,
    count: Math.min(64, count * 2) });
  try {
    if (!deal.dealt) return { ok: false, message: deal.message };
    const hands: DuelCards[] = [];
    for (let n = 0; n < deal.hands.size() && hands.length < count; ++n) {
      const hand = deal.hands.get(n);
      if (hand.solvable) hands.push([...hand.cards] as DuelCards);
    }
    return { ok: true, hands };
  } finally {
    deal.hands.delete();
  }
}
