// SPDX-License-Identifier: GPL-3.0-or-later
import { expect, it } from 'vitest';
import { toggleSign } from '../src/number-input';

it.each([
  ['', '-'],
  ['-', ''],
  ['3.5', '-3.5'],
  ['-3.5', '3.5'],
  ['-0', '0'],
  ['0', '-0'],
  ['3,5', '-3,5'],
  ['-3,5', '3,5'],
  ['+7', '-7'],
  [' -7 ', '7'],
  ['1e20', '-1e20'],
])('± turns "%s" into "%s"', (text, turned) => {
  expect(toggleSign(text)).toBe(turned);
});
