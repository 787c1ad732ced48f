// SPDX-License-Identifier: GPL-3.0-or-later
// A ± key beside a number box: a phone's decimal pad (inputmode="decimal")
// may have no minus, and cards and targets can be negative.
import { format, texts } from './texts';
import { element } from './dom';

/** The typed text with its sign turned: a leading "-" goes, a leading "+" becomes "-", else "-" comes first. */
export function toggleSign(text: string): string {
  const trimmed = text.trim();
  if (trimmed.startsWith('-')) return trimmed.slice(1);
  if (trimmed.startsWith('+')) return `-${trimmed.slice(1)}`;
  return `-${trimmed}`;
}

/** The box with its ± key, in one row; name is the box's name. */
export function withSignKey(input: HTMLInputElement, name: string): HTMLElement {
  const key = element(
    'button',
    // Off the Tab order: a keyboard has its own minus.
    { type: 'button', class: 'sign-key', tabindex: '-1', 'aria-label': format(texts.kWebSignKeyName, name) },
    texts.kWebSignKey,
  );
  // Pressed without taking the focus, so that a phone's keypad stays open.
  key.addEventListener('pointerdown', (event) => event.preventDefault());
  key.addEventListener('click', () => {
    input.value = toggleSign(input.value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
    // A lone minus is a number still being typed.
    if (input.value !== '-') input.dispatchEvent(new Event('change', { bubbles: true }));
  });
  return element('div', { class: 'signed' }, input, key);
}
