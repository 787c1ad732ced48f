// SPDX-License-Identifier: GPL-3.0-or-later
import 'fake-indexeddb/auto';
import { openDB } from 'idb';
import { describe, expect, it } from 'vitest';
import { EntriesStorage } from '../src/store';

describe('EntriesStorage over the first version\'s database', () => {
  it('takes in the entries kept in one record', async () => {
    const old = await openDB('tavimo', 1, { upgrade: (db) => void db.createObjectStore('practice') });
    await old.put('practice', { 'practice/solved': '5', 'daily/2027-01-01/state': 'solved' }, 'entries');
    old.close();
    const tab = new EntriesStorage();
    expect(await tab.update((moved) => ({ changes: null, result: moved }))).toEqual({
      'practice/solved': '5',
      'daily/2027-01-01/state': 'solved',
    });
  });
});
