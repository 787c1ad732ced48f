// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics as a grid of labelled figures: on a narrow screen the
// core's long lines wrap mid-item, a figure never does.
import { element } from './dom';

export interface StatsFigure {
  label: string;
  value: string;
}

export function statsGrid(): { root: HTMLElement; show(figures: readonly StatsFigure[]): void } {
  const root = element('dl', { id: 'stats-figures', class: 'figures stats-figures' });
  let shown = '';
  return {
    root,
    show(figures) {
      // The view comes twice a second: rebuild only when a figure changed.
      const key = JSON.stringify(figures);
      if (key === shown) return;
      shown = key;
      root.replaceChildren(
        ...figures.map((figure) =>
          element('div', { class: 'figure' }, element('dt', {}, figure.label), element('dd', {}, figure.value)),
        ),
      );
    },
  };
}
