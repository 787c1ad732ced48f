// SPDX-License-Identifier: GPL-3.0-or-later
// The core's rooms module as the server uses it: the same seed deals the
// same hands, the dealing's flags agree with the solver, the answer shown
// at a hand's end is one the answer check takes, and failures are typed.

import assert from 'node:assert/strict';
import { before, describe, it } from 'node:test';

import { checkAnswer, dealHands, handAnswer, hasSolution, loadCore } from '../src/core.mjs';
import { texts } from '../src/texts.mjs';

let m;
before(async () => {
  m = await loadCore();
});

function deal(seedHigh, seedLow, level, range, target, count) {
  const result = m.dealHands({ seedHigh, seedLow, level, range, target, count });
  const hands = [];
  for (let n = 0; n < result.hands.size(); ++n) hands.push(result.hands.get(n));
  result.hands.delete();
  return { kind: result.kind, message: result.message, hands };
}

describe('dealing', () => {
  const choices = [
    [1, 0, '24'],
    [3, 1, '24'],
    [5, 2, '10'],
    [2, 0, '1.5'],
  ];
  for (const [level, range, target] of choices) {
    it(`the same seed deals the same hands: level ${level}, range ${range}, target ${target}`, () => {
      const first = dealHands(0x123456789abcdefn, level, range, target, 20);
      const again = dealHands(0x123456789abcdefn, level, range, target, 20);
      const other = dealHands(0x123456789abcdeen, level, range, target, 20);
      assert.ok(first.ok);
      assert.deepEqual(again, first);
      assert.notDeepEqual(other.hands, first.hands);
      for (const hand of first.hands) {
        assert.equal(hand.cards.length, 4);
        assert.equal(hand.solvable, hasSolution(hand.cards, target), hand.cards.join(' '));
        if (hand.solvable) assert.equal(hand.level, level, hand.cards.join(' '));
      }
    });
  }

  it('the seed is read whole: its two halves each change the hands', () => {
    const base = deal(1, 1, 1, m.CardRange.OneToThirteen, '24', 10).hands;
    assert.notDeepEqual(deal(2, 1, 1, m.CardRange.OneToThirteen, '24', 10).hands, base);
    assert.notDeepEqual(deal(1, 2, 1, m.CardRange.OneToThirteen, '24', 10).hands, base);
  });

  it('deals hands without a solution, at most one in four', () => {
    let unsolvable = 0;
    const total = 20 * 64;
    for (let seed = 1n; seed <= 20n; ++seed) {
      unsolvable += dealHands(seed, 2, 0, '24', 64).hands.filter((hand) => !hand.solvable).length;
    }
    assert.ok(unsolvable > total * 0.15 && unsolvable < total * 0.32, `${unsolvable} of ${total}`);
  });

  const refused = [
    ['a target that is no number', 1, 0, 'abc', 5, 'TargetInvalid', texts.kPracticeTargetInvalid],
    ['no hands', 1, 0, '24', 0, 'BadRequest', ''],
    ['more hands than a room plays', 1, 0, '24', 65, 'BadRequest', ''],
    ['level 0', 0, 0, '24', 5, 'BadRequest', ''],
    ['level 6', 6, 0, '24', 5, 'BadRequest', ''],
  ];
  for (const [what, level, range, target, count, kind, message] of refused) {
    it(`refuses ${what}`, () => {
      const result = deal(0, 7, level, m.CardRange.OneToThirteen, target, count);
      assert.equal(result.kind, m.DealKind[kind]);
      assert.equal(result.message, message);
      assert.deepEqual(result.hands, []);
    });
  }

  it('finds no hand where no hand has a solution', () => {
    // Four cards of 0–9 never make 100000.
    const result = deal(0, 7, 1, m.CardRange.ZeroToNine, '100000', 5);
    assert.equal(result.kind, m.DealKind.NoHandFound);
    assert.equal(result.message, texts.kPracticeNoHandFound);
    assert.equal(m.rangeHoldsUnsolvable(m.CardRange.ZeroToNine, '100000'), true);
    assert.equal(m.rangeHoldsUnsolvable(m.CardRange.OneToThirteen, 'abc'), false);
  });
});

describe('judging', () => {
  const answers = [
    ['(9+3)*(8-6)', 'Right', '(9+3)×(8−6)', '24'],
    [' (9＋3)＊（8－6） ', 'Right', '(9+3)×(8−6)', '24'],
    ['(9+3)×(8−6)', 'Right', '(9+3)×(8−6)', '24'],
    ['9+3+8+6', 'WrongValue', '', '26'],
    ['9+3+8', 'CardMissing', '', ''],
    ['9+9+8+6', 'CardTwice', '', ''],
    ['9+3+8+7', 'NotACard', '', ''],
    ['9 3+8+6', 'MissingOperator', '', ''],
    ['(9+3*(8-6)', 'Malformed', '', ''],
    ['9+3+8+6@', 'Unreadable', '', ''],
    ['9/(3-3)+8+6', 'CardTwice', '', ''],
    ['   ', 'Empty', '', ''],
  ];
  for (const [text, kind, expression, value] of answers) {
    it(`judges ${JSON.stringify(text)} ${kind}`, () => {
      const verdict = m.checkAnswer(text, ['9', '3', '8', '6'], '24');
      assert.equal(verdict.kind, m.AnswerKind[kind]);
      assert.equal(verdict.expression, expression);
      assert.equal(verdict.value, value);
      assert.notEqual(verdict.message, '');
    });
  }

  it('says a hand it cannot read is one, instead of judging it', () => {
    assert.equal(m.checkAnswer('1', ['x', '3', '8', '6'], '24').kind, m.AnswerKind.BadHand);
    assert.equal(m.hasSolution(['1', '1', '1', '1'], 'x'), m.Solvability.BadHand);
    assert.throws(() => checkAnswer('1', ['x', '3', '8', '6'], '24'), /cannot read the hand/);
  });

  it('shows, for every hand of 1–10, an answer the check takes, and none exactly where the solver finds none', () => {
    for (let a = 1; a <= 10; ++a) {
      for (let b = a; b <= 10; ++b) {
        for (let c = b; c <= 10; ++c) {
          for (let d = c; d <= 10; ++d) {
            const cards = [a, b, c, d].map(String);
            const answer = handAnswer(cards, '24');
            assert.equal(answer !== null, hasSolution(cards, '24'), cards.join(' '));
            if (answer) {
              const verdict = checkAnswer(answer.expression, cards, '24');
              assert.ok(verdict.right, `${cards.join(' ')}: ${answer.expression}: ${verdict.message}`);
              assert.equal(verdict.expression, answer.expression);
            }
          }
        }
      }
    }
  });
});
