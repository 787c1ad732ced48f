// SPDX-License-Identifier: GPL-3.0-or-later
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Countdown, challengeMinutes } from '../src/clock';
import { ChallengeTally, type TallyView } from '../src/challenge-end';
import { cardsSaid, handKey, type FlowView } from '../src/hand-flow';
import { Haptics, kPatterns } from '../src/haptics';
import { texts } from '../src/texts';

describe('the countdown', () => {
  it('counts only the time the page was shown, rounded up as a clock shows it', () => {
    const count = new Countdown();
    count.start(60, 1000);
    expect(count.left(1000)).toEqual({ seconds: 60, part: 1 });
    expect(count.left(1001).seconds).toBe(60);
    count.pause(31000);
    // Hidden for a minute: nothing used.
    count.resume(91000);
    expect(count.left(91000)).toEqual({ seconds: 30, part: 0.5 });
    count.pause(91500);
    count.pause(95000);
    count.resume(95000);
    expect(count.left(95000).seconds).toBe(30);
    expect(count.left(200000)).toEqual({ seconds: 0, part: 0 });
  });

  it('shows nothing left once stopped, and a new start is full', () => {
    const count = new Countdown();
    count.start(180, 0);
    count.stop();
    count.resume(10);
    expect(count.left(5000)).toEqual({ seconds: 0, part: 0 });
    count.start(60, 5000);
    expect(count.left(5000).part).toBe(1);
  });

  it.each([[0, 1], [1, 3], [2, 5], [3, 0]])('length %i is %i minutes', (length, minutes) => {
    expect(challengeMinutes(length)).toBe(minutes);
  });
});

describe('a challenge\'s tally', () => {
  const end = { minutes: 1, score: 2, newBest: true, best: 2, text: '时间到！得分 2，新纪录。' };
  const view = (serial: number, kind: string, verdict: string, running: boolean, ended = false): TallyView => ({
    challengeRunning: running, verdictSerial: serial, verdictKind: kind, verdict,
    challengeEnd: ended ? end : undefined,
  });

  it('counts the right answers and the skips it saw, and sums up once at the end', () => {
    const tally = new ChallengeTally();
    const steps: [TallyView, unknown][] = [
      // A right answer before the challenge is not the challenge's.
      [view(1, 'right', '正确！', false), null],
      [view(2, 'none', '', true), null],
      [view(3, 'right', '正确！得分 1', true), null],
      // The same view again (the clock's poll) counts nothing more.
      [view(3, 'right', '正确！得分 1', true), null],
      [view(4, 'notice', texts.kPracticeChallengeSkip, true), null],
      [view(5, 'wrong', '不对', true), null],
      [view(6, 'notice', texts.kPracticeChallengeSkip, true), null],
      // Right in the last second: said with the end.
      [view(7, 'right', '正确！得分 2', false, true), { ...end, solved: 2, skipped: 2 }],
      [view(7, 'right', '正确！得分 2', false, true), null],
    ];
    for (const [shown, summary] of steps) expect(tally.see(shown)).toEqual(summary);
  });

  it('starts from nothing at the next challenge', () => {
    const tally = new ChallengeTally();
    tally.see(view(1, 'none', '', true));
    tally.see(view(2, 'right', '正确！', true));
    tally.see(view(3, 'notice', end.text, false, true));
    tally.see(view(4, 'none', '', true));
    expect(tally.see(view(5, 'notice', end.text, false, true))).toEqual({ ...end, solved: 0, skipped: 0 });
  });

  it('gives no summary for an end it did not see run (a reload after it)', () => {
    const tally = new ChallengeTally();
    expect(tally.see(view(9, 'notice', end.text, false, true))).toBeNull();
  });
});

describe('a new hand', () => {
  const hand = (cards: [string, boolean][], canUndo = false, line = '级别：一般    目标 24', hasHand = true): FlowView => ({
    hasHand, playable: true, canUndo, covered: false, handLine: line, challengeRunning: false, verdictKind: 'none',
    verdictSerial: 0, cards: cards.map(([text, present]) => ({ text, present })),
  });
  const dealt = hand([['3', true], ['8', true], ['8', true], ['9', true]]);

  it.each([
    ['other cards', hand([['3', true], ['8', true], ['8', true], ['10', true]]), true],
    ['the same cards as the day\'s hand', hand([['3', true], ['8', true], ['8', true], ['9', true]], false, '今日一题'), true],
    ['the same hand again (a step taken back, or 重来)', hand([['3', true], ['8', true], ['8', true], ['9', true]]), false],
  ])('is told from %s', (_name, other, differs) => {
    expect(handKey(other) !== handKey(dealt)).toBe(differs);
  });

  it('is not told by the cards a step made', () => {
    const played = hand([['3', false], ['8', true], ['11', true], ['9', true]], true);
    expect(handKey(played)).toBeNull();
    expect(handKey(hand([], false, '', false))).toBe('');
    expect(cardsSaid(dealt)).toBe('3、8、8、9');
  });
});

describe('the vibration', () => {
  afterEach(() => vi.unstubAllGlobals());

  it.each([
    ['off', null, true, 0],
    ['on', 'on', true, 1],
    ['on, on a device without one', 'on', false, 0],
  ])('%s', (_name, stored, can, calls) => {
    const vibrate = vi.fn(() => true);
    vi.stubGlobal('localStorage', { getItem: () => stored, setItem: vi.fn() });
    vi.stubGlobal('navigator', can ? { vibrate } : {});
    const haptics = new Haptics();
    haptics.tick('wrong');
    expect(vibrate).toHaveBeenCalledTimes(calls);
    if (calls) expect(vibrate).toHaveBeenCalledWith(kPatterns.wrong);
  });

  it('remembers the switch', () => {
    const setItem = vi.fn();
    vi.stubGlobal('localStorage', { getItem: () => null, setItem });
    new Haptics().setEnabled(true);
    expect(setItem).toHaveBeenCalledWith('tavimo-haptics', 'on');
  });
});
