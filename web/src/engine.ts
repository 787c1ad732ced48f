// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the workers: the search's, started on first use,
// which stopping a run ends (the next run starts a new one); and the
// calculator's own, so that a calculation never waits behind a search nor
// goes with one that is stopped.
import * as Comlink from 'comlink';
import type { RunNews, WorkerApi } from './worker';
import type { CalcReply, RunReply, RunRequest } from './core/bridge.js';
import { decimalSeparator } from './decimal';

export { decimalSeparator } from './decimal';

function startWorker(): { worker: Worker; api: Comlink.Remote<WorkerApi> } {
  const worker = new Worker(new URL('./worker.ts', import.meta.url), { type: 'module' });
  const api = Comlink.wrap<WorkerApi>(worker);
  void api.ready(decimalSeparator());
  return { worker, api };
}

export interface RunView {
  lines(list: number, text: string): void;
  status(text: string): void;
  progress(position: number, maximum: number): void;
}

export class Engine {
  private worker: Worker | null = null;
  private api: Comlink.Remote<WorkerApi> | null = null;
  private stopRun: (() => void) | null = null;
  private view: RunView | null = null;
  private calculator: Comlink.Remote<WorkerApi> | null = null;

  private start(): Comlink.Remote<WorkerApi> {
    if (this.api) return this.api;
    const { worker, api } = startWorker();
    this.worker = worker;
    this.worker.addEventListener('message', (event: MessageEvent<RunNews>) => {
      const news = event.data;
      if (!this.view || typeof news !== 'object' || news === null || !('tavimo' in news)) return;
      if (news.tavimo === 'lines') this.view.lines(news.list, news.text);
      else if (news.tavimo === 'status') this.view.status(news.text);
      else this.view.progress(news.position, news.maximum);
    });
    this.api = api;
    return this.api;
  }

  /** Starts the worker and its module now, so that the first run does not wait for them. */
  warm(): void {
    this.start();
  }

  /** A run; resolves with null when it was stopped. */
  solve(request: RunRequest, view: RunView): Promise<RunReply | null> {
    const api = this.start();
    this.view = view;
    return new Promise((resolve, reject) => {
      this.stopRun = () => resolve(null);
      api
        .solve(request)
        .then(resolve, reject)
        .finally(() => {
          this.stopRun = null;
          this.view = null;
        });
    });
  }

  get running(): boolean {
    return this.stopRun !== null;
  }

  /** Ends the run in progress, if any. */
  stop(): void {
    if (!this.stopRun) return;
    const stopped = this.stopRun;
    this.stopRun = null;
    this.view = null;
    this.worker?.terminate();
    this.worker = null;
    this.api = null;
    stopped();
  }

  calc(expression: string): Promise<CalcReply> {
    this.calculator ??= startWorker().api;
    return this.calculator.calc(expression);
  }
}
