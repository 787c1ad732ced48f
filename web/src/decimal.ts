// SPDX-License-Identifier: GPL-3.0-or-later
// The one decimal rule of every view, as the desktop's: numbers are typed
// and shown with the user's regional separator, and only with it.

/** The decimal separator of the user's number format. */
export function decimalSeparator(locale?: string): string {
  const part = new Intl.NumberFormat(locale).formatToParts(1.5).find((p) => p.type === 'decimal');
  return part?.value === ',' ? ',' : '.';
}

/** A decimal written with the point ("3.5") as the user types it. */
export function localDecimal(text: string, separator = decimalSeparator()): string {
  return text.replace('.', separator);
}
