// SPDX-License-Identifier: GPL-3.0-or-later
// The module emscripten builds (scripts/build.sh copies it here).
declare module '*/generated/tavimo-core.mjs' {
  const createTavimoCore: (options?: Record<string, unknown>) => Promise<import('./core/tavimo-core').TavimoModule>;
  export default createTavimoCore;
}
