// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics live in the browser's storage, which a browser may clear
// (Safari after seven days without a visit) unless the site's storage is
// made persistent. The browser is asked once; whether it agreed is read
// again on every visit.
const kAsked = 'tavimo-persist-asked';

interface Memory {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

/**
 * Whether the storage is kept: true when persistent, false when the browser
 * may clear it (it was asked and did not agree), null when not known (not
 * asked yet, or a browser without the question). Asks when `ask` and never
 * asked before.
 */
export async function storageKept(
  ask: boolean,
  storage: Partial<StorageManager> | undefined = globalThis.navigator?.storage,
  memory: Memory | undefined = globalThis.localStorage,
): Promise<boolean | null> {
  if (!storage?.persist || !storage.persisted) return null;
  try {
    if (await storage.persisted()) return true;
    let asked = false;
    try {
      asked = memory?.getItem(kAsked) === 'yes';
    } catch {
      // Storage refused: asked as if for the first time.
    }
    if (asked) return false;
    if (!ask) return null;
    try {
      memory?.setItem(kAsked, 'yes');
    } catch {
      // Storage refused: asked again next time.
    }
    return await storage.persist();
  } catch {
    return null;
  }
}
