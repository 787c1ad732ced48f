// SPDX-License-Identifier: GPL-3.0-or-later
// A way to play a dealt hand by taps: a search over the cards' exact
// values (fractions), giving the taps card, operator, card in order. The
// merged card takes the second card's place, as the game does.

const gcd = (a, b) => (b === 0n ? (a < 0n ? -a : a) : gcd(b, a % b));
function fraction(n, d = 1n) {
  if (d < 0n) [n, d] = [-n, -d];
  const g = gcd(n, d) || 1n;
  return { n: n / g, d: d / g };
}
function parse(text) {
  const [n, d] = text.split('/');
  return fraction(BigInt(n), BigInt(d ?? '1'));
}
function apply(a, op, b) {
  switch (op) {
    case '+': return fraction(a.n * b.d + b.n * a.d, a.d * b.d);
    case '-': return fraction(a.n * b.d - b.n * a.d, a.d * b.d);
    case '*': return fraction(a.n * b.n, a.d * b.d);
    default: return b.n === 0n ? null : fraction(a.n * b.d, a.d * b.n);
  }
}

/** Taps [slot, op, slot]... that reach `target` from the four card texts, or null. */
export function solveByTaps(cardTexts, target) {
  const goal = parse(target);
  const search = (cards) => {
    const live = cards.map((c, i) => (c ? i : -1)).filter((i) => i >= 0);
    if (live.length === 1) {
      const v = cards[live[0]];
      return v.n === goal.n && v.d === goal.d ? [] : null;
    }
    for (const i of live)
      for (const j of live) {
        if (i === j) continue;
        for (const op of ['+', '-', '*', '/']) {
          const value = apply(cards[i], op, cards[j]);
          if (!value) continue;
          const next = cards.slice();
          next[i] = null;
          next[j] = value;
          const rest = search(next);
          if (rest) return [[i, op, j], ...rest];
        }
      }
    return null;
  };
  return search(cardTexts.map(parse));
}

/** Plays the dealt hand to its end by clicking cards and operators; waits for 正确. */
export async function playHandByClicks(page) {
  await page.waitForFunction(() => !document.querySelector('.card').disabled);
  const cards = await page.locator('.card').allTextContents();
  const target = await page.locator('#practice-target').inputValue();
  const taps = solveByTaps(cards, target);
  if (!taps) throw new Error(`no way found for ${cards} to ${target}`);
  for (const [first, op, second] of taps) {
    await page.click(`.card[data-slot="${first}"]`);
    await page.click(`.operator[data-op="${op}"]`);
    await page.click(`.card[data-slot="${second}"]`);
  }
  await page.waitForFunction(() => document.querySelector('#verdict').classList.contains('right'));
}
