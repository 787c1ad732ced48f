// SPDX-License-Identifier: GPL-3.0-or-later
// Room codes: drawn from the whole alphabet, and read back as a player
// types them.

import assert from 'node:assert/strict';
import { it } from 'node:test';

import { codeAlphabet, codeLength, newRoomCode, readRoomCode } from '../src/codes.mjs';

it('draws six letters, every letter of the alphabet in use, none read alike', () => {
  const seen = new Set();
  const codes = new Set();
  for (let n = 0; n < 2000; ++n) {
    const code = newRoomCode();
    assert.match(code, new RegExp(`^[${codeAlphabet}]{${codeLength}}$`));
    for (const letter of code) seen.add(letter);
    codes.add(code);
  }
  assert.equal(seen.size, codeAlphabet.length);
  assert.equal(codeAlphabet.length, 24);
  assert.doesNotMatch(codeAlphabet, /[IO01]/);
  // Two of 2000 draws of 24^6 codes are the same with a chance of about
  // 1 in 100; more than two such pairs, almost never.
  assert.ok(codes.size >= 1998, `${codes.size} different codes`);
});

const typed = [
  ['ABCDEF', 'ABCDEF'],
  [' abc def ', 'ABCDEF'],
  ['abcdef\n', 'ABCDEF'],
  ['ABCDE', null],
  ['ABCDEFG', null],
  ['ABCDEI', null],
  ['ABCDE0', null],
  ['ABCDÉF', null],
  [42, null],
  ['A'.repeat(40), null],
];
for (const [text, code] of typed) {
  it(`reads ${JSON.stringify(text)} as ${code}`, () => {
    assert.equal(readRoomCode(text), code);
  });
}
