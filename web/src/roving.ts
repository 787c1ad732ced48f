// SPDX-License-Identifier: GPL-3.0-or-later
// A group of buttons as one tab stop: Tab enters the group at the button
// last used, the arrow keys move within it, Home and End go to its ends.
// Hidden and disabled buttons are passed over.

const kForward = new Set(['ArrowRight', 'ArrowDown']);
const kBack = new Set(['ArrowLeft', 'ArrowUp']);

export interface Roving {
  /** Puts the tab stop back on a button that can take it (after a redraw). */
  refresh(): void;
}

export function roving(buttons: readonly HTMLButtonElement[]): Roving {
  let current = 0;
  const usable = (button: HTMLButtonElement) => !button.hidden && !button.disabled;
  const refresh = () => {
    if (!usable(buttons[current])) {
      const first = buttons.findIndex(usable);
      if (first >= 0) current = first;
    }
    buttons.forEach((button, n) => {
      button.tabIndex = n === current ? 0 : -1;
    });
  };
  const move = (to: number) => {
    current = to;
    refresh();
    buttons[current].focus();
  };
  buttons.forEach((button, n) => {
    button.addEventListener('focus', () => {
      current = n;
      refresh();
    });
    button.addEventListener('keydown', (event) => {
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      const order = buttons.map((_, i) => i).filter((i) => usable(buttons[i]));
      if (order.length === 0) return;
      const at = Math.max(0, order.indexOf(n));
      let to: number;
      if (kForward.has(event.key)) to = order[(at + 1) % order.length];
      else if (kBack.has(event.key)) to = order[(at - 1 + order.length) % order.length];
      else if (event.key === 'Home') to = order[0];
      else if (event.key === 'End') to = order[order.length - 1];
      else return;
      event.preventDefault();
      // The page's own keys (a digit picks a card) do not see the arrow.
      event.stopPropagation();
      move(to);
    });
  });
  refresh();
  return { refresh };
}
