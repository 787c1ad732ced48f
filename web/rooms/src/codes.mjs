// SPDX-License-Identifier: GPL-3.0-or-later
// Room codes: six letters from an alphabet without the ones read alike
// (I and O, beside 1 and 0), drawn by the system's cryptographic random:
// 24^6, about 1.9e8 codes, so a code is found by being told it, not by
// trying.

import { randomInt } from 'node:crypto';

export const codeAlphabet = 'ABCDEFGHJKLMNPQRSTUVWXYZ';
export const codeLength = 6;

export function newRoomCode() {
  let code = '';
  for (let n = 0; n < codeLength; ++n) code += codeAlphabet[randomInt(codeAlphabet.length)];
  return code;
}

/** The code as a player may type it: blanks dropped, any case. Null when it cannot be one. */
export function readRoomCode(text) {
  if (typeof text !== 'string' || text.length > 32) return null;
  const code = text.replace(/\s+/g, '').toUpperCase();
  if (code.length !== codeLength) return null;
  for (const letter of code) if (!codeAlphabet.includes(letter)) return null;
  return code;
}
