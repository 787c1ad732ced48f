// SPDX-License-Identifier: GPL-3.0-or-later
// A notice that needs nothing of the player goes after a few seconds.

/** Shows text in node, and takes it away after ms unless another text came meanwhile. */
export function sayForAWhile(node: HTMLElement, text: string, ms = 6000): void {
  node.textContent = text;
  setTimeout(() => {
    if (node.textContent === text) node.textContent = '';
  }, ms);
}
