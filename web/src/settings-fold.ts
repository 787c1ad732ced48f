// SPDX-License-Identifier: GPL-3.0-or-later
// The practice's settings folded into one line (级别 · 牌面 · 目标 as they
// stand), opened by a tap, so that the cards come first on a phone.
import { element } from './dom';
import { format, texts } from './texts';

export function settingsFold(
  fields: HTMLElement,
  level: HTMLSelectElement,
  range: HTMLSelectElement,
  target: HTMLInputElement,
): { root: HTMLDetailsElement; update(): void } {
  const line = element('summary', { id: 'settings-line' });
  const root = element('details', { class: 'settings', id: 'settings' }, line, fields) as HTMLDetailsElement;
  const chosen = (select: HTMLSelectElement) => select.selectedOptions[0]?.textContent ?? '';
  const update = () => {
    line.textContent = format(texts.kWebChoicesFold, chosen(level), chosen(range), target.value.trim());
  };
  for (const control of [level, range, target]) control.addEventListener('input', update);
  update();
  return { root, update };
}
