// SPDX-License-Identifier: GPL-3.0-or-later
// 同屏对战's part of the page's module (src/web/duel_module.cpp), as embind
// gives it.

/** An embind enum value: compare with ===. */
export interface DuelCardRange {
  readonly value: number;
}

export type DuelCards = [string, string, string, string];

export interface DuelDealRequest {
  /** The 64-bit seed as two unsigned 32-bit halves. */
  seedHigh: number;
  seedLow: number;
  /** 1 to 5. */
  level: number;
  range: DuelCardRange;
  target: string;
  /** 1 to 64. */
  count: number;
}

export interface DuelHand {
  cards: DuelCards;
  solvable: boolean;
}

/** An embind vector: read with size() and get(), freed with delete(). */
export interface DuelHandList {
  size(): number;
  get(index: number): DuelHand;
  delete(): void;
}

export interface DuelDeal {
  dealt: boolean;
  /** Why nothing was dealt (a target that does not read, say). */
  message: string;
  hands: DuelHandList;
}

export interface DuelVerdict {
  right: boolean;
  /** False only for a hand or target that do not read. */
  readable: boolean;
  /** What the player is told, as 24点练习 tells it. */
  message: string;
}

export interface DuelModule {
  DuelCardRange: { OneToThirteen: DuelCardRange; OneToTen: DuelCardRange; ZeroToNine: DuelCardRange };
  dealDuelHands(request: DuelDealRequest): DuelDeal;
  checkDuelAnswer(text: string, cards: DuelCards, target: string): DuelVerdict;
}
