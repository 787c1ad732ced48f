// SPDX-License-Identifier: GPL-3.0-or-later
// Node has no IndexedDB: storage is refused, as a browser may refuse it.
import { describe, expect, it } from 'vitest';
import { EntriesStorage } from '../src/store';

describe('EntriesStorage without storage', () => {
  it('says once that storage is refused, and leaves the counting to the page', async () => {
    const storage = new EntriesStorage();
    const seen: (Record<string, string> | null)[] = [];
    for (let n = 0; n < 2; ++n) {
      await storage.update((stored) => {
        seen.push(stored);
        return { changes: { solved: '1' }, result: undefined };
      });
    }
    expect(seen).toEqual([null, null]);
    expect(storage.trouble).toBe('refused');
  });
});
