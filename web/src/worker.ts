// SPDX-License-Identifier: GPL-3.0-or-later
// The core runs here, off the page's thread, so that a long search never
// freezes the page. A run hands its lines, caption and progress back as it
// goes, as plain messages on the worker's own port, so that they arrive
// before the run's reply (Comlink's callbacks would take ports of their
// own, with no order between them). The page stops a run by ending this
// worker and starting another.
import * as Comlink from 'comlink';
import createTavimoCore from './generated/tavimo-core.mjs';
import wasmUrl from './generated/tavimo-core.wasm?url';
import { startModule } from './module-loader';
import { makeCore, type RunRequest } from './core/bridge.js';

/** What a run tells the page while it goes. */
export type RunNews =
  | { tavimo: 'lines'; list: number; text: string }
  | { tavimo: 'status'; text: string }
  | { tavimo: 'progress'; position: number; maximum: number };
const tell = (news: RunNews) => self.postMessage(news);

const core = startModule(createTavimoCore, wasmUrl).then((module: unknown) => makeCore(module));

const api = {
  async ready(separator: string): Promise<void> {
    (await core).setDecimalSeparator(separator);
  },
  async solve(request: RunRequest) {
    return (await core).solve(request, {
      onLines: (list, text) => tell({ tavimo: 'lines', list, text }),
      onStatus: (text) => tell({ tavimo: 'status', text }),
      onProgress: (position, maximum) => tell({ tavimo: 'progress', position, maximum }),
    });
  },
  async calc(expression: string) {
    return (await core).calc(expression);
  },
  async rate(cards: string[], target: string) {
    return (await core).rate(cards, target);
  },
};
export type WorkerApi = typeof api;
Comlink.expose(api);
