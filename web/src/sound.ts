// SPDX-License-Identifier: GPL-3.0-or-later
// A short tone for right and wrong, off unless the player turns it on.
const kKey = 'tavimo-sound';

export class Sound {
  private context: AudioContext | null = null;
  enabled = typeof localStorage !== 'undefined' && localStorage.getItem(kKey) === 'on';

  setEnabled(on: boolean): void {
    this.enabled = on;
    try {
      localStorage.setItem(kKey, on ? 'on' : 'off');
    } catch {
      // Storage refused: the choice lasts for this page.
    }
  }

  /** Makes (or resumes) the tone's AudioContext: called in a tap, as Safari allows it only there. */
  prepare(): void {
    if (!this.enabled || typeof AudioContext === 'undefined') return;
    this.context ??= new AudioContext();
    if (this.context.state === 'suspended') void this.context.resume();
  }

  play(kind: 'right' | 'wrong'): void {
    if (!this.enabled) return;
    this.context ??= new AudioContext();
    const oscillator = this.context.createOscillator();
    const gain = this.context.createGain();
    oscillator.frequency.value = kind === 'right' ? 880 : 220;
    gain.gain.setValueAtTime(0.15, this.context.currentTime);
    gain.gain.exponentialRampToValueAtTime(0.001, this.context.currentTime + 0.25);
    oscillator.connect(gain).connect(this.context.destination);
    oscillator.start();
    oscillator.stop(this.context.currentTime + 0.25);
  }
}
