// SPDX-License-Identifier: GPL-3.0-or-later
import 'fake-indexeddb/auto';
import { describe, expect, it } from 'vitest';
import { EntriesStorage } from '../src/store';
import type { Entries } from '../src/core/practice';

/** A tab: its entries kept between updates, as the worker keeps them. */
class Tab {
  readonly storage = new EntriesStorage();
  entries: Entries = {};
  reads = 0;

  increment(): Promise<number> {
    return this.storage.update((moved) => {
      if (moved) {
        this.entries = moved;
        ++this.reads;
      }
      const solved = Number(this.entries.solved ?? '0') + 1;
      this.entries = { ...this.entries, solved: `${solved}` };
      return { changes: { solved: `${solved}` }, result: solved };
    });
  }
}

describe('EntriesStorage', () => {
  it('applies each change to what is stored then: two tabs add up, each reading again only what the other moved', async () => {
    const first = new Tab();
    const second = new Tab();
    expect(await first.increment()).toBe(1);
    expect(await first.increment()).toBe(2);
    expect(first.reads).toBe(1);
    expect(await second.increment()).toBe(3);
    expect(await first.increment()).toBe(4);
    expect(first.reads).toBe(2);
    expect(await second.increment()).toBe(5);
    expect(second.reads).toBe(2);
    expect(first.storage.trouble).toBeNull();
  });

  it('writes only the entries changed, and replaces all on an import', async () => {
    const tab = new EntriesStorage();
    await tab.update(() => ({ changes: { a: '1', b: '2' }, result: undefined }));
    await tab.update(() => ({ changes: { b: '3' }, result: undefined }));
    const other = new EntriesStorage();
    expect(await other.update((moved) => ({ changes: null, result: moved }))).toMatchObject({ a: '1', b: '3' });
    await tab.update(() => ({ changes: { c: '4' }, replace: true, result: undefined }));
    expect(await other.update((moved) => ({ changes: null, result: moved }))).toEqual({ c: '4' });
  });
});

