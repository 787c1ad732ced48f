// SPDX-License-Identifier: GPL-3.0-or-later
// A short vibration for right and wrong where the device has one, off
// unless the player turns it on (beside the sound's switch).
const kKey = 'tavimo-haptics';

/** The vibration of each verdict, in milliseconds: one tick, or two for wrong. */
export const kPatterns: Record<'right' | 'wrong', number | number[]> = { right: 30, wrong: [40, 60, 40] };

export class Haptics {
  enabled = typeof localStorage !== 'undefined' && localStorage.getItem(kKey) === 'on';

  /** Whether this device can vibrate at all (iPhones cannot, from a page). */
  static available(): boolean {
    return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function';
  }

  setEnabled(on: boolean): void {
    this.enabled = on;
    try {
      localStorage.setItem(kKey, on ? 'on' : 'off');
    } catch {
      // Storage refused: the choice lasts for this page.
    }
  }

  tick(kind: 'right' | 'wrong'): void {
    if (!this.enabled || !Haptics.available()) return;
    navigator.vibrate(kPatterns[kind]);
  }
}
