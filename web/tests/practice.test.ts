// SPDX-License-Identifier: GPL-3.0-or-later
import { describe, expect, it } from 'vitest';
import { entriesFromFile, entriesToFile } from '../src/core/practice';
import { verdictChanged, withoutKey } from '../src/practice-view';

describe('the store entries', () => {
  it('round-trip through an exported file', () => {
    const entries = { 'statistics/solved': '3' };
    expect(entriesFromFile(entriesToFile(entries))).toEqual(entries);
  });

  it.each([
    ['not json', '{'],
    ['another program', '{"solved": 3}'],
    ['a value not a text', '{"tavimoPractice": {"solved": 3}}'],
    ['a list', '{"tavimoPractice": ["3"]}'],
  ])('refuse a file that is %s', (_, text) => {
    expect(entriesFromFile(text)).toBeNull();
  });
});

describe('the practice buttons', () => {
  it('are named without the key on the button', () => {
    expect(withoutKey('发牌 F2')).toEqual({ name: '发牌', key: 'F2' });
    expect(withoutKey('限时挑战 F6')).toEqual({ name: '限时挑战', key: 'F6' });
    expect(withoutKey('限时挑战 C')).toEqual({ name: '限时挑战', key: 'C' });
    expect(withoutKey('提 交')).toEqual({ name: '提交', key: '' });
  });
});

describe('the verdict on the page', () => {
  const shown = { serial: 4, text: '正确！用时 0.5 秒。按 F2 发下一手。', kind: 'right' };
  it.each([
    ['nothing drawn yet', null, { verdictSerial: 0, verdict: '', verdictKind: 'none' as const }, true],
    ['a new verdict', shown, { verdictSerial: 5, verdict: shown.text, verdictKind: 'right' as const }, true],
    // A deal or a step back clears it without a new serial.
    ['cleared by the session', shown, { verdictSerial: 4, verdict: '', verdictKind: 'none' as const }, true],
    ['the same one', shown, { verdictSerial: 4, verdict: shown.text, verdictKind: 'right' as const }, false],
  ])('is drawn again when %s', (_, before, view, changed) => {
    expect(verdictChanged(before, view)).toBe(changed);
  });
});
