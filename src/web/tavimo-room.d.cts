// SPDX-License-Identifier: GPL-3.0-or-later
// The race rooms' module (room_module.cpp), as embind gives it to Node:
// the build copies this beside tavimo-room.cjs.

declare namespace createTavimoRoom {
  /** An embind enum value: compare with ===, its number is `.value`. */
  export interface EnumValue<Name extends string> {
    readonly value: number;
    readonly __kind?: Name;
  }

  export type CardRange = EnumValue<'CardRange'>;
  export type DealKind = EnumValue<'DealKind'>;
  export type AnswerKind = EnumValue<'AnswerKind'>;
  export type Solvability = EnumValue<'Solvability'>;

  /** Four card texts as dealt, "1" to "13". */
  export type Cards = [string, string, string, string];

  export interface DealRequest {
    /** The 64-bit seed as two unsigned 32-bit halves. */
    seedHigh: number;
    seedLow: number;
    /** 1 to 5. */
    level: number;
    range: CardRange;
    target: string;
    /** 1 to 64. */
    count: number;
  }

  export interface RoomHand {
    cards: Cards;
    solvable: boolean;
    /** The rating's level; 0 for a hand without a solution. */
    level: number;
  }

  /** embind's std::vector: copy what you need, then delete(). */
  export interface RoomHandList {
    size(): number;
    get(index: number): RoomHand;
    delete(): void;
  }

  export interface RoomDeal {
    kind: DealKind;
    /** What the host is told when nothing was dealt. */
    message: string;
    hands: RoomHandList;
  }

  export interface AnswerVerdict {
    kind: AnswerKind;
    /** The player's message: the praise, or why the answer is wrong. */
    message: string;
    /** A right answer as everyone is shown it: "(9+3)×(8−6)". */
    expression: string;
    /** The answer's value (Right, WrongValue), else "". */
    value: string;
  }

  export interface HandAnswer {
    solvability: Solvability;
    /** The easiest distinct solution, as the hints walk it; "" without one. */
    expression: string;
    value: string;
    distinctCount: number;
  }

  export interface TavimoRoom {
    CardRange: { OneToThirteen: CardRange; OneToTen: CardRange; ZeroToNine: CardRange };
    DealKind: { Dealt: DealKind; TargetInvalid: DealKind; NoHandFound: DealKind; BadRequest: DealKind };
    AnswerKind: {
      Right: AnswerKind; Empty: AnswerKind; Unreadable: AnswerKind; NotACard: AnswerKind;
      CardTwice: AnswerKind; CardMissing: AnswerKind; MissingOperator: AnswerKind; Malformed: AnswerKind;
      ArithmeticFailed: AnswerKind; WrongValue: AnswerKind; BadHand: AnswerKind;
    };
    Solvability: { Solvable: Solvability; Unsolvable: Solvability; BadHand: Solvability };
    dealHands(request: DealRequest): RoomDeal;
    checkAnswer(text: string, cards: Cards, target: string): AnswerVerdict;
    hasSolution(cards: Cards, target: string): Solvability;
    handAnswer(cards: Cards, target: string): HandAnswer;
    /** Whether dealHands deals hands without a solution for these (false for a bad target). */
    rangeHoldsUnsolvable(range: CardRange, target: string): boolean;
  }
}

declare function createTavimoRoom(options?: {
  wasmBinary?: ArrayBufferView | ArrayBuffer;
}): Promise<createTavimoRoom.TavimoRoom>;
export = createTavimoRoom;
