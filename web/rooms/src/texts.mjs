// SPDX-License-Identifier: GPL-3.0-or-later
// The program's texts, exported from the C++ texts by scripts/build.sh:
// the rooms say what the windows and the page say.

import { readFileSync } from 'node:fs';

export const texts = JSON.parse(readFileSync(new URL('../generated/texts.json', import.meta.url), 'utf8'));

/** The text with its numbered places {1}, {2}... filled in. */
export function format(text, ...values) {
  return text.replace(/\{(\d+)\}/g, (place, n) => {
    const value = values[Number(n) - 1];
    return value === undefined ? place : String(value);
  });
}
