// SPDX-License-Identifier: GPL-3.0-or-later
// 分享结果's line reaches the share sheet or the clipboard inside the tap:
// Safari refuses both once the tap has passed, so the line is kept ready
// (taken again after every action) instead of asked for on the tap.

/** Shares line on a touch screen that can, else copies it; called in the tap, settles with what became of it. */
export function shareOrCopy(line: string): Promise<'shared' | 'copied' | 'refused'> {
  const copy = (): Promise<'copied' | 'refused'> => {
    try {
      return navigator.clipboard.writeText(line).then(
        () => 'copied' as const,
        () => 'refused' as const,
      );
    } catch {
      return Promise.resolve('refused');
    }
  };
  if (navigator.share && matchMedia('(pointer: coarse)').matches) {
    return navigator.share({ text: line }).then(
      () => 'shared' as const,
      // Closed or refused: the clipboard instead.
      () => copy(),
    );
  }
  return copy();
}
