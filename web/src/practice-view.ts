// SPDX-License-Identifier: GPL-3.0-or-later
// 24点练习: shows the session's state and forwards the player's taps and
// keys to it; the game itself is the core's (practice::Session).
import * as Comlink from 'comlink';
import { compact, format, texts } from './texts';
import { element, saveText } from './dom';
import { entriesFromFile, entriesToFile, kMaxImportBytes, type Entries, type PracticeView } from './core/practice';
import type { PracticeApi, PracticeReply } from './practice-worker';
import { Sound } from './sound';
import { withSignKey } from './number-input';
import { shareOrCopy } from './share';
import { storageKept } from './persist';
import { roving } from './roving';
import { Haptics } from './haptics';
import { countdownBar } from './clock';
import { ChallengeTally, challengeEndPanel } from './challenge-end';
import { settingsFold } from './settings-fold';
import { handFlow } from './hand-flow';

/** A button's text without the key that goes with it: "发牌 F2" → "发牌", "限时挑战 C" → "限时挑战". */
export function withoutKey(text: string): { name: string; key: string } {
  const match = /^(.*?)\s+(F\d+|[A-Z])$/.exec(text);
  return match ? { name: compact(match[1]), key: match[2] } : { name: compact(text), key: '' };
}

/** What a key does where no box takes it, or null. */
export function keyAction(event: { key: string; altKey: boolean; ctrlKey: boolean; metaKey: boolean }):
  | { action: 'card'; slot: number }
  | { action: 'operator'; op: string }
  | { action: 'undo' | 'deal' | 'hint' | 'answer' | 'daily' | 'challenge' | 'help' | 'answerBox' }
  | null {
  if (event.ctrlKey || event.metaKey) return null;
  if (event.altKey) return event.key.toLowerCase() === 'e' ? { action: 'answerBox' } : null;
  if (/^[1-4]$/.test(event.key)) return { action: 'card', slot: Number(event.key) - 1 };
  const operators: Record<string, string> = { '+': '+', '-': '-', '*': '*', '/': '/', '×': '*', '÷': '/' };
  if (event.key in operators) return { action: 'operator', op: operators[event.key] };
  switch (event.key) {
    case 'Backspace': return { action: 'undo' };
    case 'F1': return { action: 'help' };
    case 'F2': return { action: 'deal' };
    case 'F3': return { action: 'hint' };
    case 'F4': return { action: 'answer' };
    case 'F5': return { action: 'daily' };
    // F6 is left to the browser (its address bar).
    case 'c':
    case 'C': return { action: 'challenge' };
  }
  return null;
}

const kOperators = ['+', '-', '*', '/'];

/**
 * Whether the verdict the view carries differs from the one drawn: a new
 * verdict (its serial moved) or one the session changed without a new
 * serial, as when a deal or a step back clears it.
 */
export function verdictChanged(
  shown: { serial: number; text: string; kind: string } | null,
  view: Pick<PracticeView, 'verdict' | 'verdictKind' | 'verdictSerial'>,
): boolean {
  return shown === null || shown.serial !== view.verdictSerial || shown.text !== view.verdict ||
    shown.kind !== view.verdictKind;
}

