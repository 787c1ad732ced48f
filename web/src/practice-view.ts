// SPDX-License-Identifier: GPL-3.0-or-later
// 24点练习: shows the session's state and forwards the player's taps and
// keys to it; the game itself is the core's (practice::Session).
import * as Comlink from 'comlink';
import { compact, format, texts } from './texts';
import { element, saveText } from './dom';
import { entriesFromFile, entriesToFile, kMaxImportBytes, type Entries, type PageAction, type PracticeKey,
  type PracticeView } from './core/practice';
import type { PracticeApi, PracticeReply } from './practice-worker';
import { Sound } from './sound';
import { withSignKey } from './number-input';
import { shareOrCopy } from './share';
import { storageKept } from './persist';
import { ChoicesGuard } from './choices-guard';
import { roving } from './roving';
import { Haptics } from './haptics';
import { countdownBar } from './clock';
import { ChallengeTally, challengeEndPanel } from './challenge-end';
import { settingsFold } from './settings-fold';
import { handFlow } from './hand-flow';
import { statsGrid } from './stats-grid';

/** A button's text without the key that goes with it: "发牌 F2" → "发牌", "限时挑战 C" → "限时挑战". */
export function withoutKey(text: string): { name: string; key: string } {
  const match = /^(.*?)\s+(F\d+|[A-Z])$/.exec(text);
  return match ? { name: compact(match[1]), key: match[2] } : { name: compact(text), key: '' };
}

/**
 * What a key does, by the core's table: the binding, the typed box (Alt+E),
 * or null. In a box the keys are the box's.
 */
