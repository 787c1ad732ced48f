// SPDX-License-Identifier: GPL-3.0-or-later
import { describe, expect, it } from 'vitest';
import { duelHands } from '../src/duel-deal';
import type { DuelCards, DuelDealRequest, DuelModule } from '../src/core/duel';

// A module whose deal is given: the hands, and whether its list was freed.
function fakeCore(dealt: boolean, hands: { cards: DuelCards; solvable: boolean }[]) {
  const seen = { request: null as DuelDealRequest | null, freed: 0 };
  const ranges = { OneToThirteen: { value: 0 }, OneToTen: { value: 1 }, ZeroToNine: { value: 2 } };
  const core: DuelModule = {
    DuelCardRange: ranges,
    dealDuelHands(request) {
      seen.request = request;
      return {
        dealt,
        message: dealt ? '' : '目标不对',
        hands: { size: () => hands.length, get: (n) => hands[n], delete: () => void ++seen.freed },
      };
    },
    checkDuelAnswer: () => ({ right: false, readable: true, message: '' }),
  };
  return { core, seen };
}

const hand = (n: number, solvable = true) => ({ cards: [`${n}`, '1', '2', '3'] as DuelCards, solvable });

describe('同屏对战 hands', () => {
  it('keeps the hands with a solution, as many as asked, and frees the list', () => {
    const { core, seen } = fakeCore(true, [hand(1), hand(2, false), hand(3), hand(4), hand(5), hand(6, false)]);
    const result = duelHands(core, [7, 9], 2, 1, '24', 3);
    expect(result).toEqual({ ok: true, hands: [hand(1).cards, hand(3).cards, hand(4).cards] });
    expect(seen.request).toEqual({ seedHigh: 7, seedLow: 9, level: 2, range: core.DuelCardRange.OneToTen, target: '24', count: 6 });
    expect(seen.freed).toBe(1);
  });

  it('says why nothing was dealt, and frees the list too', () => {
    const { core, seen } = fakeCore(false, []);
    expect(duelHands(core, [0, 0], 1, 0, 'x', 5)).toEqual({ ok: false, message: '目标不对' });
    expect(seen.freed).toBe(1);
  });

  it('asks the module for at most its 64 hands', () => {
    const { core, seen } = fakeCore(true, []);
    duelHands(core, [0, 0], 1, 0, '24', 40);
    expect(seen.request?.count).toBe(64);
  });
});
