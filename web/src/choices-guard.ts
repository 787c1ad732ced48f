// SPDX-License-Identifier: GPL-3.0-or-later
// The settings' boxes and the views that come back from the worker: a view
// answered before the player's latest choice reached the session still
// carries the old choices, and must not put them back into the boxes (发牌
// would then deal with them). The worker answers in the order it was asked,
// so every view that arrives while a choice is on its way is such a view.

export class ChoicesGuard {
  private pending = 0;
  private seen = false;
  private readonly shown: Promise<void>;
  private markShown: () => void = () => undefined;

  constructor() {
    this.shown = new Promise((resolve) => {
      this.markShown = resolve;
    });
  }

  /** A choice is sent to the session. */
  sent(): void {
    ++this.pending;
  }

  /** The session's answer to a choice arrived (before it is shown). */
  answered(): void {
    if (this.pending > 0) --this.pending;
  }

  /** A view arrived: whether the boxes may take its choices. */
  mayShow(): boolean {
    this.seen = true;
    this.markShown();
    return this.pending === 0;
  }

  /** Whether a view has been shown: before it, the boxes hold no choice of the player's. */
  get ready(): boolean {
    return this.seen;
  }

  /** Settles when the first view has been shown. */
  firstView(): Promise<void> {
    return this.shown;
  }
}
