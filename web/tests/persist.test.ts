// SPDX-License-Identifier: GPL-3.0-or-later
import { expect, it, vi } from 'vitest';
import { storageKept } from '../src/persist';

function memory(asked: boolean) {
  const items = new Map<string, string>(asked ? [['tavimo-persist-asked', 'yes']] : []);
  return { getItem: (key: string) => items.get(key) ?? null, setItem: (key: string, value: string) => void items.set(key, value) };
}

// The browser is asked once, in a tap; a refusal is said from then on.
it.each([
  ['persistent already', true, false, true, true, true, false],
  ['a first ask granted', false, false, true, true, true, true],
  ['a first ask refused', false, false, false, true, false, true],
  ['refused before', false, true, true, true, false, false],
  ['not asked yet, and not asking', false, false, true, false, null, false],
])('%s', async (_name, persisted, askedBefore, grants, ask, kept, asks) => {
  let now = persisted;
  const storage = {
    persisted: vi.fn(async () => now),
    persist: vi.fn(async () => {
      now ||= grants;
      return grants;
    }),
  };
  const remembered = memory(askedBefore);
  expect(await storageKept(ask, storage, remembered)).toBe(kept);
  expect(storage.persist).toHaveBeenCalledTimes(asks ? 1 : 0);
  // The next visit: not asked again.
  if (asks) {
    expect(await storageKept(true, storage, remembered)).toBe(grants);
    expect(storage.persist).toHaveBeenCalledTimes(1);
  }
});

it('a browser without the question is not told anything', async () => {
  expect(await storageKept(true, {}, memory(false))).toBeNull();
  expect(await storageKept(true, undefined, memory(false))).toBeNull();
});
