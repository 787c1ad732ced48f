// SPDX-License-Identifier: GPL-3.0-or-later
// The way from one hand to the next: one big button when a hand is over
// (or before the first) that is the skip while one is in play, the next hand dealt
// by itself after a solve when the player asks for it, the answer box
// emptied and the new cards said with each new hand.
import { element } from './dom';
import { format, texts } from './texts';

const kAutoKey = 'tavimo-auto-deal';
/** How long a solved hand stays before the next is dealt by itself. */
export const kAutoDealMs = 1500;

export interface FlowView {
  hasHand: boolean;
  playable: boolean;
  canUndo: boolean;
  covered: boolean;
  handLine: string;
  cards: { text: string; present: boolean }[];
  challengeRunning: boolean;
  verdictKind: string;
  verdictSerial: number;
}

/**
 * What tells one hand from the next in the views: its line and cards as
 * dealt, or null once a step is played (the cards then are the steps').
 * A step taken back, or 重来, gives the hand's own key again.
 */
export function handKey(view: FlowView): string | null {
  if (!view.hasHand) return '';
  if (view.canUndo) return null;
  return `${view.handLine}\n${view.cards.map((card) => (card.present ? card.text : '')).join('\n')}`;
}

/** The cards of a new hand as said: "3、8、8、9". */
export function cardsSaid(view: FlowView): string {
  return view.cards.filter((card) => card.present).map((card) => card.text).join('、');
}

function remembered(): boolean {
  try {
    return localStorage.getItem(kAutoKey) === 'on';
  } catch {
    return false;
  }
}

/**
 * next: the page's deal button (its name, then its key). It becomes the
 * one big way forward when a hand is over, and the skip while one is in play.
 */
export function handFlow(options: { next: HTMLButtonElement; answer: HTMLInputElement }): {
  autoOption: HTMLElement;
  said: HTMLElement;
  update(view: FlowView): void;
} {
  const { next } = options;
  const name = element('span', {}, texts.kWebFirstHand);
  next.firstChild?.replaceWith(name);
  const box = element('input', { type: 'checkbox', id: 'auto-deal' });
  box.checked = remembered();
  box.addEventListener('change', () => {
    try {
      localStorage.setItem(kAutoKey, box.checked ? 'on' : 'off');
    } catch {
      // Storage refused: the choice lasts for this page.
    }
  });
  const autoOption = element('label', { class: 'option', for: box.id }, box, element('span', {}, texts.kWebAutoDeal));
  // A live region of its own, unseen: the verdict's stays the verdict's.
  const said = element('p', { id: 'dealt-said', class: 'visually-hidden', role: 'status' });

  let shownHand: string | null = null;
  let dealt = 0;
  let serial: number | null = null;
  let waiting: ReturnType<typeof setTimeout> | null = null;
  let over = false;
  return {
    autoOption,
    said,
    update(view) {
      over = !view.playable && !view.challengeRunning;
      name.textContent = view.playable ? texts.kWebSkip : view.hasHand ? texts.kWebNextHand : texts.kWebFirstHand;
      next.classList.toggle('primary', over);
      next.classList.toggle('big', over);
      next.classList.toggle('skip', view.playable);
      const hand = handKey(view);
      if (hand !== null) {
        if (shownHand !== null && hand !== shownHand && hand !== '') {
          ++dealt;
          options.answer.value = '';
          if (!view.covered) said.textContent = format(texts.kWebDealt, cardsSaid(view));
        }
        shownHand = hand;
      }
      const solved = serial !== null && view.verdictSerial !== serial && view.verdictKind === 'right';
      serial = view.verdictSerial;
      if (solved && over && box.checked && waiting === null) {
        const solvedAt = dealt;
        waiting = setTimeout(() => {
          waiting = null;
          // Still the hand that was solved: the player did not deal meanwhile.
          if (solvedAt === dealt && over) next.click();
        }, kAutoDealMs);
      }
    },
  };
}
