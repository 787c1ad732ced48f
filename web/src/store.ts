// SPDX-License-Identifier: GPL-3.0-or-later
// Where 24点练习's entries live in the browser: IndexedDB, one record per
// entry and a revision that every write moves, read and written only under
// a Web Lock. A tab keeps the entries it last read or wrote; under the lock
// it reads the revision alone, and all the entries again only when another
// tab moved it. It writes only the entries that an action changed. Storage
// that is refused or full is said once; the counts go on in memory.
import { openDB, type IDBPDatabase } from 'idb';
import type { Entries } from './core/practice';

const kDatabase = 'tavimo';
// Version 1 kept every entry in one record of this store, under kOldKey.
const kOldStore = 'practice';
const kOldKey = 'entries';
const kEntries = 'entries';
const kMeta = 'meta';
const kRevision = 'revision';
export const kLockName = 'tavimo-practice';

export type StorageTrouble = 'refused' | 'full';

/** What an update's body gives back: the entries to write (name to text) and its result. */
export interface Written<T> {
  changes: Entries | null;
  /** The changes are all the entries: the others go. */
  replace?: boolean;
  result: T;
}

export class EntriesStorage {
  private db: IDBPDatabase | null = null;
  private opened = false;
  // The stored revision that this tab's entries are at; null before the first read.
  private revision: number | null = null;
  trouble: StorageTrouble | null = null;

  private async open(): Promise<IDBPDatabase | null> {
    if (this.opened) return this.db;
    this.opened = true;
    try {
      this.db = await openDB(kDatabase, 2, {
        upgrade(db, oldVersion, _newVersion, transaction) {
          const entries = db.createObjectStore(kEntries);
          db.createObjectStore(kMeta);
          if (oldVersion < 1) return;
          // The entries of version 1, one record each now.
          const old = transaction.objectStore(kOldStore);
          void old.get(kOldKey).then((stored: Entries | undefined) => {
            for (const [name, value] of Object.entries(stored ?? {})) void entries.put(value, name);
            void transaction.objectStore(kMeta).put(1, kRevision);
            db.deleteObjectStore(kOldStore);
          });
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
   * Runs `body` under the lock with the entries stored now when another
   * tab moved them since this tab last read or wrote them (the first call
   * reads them too), null when they are as this tab left them; `body`
   * returns the entries to write. Without storage `body` always gets null
   * and works on what it has.
   */
  async update<T>(body: (moved: Entries | null) => Written<T> | Promise<Written<T>>): Promise<T> {
    const run = async () => {
      const db = await this.open();
      let moved: Entries | null = null;
      let stored = 0;
      if (db) {
        try {
          stored = ((await db.get(kMeta, kRevision)) as number | undefined) ?? 0;
          if (stored !== this.revision) {
            const read = db.transaction(kEntries);
            const [names, values] = await Promise.all([read.store.getAllKeys(), read.store.getAll()]);
            moved = {};
            names.forEach((name, n) => {
              if (typeof name === 'string' && typeof values[n] === 'string') moved![name] = values[n] as string;
            });
            this.revision = stored;
          }
        } catch {
          this.fail('refused');
        }
      }
      const { changes, replace, result } = await body(moved);
      const names = changes ? Object.keys(changes) : [];
      if (this.db && changes && (names.length > 0 || replace)) {
        try {
          const write = this.db.transaction([kEntries, kMeta], 'readwrite');
          const entries = write.objectStore(kEntries);
          if (replace) void entries.clear();
          for (const name of names) void entries.put(changes[name], name);
          void write.objectStore(kMeta).put(stored + 1, kRevision);
          await write.done;
          this.revision = stored + 1;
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
