// SPDX-License-Identifier: GPL-3.0-or-later
import { describe, expect, it } from 'vitest';
import { entriesFromFile, entriesToFile, packEntries, unpackEntries } from '../src/core/practice';
import { keyAction, verdictChanged, withoutKey } from '../src/practice-view';

describe('the store entries', () => {
  it('go to the module and back unchanged', () => {
    const entries = { 'statistics/solved': '3', 'daily/2027-01-01': 'ended=1 solved=1', empty: '' };
    expect(unpackEntries(packEntries(entries))).toEqual(entries);
  });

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

describe('the practice keys', () => {
  const key = (k: string, mods: Partial<{ altKey: boolean; ctrlKey: boolean; metaKey: boolean }> = {}) =>
    keyAction({ key: k, altKey: false, ctrlKey: false, metaKey: false, ...mods });

  it.each([
    ['1', { action: 'card', slot: 0 }],
    ['4', { action: 'card', slot: 3 }],
    ['*', { action: 'operator', op: '*' }],
    ['÷', { action: 'operator', op: '/' }],
    ['Backspace', { action: 'undo' }],
    ['F2', { action: 'deal' }],
    // F6 is the browser's (its address bar): the page's challenge key is C.
    ['F6', null],
    ['c', { action: 'challenge' }],
    ['C', { action: 'challenge' }],
    ['5', null],
    ['a', null],
  ])('%s', (k, action) => {
    expect(key(k)).toEqual(action);
  });

  it('leave the browser its shortcuts, and Alt+E goes to the box', () => {
    expect(key('1', { ctrlKey: true })).toBeNull();
    expect(key('c', { ctrlKey: true })).toBeNull();
    expect(key('e', { altKey: true })).toEqual({ action: 'answerBox' });
  });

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
