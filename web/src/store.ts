// SPDX-License-Identifier: GPL-3.0-or-later
// Where 24点练习's entries live in the browser: one IndexedDB record,
// read and written only under a Web Lock, so that each action is applied
// to what storage holds at that moment and two tabs add up. Storage that
// is refused or full is said once; the counts go on in memory.
import { openDB, type IDBPDatabase } from 'idb';
import type { Entries } from './core/practice';

const kDatabase = 'tavimo';
const kStore = 'practice';
const kKey = 'entries';
export const kLockName = 'tavimo-practice';

export type StorageTrouble = 'refused' | 'full';

export class EntriesStorage {
  private db: IDBPDatabase | null = null;
  private opened = false;
  trouble: StorageTrouble | null = null;

  private async open(): Promise<IDBPDatabase | null> {
    if (this.opened) return this.db;
    this.opened = true;
    try {
      this.db = await openDB(kDatabase, 1, {
        upgrade(db) {
          db.createObjectStore(kStore);
        },
      });
    } catch {
      this.fail('refused');
    }
    return this.db;
  }

  private fail(trouble: StorageTrouble): void {
    this.trouble ??= trouble;
    this.db?.close();
    this.db = null;
  }

  /**
   * Runs `body` with the entries stored now, under the lock; `body`
   * returns the entries to store, or null to leave them. Without storage
   * `body` gets null and works on what it has.
   */
  async update<T>(
    body: (stored: Entries | null) =>
      | { entries: Entries | null; result: T }
      | Promise<{ entries: Entries | null; result: T }>,
  ): Promise<T> {
    const run = async () => {
      const db = await this.open();
      let stored: Entries | null = null;
      if (db) {
        try {
          stored = ((await db.get(kStore, kKey)) as Entries | undefined) ?? {};
        } catch {
          this.fail('refused');
        }
      }
      const { entries, result } = await body(stored);
      if (this.db && entries) {
        try {
          await this.db.put(kStore, entries, kKey);
        } catch (error) {
          this.fail(error instanceof DOMException && error.name === 'QuotaExceededError' ? 'full' : 'refused');
        }
      }
      return result;
    };
    // Without Web Locks (an old browser) the tabs are not kept apart.
    if (typeof navigator !== 'undefined' && navigator.locks) {
      return navigator.locks.request(kLockName, run) as Promise<T>;
    }
    return run();
  }
}
