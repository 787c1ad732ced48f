// SPDX-License-Identifier: GPL-3.0-or-later
import 'fake-indexeddb/auto';
import { describe, expect, it } from 'vitest';
import { EntriesStorage } from '../src/store';

const increment = (stored: Record<string, string> | null) => {
  const solved = Number(stored?.solved ?? '0') + 1;
  return { entries: { ...(stored ?? {}), solved: `${solved}` }, result: solved };
};

describe('EntriesStorage', () => {
  it('applies each change to what is stored then: two tabs add up', async () => {
    const first = new EntriesStorage();
    const second = new EntriesStorage();
    expect(await first.update(increment)).toBe(1);
    expect(await second.update(increment)).toBe(2);
    expect(await first.update(increment)).toBe(3);
    expect(await second.update((stored) => ({ entries: null, result: stored }))).toEqual({ solved: '3' });
    expect(first.trouble).toBeNull();
  });
});
