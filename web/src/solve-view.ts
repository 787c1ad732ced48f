// SPDX-License-Identifier: GPL-3.0-or-later
// 解题: the cards, the target and the options; a run in the worker shows
// its caption and progress as it goes, can be stopped, and lists every
// solution (and, traced, every candidate) as tavimo-cli solve lists them.
import { compact, format, texts } from './texts';
import { copyText, element, saveText } from './dom';
import { LineList } from './lines';
import type { Engine } from './engine';
import { sayModuleTrouble } from './module-trouble';
import { withSignKey } from './number-input';
import type { RunReply } from './core/bridge.js';
import { localDecimal } from './decimal';

/** Lines a list shows whole; a longer list shows its head, and copy and save give all. */
export const kShownLines = 1000;

const kSolutionList = 0;
const kSolutionInClassList = 1;
const kTraceList = 2;

const kCardNames = [
  texts.kNameNumber1,
  texts.kNameNumber2,
  texts.kNameNumber3,
  texts.kNameNumber4,
  texts.kWebNameNumber5,
  texts.kWebNameNumber6,
];
const kDefaultCards = ['7', '-7', '3', '-3', '', ''];
// 3.5 is written with the separator the boxes take, as in the window.
const kExample = ['-7', '8', '-3', '3.5'];

/** A list box with its name, its count and its copy and save buttons. */
class ListBox {
  readonly root: HTMLElement;
  private readonly box: HTMLTextAreaElement;
  private readonly note: HTMLElement;

  constructor(
    id: string,
    name: string,
    private readonly file: string,
    private readonly say: (text: string) => void,
  ) {
    const label = element('label', { for: id, class: 'list-name' }, name);
    this.box = element('textarea', { id, readonly: true, rows: '10', wrap: 'off', spellcheck: 'false' });
    this.note = element('p', { class: 'list-note' });
    const copy = element('button', { type: 'button' }, texts.kWebCopy);
    const save = element('button', { type: 'button' }, texts.kWebSave);
    copy.addEventListener('click', async () => {
      this.say((await copyText(this.source().text())) ? texts.kWebCopied : texts.kWebCopyRefused);
    });
    save.addEventListener('click', () => saveText(this.file, this.source().text()));
    copy.setAttribute('aria-label', `${texts.kWebCopy}${name}`);
    save.setAttribute('aria-label', `${texts.kWebSave}${name}`);
    this.root = element('div', { class: 'list' }, label, this.box, this.note, element('div', { class: 'row' }, copy, save));
  }

  source: () => LineList = () => new LineList();

  show(list: LineList, placeholder = ''): void {
    this.source = () => list;
    this.box.value = list.length === 0 ? placeholder : list.head(kShownLines);
    // Empty or one line (a fast run's trace says only that it has none): small.
    this.box.classList.toggle('short', list.length <= 1);
    this.note.textContent = list.length > kShownLines ? format(texts.kWebListCut, kShownLines, list.length) : '';
  }
}

