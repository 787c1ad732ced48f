// SPDX-License-Identifier: GPL-3.0-or-later
import { describe, expect, it } from 'vitest';
import { ChoicesGuard } from '../src/choices-guard';

describe('the settings against views that come back', () => {
  it('keep a choice that a view asked for earlier would undo', () => {
    const guard = new ChoicesGuard();
    expect(guard.ready).toBe(false);
    expect(guard.mayShow()).toBe(true);
    // The clock's view was asked for, then the player chose a level.
    guard.sent();
    expect(guard.mayShow()).toBe(false); // the clock's view: the old level
    guard.answered();
    expect(guard.mayShow()).toBe(true); // the choice's own view
  });

  it('tell when the first view is shown', async () => {
    const guard = new ChoicesGuard();
    let shown = false;
    const waiting = guard.firstView().then(() => {
      shown = true;
    });
    await Promise.resolve();
    expect(shown).toBe(false);
    guard.mayShow();
    await waiting;
    expect(shown).toBe(true);
    expect(guard.ready).toBe(true);
  });

  it('wait for every choice on its way', () => {
    const guard = new ChoicesGuard();
    guard.sent();
    guard.sent();
    guard.answered();
    expect(guard.mayShow()).toBe(false);
    guard.answered();
    guard.answered(); // a stray answer does not go below nothing
    expect(guard.mayShow()).toBe(true);
    guard.sent();
    expect(guard.mayShow()).toBe(false);
  });
});
