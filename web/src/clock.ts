// SPDX-License-Identifier: GPL-3.0-or-later
// The challenge's countdown as a bar and seconds. The session's view gives
// the time left only inside its sentence, so the page keeps its own count
// from the challenge's start, stopped while the page is hidden (as the
// session's clock is); the session still decides when the time is up.
import { element } from './dom';
import { format, texts } from './texts';

export class Countdown {
  private total = 0;
  private used = 0;
  private since: number | null = null;

  /** A challenge of these seconds starts now. */
  start(seconds: number, now: number): void {
    this.total = seconds;
    this.used = 0;
    this.since = now;
  }

  pause(now: number): void {
    if (this.since === null) return;
    this.used += now - this.since;
    this.since = null;
  }

  resume(now: number): void {
    if (this.since === null && this.total > 0) this.since = now;
  }

  stop(): void {
    this.total = 0;
    this.used = 0;
    this.since = null;
  }

  /** Whole seconds left (rounded up, as a clock shows them) and the part of the time left, 0 to 1. */
  left(now: number): { seconds: number; part: number } {
    if (this.total <= 0) return { seconds: 0, part: 0 };
    const used = this.used + (this.since === null ? 0 : now - this.since);
    const left = Math.max(0, this.total - used / 1000);
    return { seconds: Math.ceil(left), part: left / this.total };
  }
}

/** The minutes a challenge length's name says ("3 分钟" is 3). */
export function challengeMinutes(length: number): number {
  return Number.parseInt(texts.kPracticeChallengeLengths[length] ?? '', 10) || 0;
}

/** The bar and the seconds, drawn from the view on each showing. */
export function countdownBar(): {
  root: HTMLElement;
  update(view: { challengeRunning: boolean; choices: { challengeLength: number } }): void;
} {
  const count = new Countdown();
  const seconds = element('span', { class: 'countdown-seconds' });
  const fill = element('span', { class: 'countdown-fill' });
  const bar = element('span', { class: 'countdown-bar', 'aria-hidden': 'true' }, fill);
  const root = element('div', { id: 'countdown', class: 'countdown', hidden: true }, bar, seconds);
  let running = false;
  document.addEventListener('visibilitychange', () =>
    document.hidden ? count.pause(performance.now()) : count.resume(performance.now()));
  return {
    root,
    update(view) {
      const now = performance.now();
      if (view.challengeRunning && !running) count.start(challengeMinutes(view.choices.challengeLength) * 60, now);
      if (!view.challengeRunning && running) count.stop();
      running = view.challengeRunning;
      root.hidden = !running;
      if (!running) return;
      const left = count.left(now);
      seconds.textContent = format(texts.kWebRemaining, left.seconds);
      fill.style.width = `${(left.part * 100).toFixed(1)}%`;
      root.classList.toggle('low', left.seconds <= 10);
    },
  };
}
