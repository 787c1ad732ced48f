// SPDX-License-Identifier: GPL-3.0-or-later
// What the race view says about a join that failed, and how presses build
// an answer's text: kept apart from the view so that they are tested
// without a server or a page.
import { format, texts } from './texts';

const kMostPlayers = 8;

/**
 * A failed create or join as the player reads it. The room's own refusals
 * (a locked room, a name taken...) come in Chinese already; the engine's
 * come in English and are put in the program's words here.
 */
export function joinErrorText(error: unknown): string {
  const message = error instanceof Error ? error.message : String(error ?? '');
  const code = (error as { code?: number } | null)?.code;
  if (/not found/i.test(message)) return texts.kRaceNotFound;
  // The engine's lock is a room with every seat taken.
  if (/\bfull\b|\blocked\b/i.test(message)) return format(texts.kRoomFull, kMostPlayers);
  if (/[\u3400-\u9fff]/.test(message)) return message;
  // No answer at all: a fetch that failed, a socket that never opened.
  if (code === 0 || message === '' || /fetch|network|ECONNREFUSED|websocket|offline/i.test(message)) {
    return texts.kRaceNoServer;
  }
  return format(texts.kRaceJoinFailed, message);
}

/** A hand's cards being combined by presses: each slot holds an expression's text or is used up. */
export interface Build {
  slots: (string | null)[];
  chosen: number | null;
  operator: string | null;
}

export function newBuild(cards: readonly string[]): Build {
  return { slots: [...cards], chosen: null, operator: null };
}

// A slot's text used as an operand: a single card as it is, a combination
// in parentheses, so that "(9+3)*(8-6)" reads as it was built.
const operand = (text: string) => (/^-?[\d.]+$/.test(text) ? text : `(${text})`);

/**
 * A press on a card: the first chooses it; a card after an operator joins
 * the two in the first one's slot, the second's slot used up.
 */
export function pressCard(build: Build, slot: number): Build {
  if (build.slots[slot] == null) return build;
  if (build.chosen === null || build.operator === null) return { ...build, chosen: slot };
  if (slot === build.chosen) return { ...build, operator: null };
  const slots = [...build.slots];
  slots[slot] = `${operand(slots[build.chosen]!)}${build.operator}${operand(slots[slot]!)}`;
  slots[build.chosen] = null;
  // The result stays chosen, ready for the next operator.
  return { slots, chosen: slot, operator: null };
}

/** A press on an operator, taken once a card is chosen. */
export function pressOperator(build: Build, operator: string): Build {
  return build.chosen === null ? build : { ...build, operator };
}

/** The whole answer once every card is in it, else null. */
export function finished(build: Build): string | null {
  const left = build.slots.filter((slot) => slot !== null);
  return left.length === 1 && build.slots.length > 1 ? left[0]! : null;
}
