// SPDX-License-Identifier: GPL-3.0-or-later
// A challenge's end as one summary: score, best, a new best, and the hands
// solved and skipped. The session's end has the score and the best; the
// hands are counted here from the verdicts the page saw while it ran.
import { element } from './dom';
import { format, texts } from './texts';

export interface ChallengeEndView {
  minutes: number;
  score: number;
  newBest: boolean;
  best?: number;
  text: string;
}
export interface TallyView {
  challengeRunning: boolean;
  verdict: string;
  verdictKind: string;
  verdictSerial: number;
  challengeEnd?: ChallengeEndView;
}
export interface ChallengeSummary extends ChallengeEndView {
  solved: number;
  skipped: number;
}

export class ChallengeTally {
  private running = false;
  private serial: number | null = null;
  private solved = 0;
  private skipped = 0;

  /** Takes one view; gives the summary once, on the view that ends the challenge. */
  see(view: TallyView): ChallengeSummary | null {
    const fresh = this.serial !== null && view.verdictSerial !== this.serial;
    this.serial = view.verdictSerial;
    if (view.challengeRunning && !this.running) {
      this.solved = 0;
      this.skipped = 0;
    }
    // The verdict that ends the challenge comes with the view that is no
    // longer running: a right answer in the last second still counts.
    if (fresh && (view.challengeRunning || this.running)) {
      if (view.verdictKind === 'right') ++this.solved;
      else if (view.verdict === texts.kPracticeChallengeSkip) ++this.skipped;
    }
    const ended = this.running && !view.challengeRunning;
    this.running = view.challengeRunning;
    if (!ended || !view.challengeEnd) return null;
    return { ...view.challengeEnd, solved: this.solved, skipped: this.skipped };
  }
}

/** The summary's panel: figures in a grid, 再来 and 分享. */
export function challengeEndPanel(actions: { again(): void; share(line: string): void }): {
  root: HTMLElement;
  show(summary: ChallengeSummary): void;
  hide(): void;
} {
  const title = element('h2', { id: 'challenge-end-title' }, texts.kPracticeEndTitle);
  const newBest = element('p', { class: 'new-best', hidden: true }, texts.kPracticeEndNewBest);
  const figures = element('dl', { class: 'figures' });
  const again = element('button', { type: 'button', id: 'challenge-again', class: 'primary big' }, texts.kWebAgain);
  const share = element('button', { type: 'button', id: 'challenge-share' }, texts.kWebShare);
  const root = element('section', { id: 'challenge-end', class: 'challenge-end', 'aria-labelledby': title.id, hidden: true },
    title, newBest, figures, element('div', { class: 'row' }, again, share));
  let line = '';
  again.addEventListener('click', () => actions.again());
  share.addEventListener('click', () => actions.share(line));
  return {
    root,
    show(summary) {
      const figure = (label: string, value: string | number) => [
        element('div', { class: 'figure' }, element('dt', {}, label), element('dd', {}, `${value}`)),
      ];
      figures.replaceChildren(
        ...figure(texts.kWebFigureScore, summary.score),
        ...figure(texts.kWebFigureBest, summary.best ?? summary.score),
        ...figure(texts.kWebFigureSolved, summary.solved),
        ...figure(texts.kWebFigureSkipped, summary.skipped),
      );
      newBest.hidden = !summary.newBest;
      line = format(texts.kWebChallengeShareLine, summary.minutes, summary.score, summary.solved, summary.skipped);
      root.hidden = false;
      root.scrollIntoView({ block: 'nearest' });
      again.focus({ preventScroll: true });
    },
    hide() {
      root.hidden = true;
    },
  };
}
