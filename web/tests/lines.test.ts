// SPDX-License-Identifier: GPL-3.0-or-later
import { describe, expect, it } from 'vitest';
import { LineList } from '../src/lines';

describe('LineList', () => {
  it('counts and joins lines that arrive in batches', () => {
    const list = new LineList();
    list.add('a=1\nb=2\n');
    list.add('');
    list.add('c=3\n');
    expect(list.length).toBe(3);
    expect(list.text()).toBe('a=1\nb=2\nc=3\n');
    // Joining once keeps the text the same for the next reads.
    expect(list.text()).toBe('a=1\nb=2\nc=3\n');
  });

  it.each([
    [0, ''],
    [1, 'a=1'],
    [2, 'a=1\nb=2'],
    [3, 'a=1\nb=2\nc=3'],
    [10, 'a=1\nb=2\nc=3'],
  ])('shows the first %i lines across batches', (limit, shown) => {
    const list = new LineList();
    list.add('a=1\nb=2\n');
    list.add('c=3\n');
    expect(list.head(limit)).toBe(shown);
  });

  it('forgets everything when cleared', () => {
    const list = new LineList();
    list.add('a=1\n');
    list.clear();
    expect(list.length).toBe(0);
    expect(list.text()).toBe('');
    expect(list.head(5)).toBe('');
  });
});
