// SPDX-License-Identifier: GPL-3.0-or-later
// The core module's C functions as JavaScript calls, for the page's worker
// and for node (the differential tests). Texts go in and out as UTF-8.

/** @param {any} module an instance made by createTavimoCore() */
export function makeCore(module) {
  const reply = (pointer) => JSON.parse(module.UTF8ToString(pointer));

  // Runs `body` with the texts copied into the module's memory.
  function withTexts(texts, body) {
    const pointers = texts.map((text) => {
      const size = module.lengthBytesUTF8(text) + 1;
      const pointer = module._malloc(size);
      module.stringToUTF8(text, pointer, size);
      return pointer;
    });
    try {
      return body(pointers);
    } finally {
      for (const pointer of pointers) module._free(pointer);
    }
  }

  return {
    /**
     * One search. The hooks get the lines in batches ("\n" after each:
     * list 0 a solution that opens its class, 1 one of a class already
     * listed, 2 a candidate of a traced run), the caption and the progress.
     */
    solve({ cards, target, first = false, trace = false, distinct = false }, hooks = {}) {
      module.onLines = hooks.onLines;
      module.onStatus = hooks.onStatus;
      module.onProgress = hooks.onProgress;
      try {
        return withTexts([...cards, target], (pointers) => {
          const array = module._malloc(4 * cards.length);
          try {
            cards.forEach((_, n) => module.setValue(array + 4 * n, pointers[n], 'i32'));
            return reply(
              module._tavimo_solve(array, cards.length, pointers[cards.length], +first, +trace, +distinct),
            );
          } finally {
            module._free(array);
          }
        });
      } finally {
        module.onLines = module.onStatus = module.onProgress = undefined;
      }
    },
    /** The count, classes and first line only, as tavimo-cli batch. */
    summarise({ cards, target, distinct = false }) {
      return withTexts([...cards, target], (pointers) => {
        const array = module._malloc(4 * cards.length);
        try {
          cards.forEach((_, n) => module.setValue(array + 4 * n, pointers[n], 'i32'));
          return reply(module._tavimo_summarise(array, cards.length, pointers[cards.length], +distinct));
        } finally {
          module._free(array);
        }
      });
    },
    calc(expression) {
      return withTexts([expression], ([pointer]) => reply(module._tavimo_calc(pointer)));
    },
    rate(cards, target) {
      return withTexts([...cards, target], (p) => reply(module._tavimo_rate(p[0], p[1], p[2], p[3], p[4])));
    },
    setDecimalSeparator(separator) {
      module._tavimo_set_decimal_separator(separator.charCodeAt(0));
    },
  };
}