export function keyAction(
  event: { key: string; altKey: boolean; ctrlKey: boolean; metaKey: boolean },
  keys: readonly PracticeKey[],
  inBox: boolean,
): PracticeKey | 'answerBox' | null {
  if (event.ctrlKey || event.metaKey) return null;
  if (event.altKey) return event.key.toLowerCase() === 'e' ? 'answerBox' : null;
  const binding = keys.find((key) => key.key === event.key);
  // Keys are the box's while one has the focus: only Alt+E is the page's there.
  if (!binding || inBox) return null;
  // Enter submits in the typed box, which takes it itself.
  return binding.kind === 'Submit' ? null : binding;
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

// The page's address, for a shared line: where whoever reads it plays.
export function pageAddress(): string {
  return `${location.origin}${location.pathname}`;
}

/** daily: the day's hand dealt as the view opens; challenge: a same-hands link's text, started. */
export function practiceView(options: { daily?: boolean; challenge?: string } = {}): HTMLElement {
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
  // Off until the first view says what they hold.
  const cardButtons = [0, 1, 2, 3].map((slot) => {
    const button = element('button', { type: 'button', class: 'card', 'data-slot': `${slot}` }, '?');
    button.disabled = true;
    return button;
  });
  const operatorButtons = kOperators.map((op, n) =>
    element(
      'button',
      { type: 'button', class: 'operator', 'aria-label': texts.kPracticeOperatorNames[n], 'data-op': op },
      texts.kPracticeOperatorCaptions[n],
    ),
  );
  const undo = element('button', { type: 'button', id: 'undo' }, texts.kPracticeUndo);
  const restart = element('button', { type: 'button', id: 'restart' }, texts.kPracticeRestart);
  const built = element('output', { class: 'built', id: 'built', 'aria-labelledby': 'built-label' });
  const builtField = element('p', { class: 'built-line' },
    element('span', { class: 'built-label', id: 'built-label' }, texts.kPracticeBuilt), built);
  const answer = element('input', { id: 'answer', autocomplete: 'off', spellcheck: 'false', enterkeyhint: 'done' });
  const submit = element('button', { type: 'button', id: 'submit' }, compact(texts.kPracticeSubmit));
  const verdict = element('p', { id: 'verdict', role: 'status', class: 'verdict' });
  const time = element('p', { id: 'time', class: 'time' });
  const notes = element('ol', { id: 'notes', class: 'notes', 'aria-label': texts.kPracticeNotes });
  const challengeLine = element('p', { id: 'challenge-line', class: 'challenge-line' });
  const trouble = element('p', { id: 'storage-note', class: 'notice', role: 'alert' });
  const announcer = element('p', { id: 'practice-news', class: 'visually-hidden', 'aria-live': 'polite' });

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
  // The grid shows the statistics; the lines stay for what reads them whole.
  for (const line of [summary, means, days]) line.hidden = true;
  const grid = statsGrid();
  const exportButton = element('button', { type: 'button', id: 'export' }, texts.kWebExport);
  const importInput = element('input', { type: 'file', id: 'import-file', accept: 'application/json,.json', hidden: true });
  const importButton = element('button', { type: 'button', id: 'import' }, texts.kWebImport);
  const statistics = element(
    'section',
    { class: 'statistics', 'aria-label': texts.kPracticeStatistics, role: 'region' },
    element('h2', {}, texts.kPracticeStatistics),
    grid.root,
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

  // 发起挑战: a link to the same hands, shared; 分享 at a link's end.
  const makeLink = element('button', { type: 'button', id: 'make-link' }, texts.kPracticeMakeLink);
  const linkShare = element('button', { type: 'button', id: 'link-share', hidden: true }, texts.kPracticeLinkShare);
  // 往期: the past days, one button each; the chosen one is dealt.
  const past = element('button', { type: 'button', id: 'past' }, withoutKey(texts.kPracticePastCaption).name);
  const pastList = element('div', { id: 'past-list', class: 'past-list' });
  const pastDialog = element(
    'dialog',
    { id: 'past-dialog', 'aria-label': texts.kPracticePastTitle },
    element('h2', {}, texts.kPracticePastTitle),
    element('p', {}, texts.kPracticePastPrompt),
    pastList,
    element('form', { method: 'dialog' }, element('button', {}, texts.kPracticePastCancel)),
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
  let shownNotes = { serial: -1, answers: false };
  let shownEnd = false;
  // New hints go to the live region of the verdict's: read once, as the verdict is.
  const say = (text: string | undefined) => {
    if (text) announcer.textContent = text;
  };
  let saidTrouble = false;
  let ticking: ReturnType<typeof setInterval> | null = null;
  const choices = new ChoicesGuard();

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
    hint.disabled = !view.canHint;
    answer.disabled = submit.disabled = !view.playable;
    root.classList.toggle('ended', view.ended);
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
    if (view.notesSerial !== shownNotes.serial || view.notesAreAnswers !== shownNotes.answers ||
      view.notes.length !== notes.childElementCount) {
      const fresh = view.notesSerial !== shownNotes.serial && view.notes.length > 0;
      shownNotes = { serial: view.notesSerial, answers: view.notesAreAnswers };
      notes.replaceChildren(...view.notes.map((note) => element('li', {}, note)));
      // The answers read from their heading; hints from the newest.
      (view.notesAreAnswers ? notes.firstElementChild : notes.lastElementChild)?.scrollIntoView({ block: 'nearest' });
      if (fresh && !view.notesAreAnswers) say(view.notes[view.notes.length - 1]);
    }
    summary.textContent = view.summary;
    means.textContent = view.means;
    days.textContent = view.days;
    grid.show(view.figures);
    challengeLine.textContent = view.linkEnd?.text ?? (view.challengeEnd ? view.challengeEnd.text : view.challenge);
    linkShare.hidden = view.linkEnd === undefined;
    linkEndLine = view.linkEnd ? format(view.linkEnd.shareLine, linkAddress(playedLink)) : '';
    // The end of a challenge: the keys go back to the game.
    if (view.challengeEnd && !shownEnd) focusCards();
    shownEnd = view.challengeEnd !== undefined;
    if (choices.mayShow()) {
      level.value = `${view.choices.level}`;
      range.value = `${view.choices.range}`;
      length.value = `${view.choices.challengeLength}`;
      if (document.activeElement !== target) target.value = view.choices.target;
    }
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
      ticking = setInterval(() => void act({ kind: 'Tick' }), 250);
    } else if (!view.challengeRunning && ticking) {
      clearInterval(ticking);
      ticking = null;
    }
  };

  // The link whose hands are played, and the one 发起挑战 gives next: kept
  // ready for the tap, as 分享结果's line.
  const linkAddress = (text: string) => `${pageAddress()}#challenge=${text}`;
  const kLinkHands = 5;
  let playedLink = options.challenge ?? '';
  let linkEndLine = '';
  let nextLink = '';
  const keepNextLink = () => void session.newLinkText({
    level: Number(level.value),
    range: Number(range.value),
    target: target.value.trim(),
    challengeLength: Number(length.value),
  }, kLinkHands).then((text) => {
    nextLink = text;
  });
  // 分享结果's line, kept ready for the tap (share.ts says why).
  let dailyLine = '';
  const keepDailyLine = () => void session.dailyLine().then((line) => {
    dailyLine = line && `${line} ${pageAddress()}`;
  });
  // The player's own actions sent and not yet written: while one is out
  // the page asks before it goes. The clock's ticks, a pause and a view
  // write nothing of the player's, and never ask.
  let writing = 0;
  const kPassive: readonly PageAction['kind'][] = ['Tick', 'Pause', 'Resume', 'Close'];
  const act = async (action: PageAction) => {
    const own = !kPassive.includes(action.kind);
    if (own) ++writing;
    try {
      // Shown as soon as the session answers (listen); the write ends the action.
      show(await session.act(action));
    } finally {
      if (own) --writing;
    }
    if (action.kind !== 'Tick') keepDailyLine();
  };
  // A typed answer that was right: the cards take the keys again.
  const submitTyped = async () => {
    await act({ kind: 'Submit', text: answer.value });
    if (answer.disabled || verdict.classList.contains('right')) focusCards();
  };
  const focusCards = () => {
    const card = cardButtons.find((button) => !button.hidden && !button.disabled);
    (card ?? next).focus();
  };
  window.addEventListener('beforeunload', (event) => {
    if (writing === 0) return;
    event.preventDefault();
    event.returnValue = '';
  });
  const choose = async () => {
    // Before the first view the boxes hold their defaults, not the player's
    // stored choices.
    await choices.firstView();
    choices.sent();
    let reply: PracticeReply;
    try {
      reply = await session.choose({
        level: Number(level.value),
        range: Number(range.value),
        target: target.value.trim(),
        challengeLength: Number(length.value),
      });
    } finally {
      choices.answered();
    }
    show(reply);
  };

  cardButtons.forEach((button, slot) => button.addEventListener('click', () => void act({ kind: 'PressCard', slot })));
  operatorButtons.forEach((button) =>
    button.addEventListener('click', () => void act({ kind: 'PressOperator', text: button.dataset.op! })));
  undo.addEventListener('click', () => void act({ kind: 'Undo' }));
  restart.addEventListener('click', () => void act({ kind: 'Restart' }));
  submit.addEventListener('click', () => void submitTyped());
  answer.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      void submitTyped();
    }
  });
  next.addEventListener('click', async () => {
    await choose();
    await act({ kind: 'Deal' });
  });
  hint.addEventListener('click', () => void act({ kind: 'Hint' }));
  showAnswer.addEventListener('click', () => void act({ kind: 'ShowAnswer' }));
  daily.addEventListener('click', () => void act({ kind: 'DealDaily' }));
  challenge.addEventListener('click', async () => {
    await choose();
    await act({ kind: 'StartChallenge' });
  });
  help.addEventListener('click', () => helpDialog.showModal());
  past.addEventListener('click', async () => {
    const days = await session.pastDays();
    pastList.replaceChildren(...(days.length === 0 ? [element('p', {}, texts.kPracticePastNone)] : days.map((day) => {
      const date = `${day.year}-${String(day.month).padStart(2, '0')}-${String(day.day).padStart(2, '0')}`;
      const button = element('button', { type: 'button', class: 'past-day' },
        format(texts.kPracticePastLine, day.number, date, texts.kPracticePastStates[day.state]));
      button.addEventListener('click', async () => {
        pastDialog.close();
        show(await session.dealPastDay(day));
        focusCards();
      });
      return button;
    })));
    pastDialog.showModal();
  });
  // Back from a dialog, the cards take the keys.
  for (const dialog of [helpDialog, importDialog, pastDialog]) dialog.addEventListener('close', () => focusCards());
  for (const control of [level, range, length, target]) control.addEventListener('change', () => keepNextLink());
  for (const control of [level, range, length]) control.addEventListener('change', () => void choose());
  target.addEventListener('change', async () => {
    await act({ kind: 'EditTarget', text: target.value.trim() });
  });
  const shareNow = async (line: string) => {
    const result = await shareOrCopy(line);
    if (result !== 'shared') verdict.textContent = result === 'copied' ? line : texts.kWebCopyRefused;
  };
  makeLink.addEventListener('click', () => {
    if (nextLink) void shareNow(linkAddress(nextLink));
    keepNextLink();
  });
  linkShare.addEventListener('click', () => {
    if (linkEndLine) void shareNow(linkEndLine);
  });
  share.addEventListener('click', async () => {
    // Shared or copied now, inside the tap, with the line kept ready; the
    // line asked for after the session's replies only when none was.
    const ready = dailyLine;
    const outcome = ready ? shareOrCopy(ready) : null;
    const copied = await session.dailyResult();
    const line = copied && `${copied} ${pageAddress()}`;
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
    builtField,
    verdict,
    flow.said,
    element('div', { class: 'field answer' }, element('label', { for: 'answer' }, texts.kPracticeAnswerLabel),
      element('div', { class: 'row nowrap' }, answer, submit)),
    element('div', { class: 'row actions' }, daily, past, challenge, makeLink, hint, showAnswer, share, linkShare),
    fold.root,
    notes,
    statistics,
    element('div', { class: 'row' }, help,
      element('label', { class: 'option', for: 'sound' }, soundBox, element('span', {}, texts.kWebSound)),
      element('label', { class: 'option', for: 'haptics' }, hapticsBox, element('span', {}, texts.kWebHaptics)),
      flow.autoOption),
    trouble,
    announcer,
    helpDialog,
    importDialog,
    pastDialog,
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

  // The core's keys, the desktop window's: the table comes with the worker.
  let keys: PracticeKey[] = [];
  void session.keys().then((table) => {
    keys = table;
  });
  document.addEventListener('keydown', (event) => {
    if (root.hidden || helpDialog.open || importDialog.open || pastDialog.open) return;
    const inBox = event.target instanceof HTMLInputElement || event.target instanceof HTMLSelectElement ||
      event.target instanceof HTMLTextAreaElement;
    const what = keyAction(event, keys, inBox);
    if (!what) return;
    event.preventDefault();
    sound.prepare();
    if (what === 'answerBox') {
      answer.focus();
      return;
    }
    switch (what.kind) {
      case 'Deal': next.click(); break;
      case 'StartChallenge': challenge.click(); break;
      case 'Help': helpDialog.showModal(); break;
      default: void act({ kind: what.kind, slot: what.slot, text: what.op });
    }
  });
  // The clock stops while the page is hidden, and the cards are covered.
  // Hidden, a hand in play is kept as a close keeps it (a browser may drop
  // a hidden tab, and a closing one is hidden first); shown again, it is
  // taken back.
  document.addEventListener('visibilitychange', () =>
    void (document.hidden ? session.hide() : session.show()).then(show));

  // The clock as it reads now, twice a second while the page is shown.
  setInterval(() => {
    if (!root.hidden && !document.hidden && !ticking) void session.view().then(show);
  }, 500);
  void session.listen(Comlink.proxy(show));
  // The first showing: a hand kept at the last close is back.
  void session.start().then(show);
  if (options.daily) void act({ kind: 'DealDaily' });
  if (options.challenge !== undefined) {
    const text = options.challenge;
    void session.checkLink(text).then((check) => {
      if (check.ok) void act({ kind: 'StartLinkChallenge', text });
      else verdict.textContent = check.message;
    });
  }
  keepNextLink();
  keepDailyLine();
  return root;
}