/** daily: the day's hand dealt as the view opens. */
export function practiceView(options: { daily?: boolean } = {}): HTMLElement {
  const worker = new Worker(new URL('./practice-worker.ts', import.meta.url), { type: 'module' });
  const session = Comlink.wrap<PracticeApi>(worker);
  const sound = new Sound();

  const select = (id: string, options: readonly string[], first = 0) => {
    const node = element('select', { id });
    options.forEach((text, n) => node.append(element('option', { value: `${n + first}` }, text)));
    return node;
  };
  const level = select('practice-level', texts.kLevelNames, 1);
  const range = select('practice-range', texts.kPracticeRanges);
  const target = element('input', { id: 'practice-target', value: '24', inputmode: 'decimal', autocomplete: 'off' });
  const length = select('practice-length', texts.kPracticeChallengeLengths);
  const field = (label: string, control: HTMLElement) =>
    element('div', { class: 'field' }, element('label', { for: control.id }, label), control);

  const handLine = element('p', { class: 'hand-line', id: 'hand-line' });
  const cardButtons = [0, 1, 2, 3].map((slot) =>
    element('button', { type: 'button', class: 'card', 'data-slot': `${slot}` }, '?'),
  );
  const operatorButtons = kOperators.map((op, n) =>
    element(
      'button',
      { type: 'button', class: 'operator', 'aria-label': texts.kPracticeOperatorNames[n], 'data-op': op },
      texts.kPracticeOperatorCaptions[n],
    ),
  );
  const undo = element('button', { type: 'button', id: 'undo' }, texts.kPracticeUndo);
  const restart = element('button', { type: 'button', id: 'restart' }, texts.kPracticeRestart);
  const built = element('output', { class: 'built', id: 'built', 'aria-label': texts.kPracticeBuilt });
  const answer = element('input', { id: 'answer', autocomplete: 'off', spellcheck: 'false', enterkeyhint: 'done' });
  const submit = element('button', { type: 'button', id: 'submit' }, compact(texts.kPracticeSubmit));
  const verdict = element('p', { id: 'verdict', role: 'status', class: 'verdict' });
  const time = element('p', { id: 'time', class: 'time' });
  const notes = element('ol', { id: 'notes', class: 'notes', 'aria-label': texts.kPracticeNotes });
  const challengeLine = element('p', { id: 'challenge-line', class: 'challenge-line' });
  const trouble = element('p', { id: 'storage-note', class: 'notice', role: 'alert' });

  const action = (text: string, id: string) => {
    const { name, key } = withoutKey(text);
    const button = element('button', { type: 'button', id }, name);
    if (key) button.append(element('kbd', { 'aria-hidden': 'true' }, key));
    return button;
  };
  const next = action(texts.kPracticeNext, 'next');
  const hint = action(texts.kPracticeHint, 'hint');
  const showAnswer = action(texts.kPracticeShowAnswer, 'show-answer');
  const daily = action(texts.kPracticeDaily, 'daily');
  const challenge = action(texts.kWebChallenge, 'challenge');
  const help = action(texts.kPracticeHelp, 'help');
  const share = element('button', { type: 'button', id: 'share' }, texts.kWebShare);
  const soundBox = element('input', { type: 'checkbox', id: 'sound' });
  soundBox.checked = sound.enabled;
  soundBox.addEventListener('change', () => sound.setEnabled(soundBox.checked));
  const haptics = new Haptics();
  const hapticsBox = element('input', { type: 'checkbox', id: 'haptics' });
  hapticsBox.checked = haptics.enabled;
  hapticsBox.addEventListener('change', () => haptics.setEnabled(hapticsBox.checked));

  const summary = element('p', { id: 'summary' });
  const means = element('p', { id: 'means' });
  const days = element('p', { id: 'days' });
  const exportButton = element('button', { type: 'button', id: 'export' }, texts.kWebExport);
  const importInput = element('input', { type: 'file', id: 'import-file', accept: 'application/json,.json', hidden: true });
  const importButton = element('button', { type: 'button', id: 'import' }, texts.kWebImport);
  const statistics = element(
    'section',
    { class: 'statistics', 'aria-label': texts.kPracticeStatistics, role: 'region' },
    element('h2', {}, texts.kPracticeStatistics),
    summary,
    means,
    days,
    element('div', { class: 'row' }, exportButton, importButton, importInput),
  );
  const helpDialog = element(
    'dialog',
    { id: 'help-dialog', 'aria-label': texts.kPracticeHelpTitle },
    element('h2', {}, texts.kPracticeHelpTitle),
    element('p', { class: 'help-text' }, texts.kPracticeHowToPlay),
    element('p', { class: 'help-text' }, texts.kWebChallengeKeyHelp),
    element('form', { method: 'dialog' }, element('button', { class: 'primary' }, texts.kPracticeOk)),
  );

  // The verdict as last drawn from the session; the page's own words (a
  // share's line) stand until the session's verdict changes.
  // Before an import replaces anything: what stands now and what would.
  const importNow = element('p', { id: 'import-now' });
  const importThen = element('p', { id: 'import-then' });
  const importReplace = element('button', { type: 'button', id: 'import-replace', class: 'primary' },
    texts.kWebImportReplace);
  const importCancel = element('button', { type: 'button', id: 'import-cancel' }, texts.kWebImportCancel);
  const importDialog = element(
    'dialog',
    { id: 'import-dialog', 'aria-label': texts.kWebImport },
    element('h2', {}, texts.kWebImport),
    element('p', {}, texts.kWebImportQuestion),
    importNow,
    importThen,
    element('div', { class: 'row' }, importReplace, importCancel),
  );
  let importing: Entries | null = null;

  let shownVerdict: { serial: number; text: string; kind: string } | null = null;
  let saidTrouble = false;
  let ticking: ReturnType<typeof setInterval> | null = null;

  const show = (reply: PracticeReply) => {
    const view: PracticeView = reply.view;
    handLine.textContent = view.handLine;
    view.cards.forEach((card, n) => {
      const button = cardButtons[n];
      const text = view.covered ? '?' : card.text;
      button.textContent = text;
      button.setAttribute('aria-label', format(texts.kPracticeCardValue, n + 1, text));
      button.hidden = !card.present;
      button.setAttribute('aria-pressed', card.chosen ? 'true' : 'false');
      button.disabled = !view.playable;
    });
    operatorButtons.forEach((button) => {
      button.setAttribute('aria-pressed', button.dataset.op === view.chosenOperator ? 'true' : 'false');
      button.disabled = !view.playable;
    });
    undo.disabled = !view.canUndo;
    restart.disabled = !view.canRestart;
    built.textContent = view.expression;
    if (verdictChanged(shownVerdict, view)) {
      const fresh = shownVerdict === null || view.verdictSerial !== shownVerdict.serial;
      shownVerdict = { serial: view.verdictSerial, text: view.verdict, kind: view.verdictKind };
      verdict.textContent = view.verdict;
      verdict.className = `verdict ${view.verdictKind}`;
      // A new verdict, even the same text again, is restarted so that it is
      // seen and heard; a cleared one just goes.
      if (fresh && view.verdict !== '') {
        void verdict.offsetWidth;
        verdict.classList.add('fresh');
        if (view.verdictKind === 'right' || view.verdictKind === 'wrong') {
          sound.play(view.verdictKind);
          haptics.tick(view.verdictKind);
        }
      }
    }
    time.textContent = view.time;
    notes.replaceChildren(...view.notes.map((note) => element('li', {}, note)));
    notes.lastElementChild?.scrollIntoView({ block: 'nearest' });
    summary.textContent = view.summary;
    means.textContent = view.means;
    days.textContent = view.days;
    challengeLine.textContent = view.challengeEnd ? view.challengeEnd.text : view.challenge;
    level.value = `${view.choices.level}`;
    range.value = `${view.choices.range}`;
    length.value = `${view.choices.challengeLength}`;
    if (document.activeElement !== target) target.value = view.choices.target;
    if (reply.trouble && !saidTrouble) {
      saidTrouble = true;
      trouble.textContent = reply.trouble === 'full' ? texts.kWebStorageFull : texts.kWebStorageRefused;
    }
    fold.update();
    flow.update(view);
    countdown.update(view);
    const ended = tally.see(view);
    if (ended) endPanel.show(ended);
    else if (view.challengeRunning) endPanel.hide();
    cardStops.refresh();
    operatorStops.refresh();
    if (view.challengeRunning && !ticking) {
      ticking = setInterval(() => void act('tick'), 250);
    } else if (!view.challengeRunning && ticking) {
      clearInterval(ticking);
      ticking = null;
    }
  };

  // 分享结果's line, kept ready for the tap (share.ts says why).
  let dailyLine = '';
  const keepDailyLine = () => void session.dailyLine().then((line) => {
    dailyLine = line;
  });
  // Actions sent and not yet answered: each is written to storage before
  // its answer comes, so while one is out the page asks before it goes.
  let writing = 0;
  const act = async (name: Parameters<PracticeApi['act']>[0], slot = 0, text = '') => {
    ++writing;
    try {
      show(await session.act(name, slot, text));
    } finally {
      --writing;
    }
    if (name !== 'tick') keepDailyLine();
  };
  window.addEventListener('beforeunload', (event) => {
    if (writing === 0) return;
    event.preventDefault();
    event.returnValue = '';
  });
  const choose = async () => {
    await session.choose({
      level: Number(level.value),
      range: Number(range.value),
      target: target.value.trim(),
      challengeLength: Number(length.value),
    });
  };

  cardButtons.forEach((button, slot) => button.addEventListener('click', () => void act('card', slot)));
  operatorButtons.forEach((button) => button.addEventListener('click', () => void act('operator', 0, button.dataset.op!)));
  undo.addEventListener('click', () => void act('undo'));
  restart.addEventListener('click', () => void act('restart'));
  submit.addEventListener('click', () => void act('submit', 0, answer.value));
  answer.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      void act('submit', 0, answer.value);
    }
  });
  next.addEventListener('click', async () => {
    await choose();
    await act('deal');
  });
  hint.addEventListener('click', () => void act('hint'));
  showAnswer.addEventListener('click', () => void act('answer'));
  daily.addEventListener('click', () => void act('daily'));
  challenge.addEventListener('click', async () => {
    await choose();
    await act('challenge');
  });
  help.addEventListener('click', () => helpDialog.showModal());
  for (const control of [level, range, length]) control.addEventListener('change', () => void choose());
  target.addEventListener('change', async () => {
    await act('target', 0, target.value.trim());
  });
  share.addEventListener('click', async () => {
    // Shared or copied now, inside the tap, with the line kept ready; the
    // line asked for after the session's replies only when none was.
    const ready = dailyLine;
    const outcome = ready ? shareOrCopy(ready) : null;
    const line = await session.dailyResult();
    // The session gave its own verdict for the line (the desktop's "copied"):
    // taken in first, so that the next showing of the clock does not put it
    // over what this page says became of the line.
    show(await session.view());
    if (!line) {
      verdict.textContent = texts.kPracticeNoDailyYet;
      return;
    }
    const result = await (outcome ?? shareOrCopy(line));
    if (result === 'shared') return;
    verdict.textContent = result === 'copied' ? ready || line : texts.kWebCopyRefused;
  });
  exportButton.addEventListener('click', async () => {
    saveText('tavimo-practice.json', entriesToFile(await session.exportEntries()));
  });
  importButton.addEventListener('click', () => importInput.click());
  importInput.addEventListener('change', async () => {
    const file = importInput.files?.[0];
    importInput.value = '';
    if (!file) return;
    trouble.textContent = '';
    // A file too large is not read at all.
    const text = file.size > kMaxImportBytes ? '' : await file.text();
    const check = await session.checkImport(text ? entriesFromFile(text) : null, file.size);
    if ('refused' in check) {
      trouble.textContent = check.refused === 'large' ? texts.kWebImportTooLarge
        : check.refused === 'damaged' ? texts.kWebImportDamaged : texts.kWebImportFailed;
      return;
    }
    importing = check.entries;
    importNow.textContent = format(texts.kWebImportNow, check.now);
    importThen.textContent = format(texts.kWebImportThen, check.then);
    importDialog.showModal();
  });
  importCancel.addEventListener('click', () => {
    importing = null;
    importDialog.close();
  });
  importReplace.addEventListener('click', async () => {
    const entries = importing;
    importing = null;
    importDialog.close();
    if (!entries) return;
    await session.importEntries(entries);
    location.reload();
  });

  const fold = settingsFold(
    element('div', { class: 'choices' },
      field(texts.kPracticeLevel, level),
      field(texts.kPracticeRange, range),
      element('div', { class: 'field' }, element('label', { for: target.id }, texts.kPracticeTarget),
        withSignKey(target, texts.kPracticeTarget)),
      field(texts.kPracticeChallengeName, length)),
    level, range, target);
  const flow = handFlow({ next, answer });
  const countdown = countdownBar();
  const tally = new ChallengeTally();
  const endPanel = challengeEndPanel({
    again: () => challenge.click(),
    share: (line) => void shareOrCopy(line).then((result) => {
      if (result !== 'shared') verdict.textContent = result === 'copied' ? line : texts.kWebCopyRefused;
    }),
  });
  const cardStops = roving(cardButtons);
  const operatorStops = roving(operatorButtons);

  // The hand first: its line and clock, the cards, the operators and the
  // way forward fill a phone's first screen; the settings fold above.
  const root = element(
    'section',
    { id: 'view-practice', class: 'view', 'aria-label': texts.kPracticeCaption },
    element('div', { class: 'hand-head' }, handLine, time),
    challengeLine,
    countdown.root,
    endPanel.root,
    element('div', { class: 'cards', role: 'group', 'aria-label': texts.kWebCardsGroup }, ...cardButtons),
    element('div', { class: 'operators', role: 'group', 'aria-label': texts.kWebOperatorsGroup }, ...operatorButtons),
    element('div', { class: 'row play-row' }, undo, restart, next),
    element('p', { class: 'built-line' }, element('span', { class: 'built-label', 'aria-hidden': 'true' },
      texts.kPracticeBuilt), built),
    verdict,
    flow.said,
    element('div', { class: 'field answer' }, element('label', { for: 'answer' }, texts.kPracticeAnswerLabel),
      element('div', { class: 'row nowrap' }, answer, submit)),
    element('div', { class: 'row actions' }, daily, challenge, hint, showAnswer, share),
    fold.root,
    notes,
    statistics,
    element('div', { class: 'row' }, help,
      element('label', { class: 'option', for: 'sound' }, soundBox, element('span', {}, texts.kWebSound)),
      element('label', { class: 'option', for: 'haptics' }, hapticsBox, element('span', {}, texts.kWebHaptics)),
      flow.autoOption),
    trouble,
    helpDialog,
    importDialog,
  );

  // The tone's AudioContext made in a tap or a key, where Safari allows it.
  root.addEventListener('click', () => sound.prepare(), true);
  soundBox.addEventListener('change', () => sound.prepare());
  // Storage made persistent, asked once with the first deal; the player
  // told when the browser may clear the statistics.
  const kept = element('p', { id: 'storage-kept', class: 'notice', hidden: true }, texts.kWebStorageMayClear);
  statistics.append(kept);
  const showKept = (state: boolean | null) => {
    kept.hidden = state !== false;
  };
  void storageKept(false).then(showKept);
  for (const button of [next, daily, challenge]) button.addEventListener('click', () => void storageKept(true).then(showKept));

  // The keys of the desktop window, where no box takes them.
  document.addEventListener('keydown', (event) => {
    if (root.hidden || helpDialog.open || importDialog.open) return;
    const inBox = event.target instanceof HTMLInputElement || event.target instanceof HTMLSelectElement ||
      event.target instanceof HTMLTextAreaElement;
    const what = keyAction(event);
    // In a box its keys are the box's: only Alt+E (to the answer box) is the page's.
    if (!what || (inBox && what.action !== 'answerBox')) return;
    event.preventDefault();
    sound.prepare();
    switch (what.action) {
      case 'card': void act('card', what.slot); break;
      case 'operator': void act('operator', 0, what.op); break;
      case 'undo': void act('undo'); break;
      case 'deal': next.click(); break;
      case 'hint': void act('hint'); break;
      case 'answer': void act('answer'); break;
      case 'daily': void act('daily'); break;
      case 'challenge': challenge.click(); break;
      case 'help': helpDialog.showModal(); break;
      case 'answerBox': answer.focus(); break;
    }
  });
  // The clock stops while the page is hidden, and the cards are covered.
  document.addEventListener('visibilitychange', () => void act(document.hidden ? 'pause' : 'resume'));

  // The clock as it reads now, twice a second while the page is shown.
  setInterval(() => {
    if (!root.hidden && !document.hidden && !ticking) void session.view().then(show);
  }, 500);
  void session.view().then(show);
  if (options.daily) void act('daily');
  keepDailyLine();
  return root;
}
