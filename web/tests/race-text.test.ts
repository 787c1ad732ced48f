// SPDX-License-Identifier: GPL-3.0-or-later
import { describe, expect, it } from 'vitest';
import { finished, joinErrorText, newBuild, pressCard, pressOperator, type Build } from '../src/race-text';
import { format, texts } from '../src/texts';

describe('a failed join as the player reads it', () => {
  const cases: [string, unknown, string][] = [
    ['an unknown code', Object.assign(new Error('room "ZZZZZZ" not found'), { code: 4212 }), texts.kRaceNotFound],
    ['every seat taken (the engine\'s lock)', Object.assign(new Error('room is locked'), { code: 4211 }),
      format(texts.kRoomFull, 8)],
    ['the room\'s own refusal, already in Chinese', new Error(texts.kRoomLocked), texts.kRoomLocked],
    ['a name taken', new Error(texts.kRoomNameTaken), texts.kRoomNameTaken],
    ['no server', Object.assign(new Error('Failed to fetch'), { code: 0 }), texts.kRaceNoServer],
    ['something else', new Error('Unexpected token'), format(texts.kRaceJoinFailed, 'Unexpected token')],
  ];
  it.each(cases)('%s', (_, error, text) => expect(joinErrorText(error)).toBe(text));
});

// Presses as a list: a number is a card's slot, a sign an operator.
function pressAll(cards: string[], presses: (number | string)[]): Build {
  return presses.reduce<Build>(
    (build, press) => (typeof press === 'number' ? pressCard(build, press) : pressOperator(build, press)),
    newBuild(cards));
}

describe('an answer built by presses', () => {
  const cases: [string, string[], (number | string)[], string | null][] = [
    ['(9+3)*(8-6)', ['9', '3', '8', '6'], [0, '+', 1, 2, '-', 3, 1, '*', 3], '(9+3)*(8-6)'],
    ['left to right', ['1', '2', '3', '4'], [0, '+', 1, '+', 2, '*', 3], '((1+2)+3)*4'],
    ['a card again after its operator takes the operator back', ['1', '2', '3', '4'], [0, '+', 0], null],
    ['an operator before any card does nothing', ['1', '2', '3', '4'], ['+', 0, 1], null],
    ['a used card cannot be pressed', ['1', '2', '3', '4'], [0, '+', 1, 0], null],
    ['three cards of four are not an answer', ['1', '2', '3', '4'], [0, '+', 1, '+', 2], null],
  ];
  it.each(cases)('%s', (_, cards, presses, whole) => expect(finished(pressAll(cards, presses))).toBe(whole));

  it('keeps the result chosen and the used card out', () => {
    const build = pressAll(['9', '3', '8', '6'], [0, '+', 1]);
    expect(build.slots).toEqual([null, '9+3', '8', '6']);
    expect(build.chosen).toBe(1);
    expect(build.operator).toBeNull();
  });
});
