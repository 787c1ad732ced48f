// SPDX-License-Identifier: GPL-3.0-or-later
export interface RunReply {
  end: 'input' | 'first' | 'finished' | 'memory' | 'failed';
  tried: number;
  solutions: number;
  classes: number;
  status: string;
  message: string;
}
export interface RunRequest {
  cards: string[];
  target: string;
  first?: boolean;
  trace?: boolean;
  distinct?: boolean;
}
export interface RunHooks {
  onLines?: (list: number, text: string) => void;
  onStatus?: (text: string) => void;
  onProgress?: (position: number, maximum: number) => void;
}
export type CalcReply = { value: string } | { failure: string };
export type RateReply = { seconds: number; level: number; name: string } | { none: true } | { input: string };
export interface Core {
  solve(request: RunRequest, hooks?: RunHooks): RunReply;
  summarise(request: { cards: string[]; target: string; distinct?: boolean }):
    { solutions: number; classes: number; first: string } | { input: string };
  calc(expression: string): CalcReply;
  rate(cards: string[], target: string): RateReply;
  setDecimalSeparator(separator: string): void;
}
export function makeCore(module: unknown): Core;
