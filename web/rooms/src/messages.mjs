// SPDX-License-Identifier: GPL-3.0-or-later
// What a player may send a race room, checked before the room reads it:
// each message type with the exact shape of its payload. A message that
// fits none is garbage, and its sender is dropped.

import { format, texts } from './texts.mjs';

export const nameMostCharacters = 16;
export const answerMostCharacters = 200;
export const handCounts = Object.freeze([5, 10, 20]);

const isObject = (value) => typeof value === 'object' && value !== null && !Array.isArray(value);
const hasOnly = (value, keys) => Object.keys(value).every((key) => keys.includes(key));
const isInteger = (value, low, high) => Number.isInteger(value) && value >= low && value <= high;
const isText = (value, most) => typeof value === 'string' && value.length <= most;
// A message without a payload arrives as undefined; an empty object is as good.
const isEmpty = (value) => value === undefined || (isObject(value) && Object.keys(value).length === 0);

/** Each type's check of its payload. */
export const messageShapes = Object.freeze({
  // An answer as typed or as the presses built it.
  submit: (m) => isObject(m) && hasOnly(m, ['text']) && isText(m.text, answerMostCharacters),
  // The claim that the hand has no solution.
  noSolution: isEmpty,
  // The host's choices: 级别, 牌面, 目标 and the number of hands.
  settings: (m) =>
    isObject(m) && hasOnly(m, ['level', 'range', 'target', 'hands']) && isInteger(m.level, 1, 5) &&
    isInteger(m.range, 0, 2) && isText(m.target, 32) && handCounts.includes(m.hands),
  start: isEmpty,
  rematch: isEmpty,
  lock: (m) => isObject(m) && hasOnly(m, ['locked']) && typeof m.locked === 'boolean',
  kick: (m) => isObject(m) && hasOnly(m, ['id']) && isText(m.id, 64),
});

/**
 * A player's name: trimmed, 1 to 16 characters, no control characters.
 * @returns {{ ok: true, name: string } | { ok: false, message: string }}
 */
export function readName(text) {
  if (typeof text !== 'string' || text.length > 256) return { ok: false, message: texts.kRoomNameEmpty };
  const name = text.trim();
  if (name === '') return { ok: false, message: texts.kRoomNameEmpty };
  // Control characters, the line and paragraph separators and the
  // direction controls would break, hide or turn around the lines that
  // show the name ("<name> 赢了这一手：…").
  if (/[\p{Cc}\u2028\u2029\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/u.test(name)) {
    return { ok: false, message: texts.kRoomNameControl };
  }
  if ([...name].length > nameMostCharacters) {
    return { ok: false, message: format(texts.kRoomNameTooLong, nameMostCharacters) };
  }
  return { ok: true, name };
}
