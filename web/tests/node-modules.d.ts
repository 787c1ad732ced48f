// SPDX-License-Identifier: GPL-3.0-or-later
// The two Node functions the module's tests read the module with (the
// site itself has no Node types).
declare module 'node:fs' {
  export function readFileSync(path: string, encoding: 'utf8'): string;
  export function readFileSync(path: string): Uint8Array;
}
declare module 'node:url' {
  export function fileURLToPath(url: URL | string): string;
}
