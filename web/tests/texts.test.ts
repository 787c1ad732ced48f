// SPDX-License-Identifier: GPL-3.0-or-later
import { describe, expect, it } from 'vitest';
import { compact, format, texts } from '../src/texts';

describe('the texts exported from the program', () => {
  it('are the C++ texts, whole', () => {
    expect(texts.kNameSolutionList).toBe('所有可能解');
    expect(texts.kPracticeOperatorNames).toEqual(['加', '减', '乘', '除']);
    expect(texts.kMainIntroduction.split('\n')).toHaveLength(41);
  });

  it.each([
    ['前 {1} 行，共 {2} 行', [1000, 199902], '前 1000 行，共 199902 行'],
    ['{2}{1}{2}', ['a', 'b'], 'bab'],
    ['{1} 和 {3}', ['x'], 'x 和 {3}'],
  ] as const)('fill %s', (text, values, filled) => {
    expect(format(text, ...values)).toBe(filled);
  });

  it('drop the blanks that space out a button caption', () => {
    expect(compact(texts.kMainButton1)).toBe('开始');
    expect(compact(texts.kPracticeSubmit)).toBe('提交');
  });
});
