// SPDX-License-Identifier: GPL-3.0-or-later
import { expect, it } from 'vitest';
import { decimalSeparator } from '../src/engine';

it.each([
  ['zh-CN', '.'],
  ['en-US', '.'],
  ['de-DE', ','],
  ['fr-FR', ','],
])('the decimal separator of %s is "%s"', (locale, separator) => {
  expect(decimalSeparator(locale)).toBe(separator);
});
