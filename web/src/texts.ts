// SPDX-License-Identifier: GPL-3.0-or-later
// The program's texts, exported from the C++ texts when the site is built
// (scripts/build.sh): the pages say what the windows say.
import all from './generated/texts.json';

export const texts = all;

/** The text with its numbered places {1}, {2}... filled in. */
export function format(text: string, ...values: (string | number)[]): string {
  return text.replace(/\{(\d+)\}/g, (place, n: string) => {
    const value = values[Number(n) - 1];
    return value === undefined ? place : String(value);
  });
}

/** A text as shown on a button: without the blanks that space it out. */
export function compact(text: string): string {
  return text.replace(/\s+/g, '');
}
