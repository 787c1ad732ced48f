// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of one list, as they arrive from the worker in batches ("\n"
// after each line): kept whole for copying and saving, shown up to a
// limit so that a list of 200,000 solutions does not stall the page.

export class LineList {
  private chunks: string[] = [];
  private count = 0;

  clear(): void {
    this.chunks = [];
    this.count = 0;
  }

  /** A batch of whole lines, each ended by "\n". */
  add(batch: string): void {
    if (batch === '') return;
    this.chunks.push(batch);
    let at = batch.indexOf('\n');
    while (at !== -1) {
      ++this.count;
      at = batch.indexOf('\n', at + 1);
    }
  }

  get length(): number {
    return this.count;
  }

  /** Every line, each ended by "\n": what a copy or a saved file holds. */
  text(): string {
    if (this.chunks.length > 1) this.chunks = [this.chunks.join('')];
    return this.chunks[0] ?? '';
  }

  /** The first `limit` lines, without the last line's "\n". */
  head(limit: number): string {
    let out = '';
    let lines = 0;
    for (const chunk of this.chunks) {
      let start = 0;
      while (lines < limit) {
        const end = chunk.indexOf('\n', start);
        if (end === -1) break;
        out += chunk.slice(start, end + 1);
        start = end + 1;
        ++lines;
      }
      if (lines >= limit) break;
    }
    return out.endsWith('\n') ? out.slice(0, -1) : out;
  }
}
