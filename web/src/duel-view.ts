// SPDX-License-Identifier: GPL-3.0-or-later
// 同屏对战: two players on one screen, the top half turned to the player
// across. The first to press their 我知道了 has a few seconds to build the
// answer on their half: right scores, wrong (or the time up) gives the
// point to the other. The hands and the check are the core's.
import createTavimoCore from './generated/tavimo-core.mjs';
import wasmUrl from './generated/tavimo-core.wasm?url';
import './duel.css';
import { startModule } from './module-loader';
import { compact, format, texts } from './texts';
import { element } from './dom';
import { finished, newBuild, pressCard, pressOperator, type Build } from './race-text';
import type { DuelCards, DuelModule } from './core/duel';
import { duelHands } from './duel-deal';

const kBuildSeconds = 10;
const kHandCounts = [5, 10, 20];
const kOperators = ['+', '-', '*', '/'];
/** The keys that buzz on a desktop's keyboard, player one's then player two's. */
export const kBuzzKeys = ['a', 'l'] as const;

interface Half {
  root: HTMLElement;
  score: HTMLElement;
  buzzer: HTMLButtonElement;
  clock: HTMLElement;
  cards: HTMLButtonElement[];
  operators: HTMLButtonElement[];
  undo: HTMLButtonElement;
  answer: HTMLInputElement;
  submit: HTMLButtonElement;
  built: HTMLElement;
}