export function solveView(engine: Engine): HTMLElement {
  const count = element('select', { id: 'card-count' });
  for (let n = 1; n <= 6; ++n) count.append(element('option', { value: `${n}`, selected: n === 4 }, `${n}`));
  const cards = kCardNames.map((name, n) =>
    element('input', {
      id: `card-${n + 1}`,
      'aria-label': name,
      value: kDefaultCards[n],
      inputmode: 'decimal',
      autocomplete: 'off',
      spellcheck: 'false',
    }),
  );
  const target = element('input', {
    id: 'target',
    value: '24',
    inputmode: 'decimal',
    autocomplete: 'off',
    spellcheck: 'false',
  });
  const first = element('input', { type: 'checkbox', id: 'first' });
  const fast = element('input', { type: 'checkbox', id: 'fast', checked: true });
  const distinct = element('input', { type: 'checkbox', id: 'distinct' });
  const start = element('button', { type: 'button', id: 'start', class: 'primary' }, compact(texts.kMainButton1));
  const stop = element('button', { type: 'button', id: 'stop', disabled: true }, texts.kWebStop);
  const example = element('button', { type: 'button', id: 'example' }, compact(texts.kMainButton2));
  const progress = element('progress', { id: 'progress', 'aria-label': texts.kNameProgress, max: '1', value: '0' });
  // The caption repeats what the line under it says: only that line is read out.
  const status = element('p', { id: 'status', class: 'status' }, texts.kMainCaption);
  const message = element('p', { id: 'message', class: 'message', role: 'status' });

  const say = (text: string) => {
    message.textContent = text;
  };
  const solutionBox = new ListBox('solutions', texts.kNameSolutionList, 'tavimo-solutions.txt', say);
  const traceBox = new ListBox('trace', texts.kNameTraceList, 'tavimo-trace.txt', say);

  const all = new LineList();
  const openers = new LineList();
  const trace = new LineList();
  // Whether the last run of four cards sorted its solutions into classes,
  // so that the distinct view is a filter; other runs list it themselves.
  let sorted = false;
  let last: RunReply | null = null;

  const showLists = () => {
    solutionBox.show(distinct.checked && sorted ? openers : all, last ? '' : texts.kMainMemo2);
    traceBox.show(trace);
  };

  const cardFields = cards.map((input, n) =>
    element('div', { class: 'field card-field', 'data-index': `${n + 1}` },
      element('label', { for: input.id }, kCardNames[n]), withSignKey(input, kCardNames[n])),
  );
  const showCount = () => {
    const n = Number(count.value);
    cardFields.forEach((field, i) => {
      field.hidden = i >= n;
    });
    fast.disabled = n !== 4;
  };
  count.addEventListener('change', showCount);
  showCount();

  const setRunning = (running: boolean) => {
    start.disabled = running;
    example.disabled = running;
    stop.disabled = !running;
  };

  const run = async () => {
    if (engine.running) return;
    const n = Number(count.value);
    // Four cards sort the solutions into classes as they are found; the
    // distinct view then only filters. Stopping at the first needs none.
    sorted = n === 4 && !first.checked;
    all.clear();
    openers.clear();
    trace.clear();
    last = null;
    say('');
    // Nothing of the last puzzle stands over this one: its caption and
    // lines go now, not when this run first reports.
    status.textContent = texts.kMainCaption;
    showLists();
    // Moving without a figure until the run says how far it is.
    progress.removeAttribute('value');
    setRunning(true);
    const request = {
      cards: cards.slice(0, n).map((input) => input.value),
      target: target.value,
      first: first.checked,
      // The trace is the fixed walk's: of four cards.
      trace: !fast.checked && n === 4,
      distinct: n === 4 ? !first.checked : distinct.checked && !first.checked,
    };
    let shown = performance.now();
    try {
      const reply = await engine.solve(request, {
        lines(list, text) {
          if (list === kTraceList) trace.add(text);
          if (list === kSolutionList || list === kSolutionInClassList) all.add(text);
          if (list === kSolutionList) openers.add(text);
          if (performance.now() - shown > 100) {
            shown = performance.now();
            showLists();
          }
        },
        status(text) {
          status.textContent = text;
        },
        progress(position, maximum) {
          if (position <= 0) return;
          progress.max = Math.max(1, maximum);
          progress.value = position;
        },
      });
      last = reply;
      if (!progress.hasAttribute('value')) progress.value = reply === null ? 0 : progress.max;
      if (reply === null) {
        say(all.length > 0 ? texts.kWebStopped : texts.kWebStoppedNone);
      } else {
        if (reply.status) status.textContent = reply.status;
        say(reply.message);
        if (reply.end === 'input') status.textContent = texts.kMainCaption;
      }
    } catch (error) {
      say(sayModuleTrouble(error) ?? texts.kWebWorkerFailed);
    } finally {
      setRunning(false);
      showLists();
      // On a phone the lists start below the first screen.
      solutionBox.root.scrollIntoView({ block: 'nearest' });
    }
  };

  start.addEventListener('click', run);
  stop.addEventListener('click', () => engine.stop());
  example.addEventListener('click', () => {
    count.value = '4';
    showCount();
    kExample.forEach((value, n) => {
      cards[n].value = localDecimal(value);
    });
    target.value = '24';
    void run();
  });
  distinct.addEventListener('change', () => {
    if (sorted || !last) showLists();
    else void run();
  });
  for (const input of [...cards, target]) {
    input.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') void run();
    });
  }
  showLists();

  const option = (input: HTMLInputElement, text: string) =>
    element('label', { class: 'option', for: input.id }, input, element('span', {}, text));

  return element(
    'section',
    { id: 'view-solve', class: 'view', 'aria-label': texts.kWebSolveView },
    element('p', { class: 'lead' }, texts.kWebSolveLead),
    element('div', { class: 'field' }, element('label', { for: 'card-count' }, texts.kWebCardCount), count),
    element('div', { class: 'cards-grid' }, ...cardFields),
    element('div', { class: 'field' }, element('label', { for: 'target' }, texts.kNameTarget), withSignKey(target, texts.kNameTarget)),
    element('div', { class: 'options' },
      option(first, texts.kMainCheckBox1),
      option(fast, texts.kMainCheckBox2),
      option(distinct, texts.kDistinctOnly)),
    element('div', { class: 'row actions' }, start, stop, example),
    progress,
    status,
    message,
    element('div', { class: 'lists' }, solutionBox.root, traceBox.root),
  );
}