export async function duelView(root: HTMLElement): Promise<void> {
  const core: DuelModule = await startModule(createTavimoCore, wasmUrl);

  const field = (label: string, control: HTMLElement) =>
    element('div', { class: 'field' }, element('label', { for: control.id }, label), control);
  const select = (id: string, options: readonly string[], values: readonly number[]) => {
    const node = element('select', { id });
    options.forEach((text, n) => node.append(element('option', { value: `${values[n]}` }, text)));
    return node;
  };
  const level = select('duel-level', texts.kLevelNames, texts.kLevelNames.map((_, n) => n + 1));
  const range = select('duel-range', texts.kPracticeRanges, texts.kPracticeRanges.map((_, n) => n));
  const target = element('input', { id: 'duel-target', value: '24', inputmode: 'decimal', autocomplete: 'off' });
  const count = select('duel-hands', kHandCounts.map(String), kHandCounts);
  const start = element('button', { type: 'button', id: 'duel-start', class: 'primary' }, texts.kDuelStart);
  const setup = element('div', { id: 'duel-setup' },
    element('p', { class: 'lead' }, format(texts.kDuelLead, kBuildSeconds)),
    element('div', { class: 'choices' }, field(texts.kPracticeLevel, level), field(texts.kPracticeRange, range),
      field(texts.kPracticeTarget, target), field(texts.kRaceHands, count)),
    element('div', { class: 'row actions' }, start));
  const handLine = element('p', { id: 'duel-hand', class: 'hand-line' });
  const said = element('p', { id: 'duel-said', class: 'duel-said', 'aria-live': 'polite' });

  const makeHalf = (player: number): Half => {
    const id = (name: string) => `duel-${name}-${player + 1}`;
    const buzzer = element('button', { type: 'button', id: id('buzz'), class: 'primary duel-buzzer' },
      texts.kDuelBuzzers[player], element('kbd', {}, format(texts.kDuelKey, kBuzzKeys[player].toUpperCase())));
    const cards = [0, 1, 2, 3].map((slot) => element('button', { type: 'button', class: 'card', 'data-slot': `${slot}` }));
    const operators = kOperators.map((op, n) => element('button',
      { type: 'button', class: 'operator', 'aria-label': texts.kPracticeOperatorNames[n], 'data-op': op },
      texts.kPracticeOperatorCaptions[n]));
    const undo = element('button', { type: 'button', class: 'duel-undo' }, texts.kPracticeUndo);
    const answer = element('input', { id: id('answer'), autocomplete: 'off', spellcheck: 'false', enterkeyhint: 'done' });
    const submit = element('button', { type: 'button', class: 'duel-submit' }, compact(texts.kPracticeSubmit));
    const score = element('p', { class: 'duel-score', id: id('score') });
    const clock = element('p', { class: 'duel-clock', id: id('clock') });
    const built = element('p', { class: 'built' });
    const half = element('section', { class: `duel-half ${player === 1 ? 'turned' : ''}`, id: id('half'),
      'aria-label': texts.kDuelPlayerNames[player] },
      element('div', { class: 'row duel-top' }, score, clock),
      buzzer,
      element('div', { class: 'cards', role: 'group', 'aria-label': texts.kPracticeCards }, ...cards),
      element('div', { class: 'operators', role: 'group', 'aria-label': texts.kPracticeChosen }, ...operators),
      built,
      element('div', { class: 'row nowrap duel-answer' }, undo, answer, submit));
    return { root: half, score, buzzer, clock, cards, operators, undo, answer, submit, built };
  };
  const halves = [makeHalf(0), makeHalf(1)];
  const board = element('div', { id: 'duel-board', class: 'duel-board', hidden: true },
    halves[1].root, element('div', { class: 'duel-middle' }, handLine, said), halves[0].root);
  root.replaceChildren(setup, board);

  let hands: DuelCards[] = [];
  let handIndex = 0;
  const scores = [0, 0];
  let buzzed: number | null = null;
  let build: Build = newBuild([]);
  let history: Build[] = [];
  let deadline = 0;
  let between = false;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let ticking: ReturnType<typeof setInterval> | undefined;

  const show = () => {
    const over = handIndex >= hands.length;
    handLine.textContent = over ? '' : format(texts.kRaceHandNumber, handIndex + 1, hands.length);
    halves.forEach((half, player) => {
      half.score.textContent = format(texts.kDuelScore, texts.kDuelPlayerNames[player], scores[player]);
      const building = buzzed === player && !between;
      half.root.classList.toggle('building', building);
      half.buzzer.disabled = over || between || buzzed !== null;
      half.clock.textContent = building ? format(texts.kDuelClock, Math.max(0, Math.ceil((deadline - Date.now()) / 1000))) : '';
      const cards = over ? ['', '', '', ''] : hands[handIndex];
      half.cards.forEach((button, slot) => {
        const text = building ? build.slots[slot] : cards[slot];
        button.textContent = text ?? '';
        button.hidden = text === null;
        button.disabled = !building;
        button.setAttribute('aria-pressed', building && build.chosen === slot ? 'true' : 'false');
        button.setAttribute('aria-label', format(texts.kPracticeCardValue, slot + 1, text ?? ''));
      });
      half.operators.forEach((button) => {
        button.disabled = !building;
        button.setAttribute('aria-pressed', building && build.operator === button.dataset.op ? 'true' : 'false');
      });
      half.undo.disabled = !building || history.length === 0;
      half.answer.disabled = half.submit.disabled = !building;
      half.built.textContent = building && build.chosen !== null ? `${build.slots[build.chosen]}${build.operator ?? ''}` : '';
    });
  };

  const nextHand = () => {
    between = false;
    buzzed = null;
    handIndex += 1;
    if (handIndex >= hands.length) {
      said.textContent = scores[0] === scores[1] ? texts.kDuelDraw
        : format(texts.kDuelOver, texts.kDuelPlayerNames[scores[0] > scores[1] ? 0 : 1]);
      start.textContent = texts.kRaceRematch;
      setup.hidden = false;
    }
    show();
  };
  // A point goes, the line says why, and the next hand comes after a breath.
  const settle = (winner: number, line: string) => {
    clearTimeout(timer);
    clearInterval(ticking);
    scores[winner] += 1;
    said.textContent = line;
    between = true;
    show();
    timer = setTimeout(nextHand, 1500);
  };
  const answer = (player: number, text: string) => {
    if (buzzed !== player || between || text.trim() === '') return;
    const verdict = core.checkDuelAnswer(text, hands[handIndex], target.value.trim());
    const other = 1 - player;
    if (verdict.right) settle(player, format(texts.kDuelRight, texts.kDuelPlayerNames[player]));
    else settle(other, format(texts.kDuelWrong, texts.kDuelPlayerNames[player], verdict.message, texts.kDuelPlayerNames[other]));
  };
  const buzz = (player: number) => {
    if (buzzed !== null || between || handIndex >= hands.length || board.hidden) return;
    buzzed = player;
    build = newBuild(hands[handIndex]);
    history = [];
    halves[player].answer.value = '';
    said.textContent = '';
    deadline = Date.now() + kBuildSeconds * 1000;
    timer = setTimeout(() => settle(1 - player, format(texts.kDuelTimeUp, texts.kDuelPlayerNames[player], kBuildSeconds,
      texts.kDuelPlayerNames[1 - player])), kBuildSeconds * 1000);
    ticking = setInterval(show, 250);
    show();
  };

  halves.forEach((half, player) => {
    half.buzzer.addEventListener('click', () => buzz(player));
    const press = (next: Build) => {
      if (next === build || buzzed !== player) return;
      history.push(build);
      build = next;
      show();
      const whole = finished(build);
      if (whole) answer(player, whole);
    };
    half.cards.forEach((button, slot) => button.addEventListener('click', () => press(pressCard(build, slot))));
    half.operators.forEach((button) => button.addEventListener('click', () => press(pressOperator(build, button.dataset.op!))));
    half.undo.addEventListener('click', () => {
      build = history.pop() ?? build;
      show();
    });
    half.submit.addEventListener('click', () => answer(player, half.answer.value));
    half.answer.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter') return;
      event.preventDefault();
      answer(player, half.answer.value);
    });
  });
  document.addEventListener('keydown', (event) => {
    if (root.hidden || event.ctrlKey || event.metaKey || event.altKey) return;
    if (event.target instanceof HTMLInputElement || event.target instanceof HTMLSelectElement) return;
    const player = kBuzzKeys.indexOf(event.key.toLowerCase() as (typeof kBuzzKeys)[number]);
    if (player < 0) return;
    event.preventDefault();
    buzz(player);
  });

  start.addEventListener('click', () => {
    const seed = crypto.getRandomValues(new Uint32Array(2));
    const dealt = duelHands(core, [seed[0], seed[1]], Number(level.value), Number(range.value), target.value.trim(),
      Number(count.value));
    if (!dealt.ok) {
      said.textContent = dealt.message;
      board.hidden = false;
      return;
    }
    hands = dealt.hands;
    handIndex = 0;
    scores[0] = scores[1] = 0;
    buzzed = null;
    between = false;
    said.textContent = '';
    setup.hidden = true;
    board.hidden = false;
    show();
  });
}
