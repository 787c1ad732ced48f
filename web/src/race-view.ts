// SPDX-License-Identifier: GPL-3.0-or-later
// 对战: a race room on the site's own server, and its projector (投影).
// The server holds the game; this view shows the room's state as its
// patches come, and sends only answers, 无解 and the host's choices.
import { Client, type Room } from '@colyseus/sdk';
import qrcode from 'qrcode-generator';
import './race.css';
import { compact, format, texts } from './texts';
import { element } from './dom';
import { finished, joinErrorText, newBuild, pressCard, pressOperator, type Build } from './race-text';

// The room's state as the schema has it (web/rooms/src/state.mjs).
interface Player { name: string; score: number; connected: boolean; lockedUntil: number }
interface Standing { id: string; name: string; score: number; rank: number }
interface RaceState {
  code: string; phase: 'lobby' | 'playing' | 'handEnd' | 'over'; host: string; locked: boolean;
  level: number; range: number; target: string; handCount: number; noSolutionMove: boolean;
  handNumber: number; cards: string[]; deadline: number; winner: string; expression: string;
  announcement: string; answer: string;
  players: { size: number; get(id: string): Player | undefined; forEach(f: (p: Player, id: string) => void): void };
  ranking: Standing[];
}
type RaceRoom = Room<any, RaceState>;

const kHandCounts = [5, 10, 20];
const kOperators = ['+', '-', '*', '/'];
// The seat kept across a reload of this tab: the room's code and the token
// the server gives for coming back within its 30 s.
const kSeatKey = 'tavimo-race-seat';
const kRemoved = 4100;

function serverClient(): Client {
  return new Client(`${location.protocol === 'https:' ? 'wss' : 'ws'}://${location.host}`);
}

function roomLink(kind: 'room' | 'projector', code: string): string {
  return `${location.origin}${location.pathname}#${kind}=${code}`;
}

/** The code in the address (#room=CODE or #projector=CODE), or ''. */
export function codeInAddress(kind: 'room' | 'projector'): string {
  const match = new RegExp(`^#${kind}=([A-Za-z0-9]{1,16})$`).exec(location.hash);
  return match ? match[1].toUpperCase() : '';
}

function secondsLeft(deadline: number): number {
  return Math.max(0, Math.ceil((deadline - Date.now()) / 1000));
}

function rankingItems(state: RaceState, me = ''): HTMLElement[] {
  return [...state.ranking].map((standing) => element('li', { class: standing.id === me ? 'me' : undefined },
    format(texts.kRaceStanding, standing.rank, standing.name + (standing.id === state.host ? texts.kRaceHost : ''),
      standing.score)));
}

/** The 对战 view, built into root. */
export async function raceView(root: HTMLElement): Promise<void> {
  const field = (label: string, control: HTMLElement) =>
    element('div', { class: 'field' }, element('label', { for: control.id }, label), control);
  const select = (id: string, options: readonly string[], values: readonly number[]) => {
    const node = element('select', { id });
    options.forEach((text, n) => node.append(element('option', { value: `${values[n]}` }, text)));
    return node;
  };

  // Joining.
  const name = element('input', { id: 'race-name', autocomplete: 'nickname', maxlength: '16' });
  const code = element('input', { id: 'race-code', autocomplete: 'off', autocapitalize: 'characters', maxlength: '6',
    spellcheck: 'false' });
  const create = element('button', { type: 'button', id: 'race-create', class: 'primary' }, texts.kRaceCreate);
  const join = element('button', { type: 'button', id: 'race-join' }, texts.kRaceJoin);
  const joinError = element('p', { id: 'race-error', class: 'race-error', role: 'alert' });
  const lobby = element('div', { id: 'race-lobby' },
    field(texts.kRaceName, name),
    element('div', { class: 'row actions' }, create),
    field(texts.kRaceCode, code),
    element('div', { class: 'row actions' }, join),
    joinError);

  // The room.
  const codeLine = element('p', { id: 'race-room-code', class: 'race-code' });
  const link = element('a', { id: 'race-link' }, texts.kRaceLink);
  const projector = element('a', { id: 'race-projector', target: '_blank', rel: 'noopener' }, texts.kRaceProjector);
  const level = select('race-level', texts.kLevelNames, texts.kLevelNames.map((_, n) => n + 1));
  const range = select('race-range', texts.kPracticeRanges, texts.kPracticeRanges.map((_, n) => n));
  const target = element('input', { id: 'race-target', value: '24', inputmode: 'decimal', autocomplete: 'off' });
  const hands = select('race-hands', kHandCounts.map(String), kHandCounts);
  const start = element('button', { type: 'button', id: 'race-start', class: 'primary' }, texts.kRaceStart);
  const rematch = element('button', { type: 'button', id: 'race-rematch', class: 'primary' }, texts.kRaceRematch);
  const lock = element('button', { type: 'button', id: 'race-lock' }, texts.kRaceLock);
  const players = element('ul', { id: 'race-players', class: 'race-players' });
  const handLine = element('p', { id: 'race-hand', class: 'hand-line' });
  const clock = element('p', { id: 'race-clock', class: 'time' });
  const cardButtons = [0, 1, 2, 3].map((slot) =>
    element('button', { type: 'button', class: 'card', 'data-slot': `${slot}` }, '?'));
  const operatorButtons = kOperators.map((op, n) => element('button',
    { type: 'button', class: 'operator', 'aria-label': texts.kPracticeOperatorNames[n], 'data-op': op },
    texts.kPracticeOperatorCaptions[n]));
  const undo = element('button', { type: 'button', id: 'race-undo' }, texts.kPracticeUndo);
  const built = element('p', { class: 'built', id: 'race-built' });
  const answer = element('input', { id: 'race-answer', autocomplete: 'off', spellcheck: 'false', enterkeyhint: 'done' });
  const submit = element('button', { type: 'button', id: 'race-submit' }, compact(texts.kPracticeSubmit));
  const noSolution = element('button', { type: 'button', id: 'race-no-solution' }, texts.kRoomNoSolution);
  const verdict = element('p', { id: 'race-verdict', class: 'verdict', role: 'status' });
  const announcement = element('p', { id: 'race-announcement', class: 'race-announcement', 'aria-live': 'polite' });
  const ranking = element('ol', { id: 'race-ranking', class: 'race-ranking' });
  const lost = element('p', { id: 'race-lost', class: 'notice trouble', role: 'alert', hidden: true });
  const settings = element('div', { class: 'choices' },
    field(texts.kPracticeLevel, level), field(texts.kPracticeRange, range),
    field(texts.kPracticeTarget, target), field(texts.kRaceHands, hands));
  const hostRow = element('div', { class: 'row actions' }, start, rematch, lock, projector);
  const play = element('div', { id: 'race-play' },
    handLine, clock,
    element('div', { class: 'cards', role: 'group', 'aria-label': texts.kPracticeCards }, ...cardButtons),
    element('div', { class: 'operators', role: 'group', 'aria-label': texts.kPracticeChosen }, ...operatorButtons),
    element('div', { class: 'row' }, undo, noSolution),
    built,
    element('div', { class: 'field answer' }, element('label', { for: answer.id }, texts.kPracticeAnswerLabel),
      element('div', { class: 'row nowrap' }, answer, submit)),
    verdict);
  const inRoom = element('div', { id: 'race-room', hidden: true },
    element('div', { class: 'row race-head' }, codeLine, link),
    settings, hostRow, players, play, announcement,
    element('section', { role: 'region', 'aria-label': texts.kRaceRanking, class: 'race-standings' },
      element('h2', {}, texts.kRaceRanking), ranking));
  root.replaceChildren(lost, lobby, inRoom);

  let room: RaceRoom | null = null;
  let build: Build = newBuild([]);
  let dealtHand = 0;
  let builtHistory: Build[] = [];
  let shownSeats = '';
  let shownStandings = '';

  const state = () => room?.state;
  const isHost = () => room !== null && state()?.host === room.sessionId;
  const me = () => (room ? state()?.players.get(room.sessionId) : undefined);

  const showBuild = () => {
    build.slots.forEach((text, slot) => {
      const button = cardButtons[slot];
      button.hidden = text === null;
      button.textContent = text ?? '';
      button.setAttribute('aria-label', format(texts.kPracticeCardValue, slot + 1, text ?? ''));
      button.setAttribute('aria-pressed', build.chosen === slot ? 'true' : 'false');
    });
    operatorButtons.forEach((button) =>
      button.setAttribute('aria-pressed', button.dataset.op === build.operator ? 'true' : 'false'));
    undo.disabled = builtHistory.length === 0;
    built.textContent = build.chosen === null ? '' : `${build.slots[build.chosen]}${build.operator ?? ''}`;
  };

  const render = () => {
    const s = state();
    if (!room || !s?.players || !s.ranking) return;
    const host = isHost();
    codeLine.textContent = format(texts.kRaceRoomCode, s.code);
    link.href = roomLink('room', s.code);
    projector.href = roomLink('projector', s.code);
    for (const control of [level, range, target, hands]) control.disabled = !host || s.phase === 'playing' || s.phase === 'handEnd';
    level.value = `${s.level}`;
    range.value = `${s.range}`;
    hands.value = `${s.handCount}`;
    if (document.activeElement !== target) target.value = s.target;
    hostRow.hidden = !host;
    start.hidden = s.phase !== 'lobby';
    rematch.hidden = s.phase !== 'over';
    lock.textContent = s.locked ? texts.kRaceUnlock : texts.kRaceLock;
    lock.setAttribute('aria-pressed', s.locked ? 'true' : 'false');
    // The lists are made again only when they changed: a button made again
    // under a finger loses its tap.
    const seats: string[] = [];
    s.players.forEach((player, id) => seats.push(`${id}:${player.name}`));
    const seatsKey = `${s.host}|${host}|${seats.join(',')}`;
    const items: HTMLElement[] = [];
    if (seatsKey !== shownSeats) s.players.forEach((player, id) => {
      const item = element('li', {}, player.name + (id === s.host ? texts.kRaceHost : ''));
      if (host && id !== room!.sessionId) {
        const remove = element('button', { type: 'button', class: 'race-remove', 'aria-label': format(texts.kRaceRemoveName, player.name) },
          texts.kRaceRemove);
        remove.addEventListener('click', () => room?.send('kick', { id }));
        item.append(' ', remove);
      }
      items.push(item);
    });
    if (seatsKey !== shownSeats) players.replaceChildren(...items);
    shownSeats = seatsKey;

    const playing = s.phase === 'playing';
    play.hidden = s.phase === 'lobby' || s.phase === 'over';
    if (s.handNumber !== dealtHand && s.cards.length > 0) {
      dealtHand = s.handNumber;
      build = newBuild([...s.cards]);
      builtHistory = [];
      answer.value = '';
      verdict.textContent = '';
      verdict.className = 'verdict';
    }
    handLine.textContent = s.handNumber > 0 ? format(texts.kRaceHandNumber, s.handNumber, s.handCount) : '';
    const locked = (me()?.lockedUntil ?? 0) > Date.now();
    for (const button of [...cardButtons, ...operatorButtons, submit, noSolution]) button.disabled = !playing || locked;
    answer.disabled = !playing;
    noSolution.hidden = !s.noSolutionMove;
    showBuild();
    clock.textContent = playing ? format(texts.kRaceClock, secondsLeft(s.deadline)) : '';
    if (announcement.textContent !== s.announcement) announcement.textContent = s.announcement;
    const standingsKey = [...s.ranking].map((r) => `${r.id}:${r.rank}:${r.score}`).join(',') + s.host;
    if (standingsKey !== shownStandings) ranking.replaceChildren(...rankingItems(s, room.sessionId));
    shownStandings = standingsKey;
  };

  const send = (text: string) => {
    if (text.trim() !== '') room?.send('submit', { text });
  };
  const press = (next: Build) => {
    if (next === build) return;
    builtHistory.push(build);
    build = next;
    showBuild();
    const whole = finished(build);
    if (whole) send(whole);
  };
  cardButtons.forEach((button, slot) => button.addEventListener('click', () => press(pressCard(build, slot))));
  operatorButtons.forEach((button) => button.addEventListener('click', () => press(pressOperator(build, button.dataset.op!))));
  undo.addEventListener('click', () => {
    build = builtHistory.pop() ?? build;
    showBuild();
  });
  submit.addEventListener('click', () => send(answer.value));
  answer.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    send(answer.value);
  });
  noSolution.addEventListener('click', () => room?.send('noSolution'));
  const sendSettings = () => room?.send('settings', {
    level: Number(level.value), range: Number(range.value), target: target.value.trim(), hands: Number(hands.value),
  });
  for (const control of [level, range, hands, target]) control.addEventListener('change', sendSettings);
  start.addEventListener('click', () => room?.send('start'));
  rematch.addEventListener('click', () => room?.send('rematch'));
  lock.addEventListener('click', () => room?.send('lock', { locked: !state()?.locked }));

  const seated = (joined: RaceRoom) => {
    room = joined;
    sessionStorage.setItem(kSeatKey, JSON.stringify({ code: joined.roomId, token: joined.reconnectionToken }));
    history.replaceState(null, '', `#room=${joined.roomId}`);
    lobby.hidden = true;
    inRoom.hidden = false;
    lost.hidden = true;
    joined.onStateChange(render);
    joined.onMessage('verdict', ({ kind, text }: { kind: string; text: string }) => {
      verdict.textContent = text;
      verdict.className = `verdict ${kind}`;
      // A wrong answer starts again from the cards; the lock-out shows on the buttons.
      if (kind === 'wrong') {
        build = newBuild([...(state()?.cards ?? [])]);
        builtHistory = [];
        render();
      }
    });
    joined.onMessage('handEnd', () => undefined);
    joined.onMessage('gameOver', () => undefined);
    joined.onMessage('removed', ({ text }: { text: string }) => {
      lost.textContent = text;
    });
    joined.onDrop(() => {
      lost.textContent = texts.kRaceDisconnected;
      lost.hidden = false;
    });
    joined.onReconnect(() => {
      lost.hidden = true;
      sessionStorage.setItem(kSeatKey, JSON.stringify({ code: joined.roomId, token: joined.reconnectionToken }));
    });
    joined.onLeave((closeCode: number) => {
      sessionStorage.removeItem(kSeatKey);
      if (closeCode === 1000) return;
      lost.textContent = closeCode === kRemoved ? texts.kRoomRemoved : texts.kRaceDisconnected;
      lost.hidden = false;
      for (const button of root.querySelectorAll('button')) button.disabled = true;
    });
    render();
  };
  const attempt = async (how: () => Promise<RaceRoom>) => {
    joinError.textContent = '';
    create.disabled = join.disabled = true;
    try {
      seated(await how());
    } catch (error) {
      joinError.textContent = joinErrorText(error);
    } finally {
      create.disabled = join.disabled = false;
    }
  };
  create.addEventListener('click', () => void attempt(() => serverClient().create('race', { name: name.value })));
  const joinNow = () => void attempt(() => serverClient().joinById(code.value.trim().toUpperCase(), { name: name.value }));
  join.addEventListener('click', joinNow);
  code.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') joinNow();
  });
  name.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') (code.value.trim() ? joinNow() : create.click());
  });
  // The clock and the lock-out as they read now.
  setInterval(() => {
    if (!root.hidden && state()?.phase === 'playing') render();
  }, 250);

  // A reload within the server's time comes back to the seat.
  const wanted = codeInAddress('room');
  code.value = wanted;
  const kept = JSON.parse(sessionStorage.getItem(kSeatKey) ?? 'null') as { code: string; token: string } | null;
  if (kept && kept.code === wanted) {
    try {
      seated(await serverClient().reconnect(kept.token));
    } catch {
      sessionStorage.removeItem(kSeatKey);
    }
  }
}

/** 投影: the room on a big screen, joined as a spectator; nothing to press but 隐藏名字. */
export async function projectorView(root: HTMLElement): Promise<void> {
  const wanted = codeInAddress('projector');
  const code = element('p', { id: 'projector-code', class: 'projector-code' });
  const qr = element('div', { id: 'projector-qr', class: 'projector-qr', role: 'img' });
  const linkText = element('p', { id: 'projector-link', class: 'projector-link' });
  const count = element('p', { id: 'projector-count', class: 'projector-count' });
  const handLine = element('p', { id: 'projector-hand', class: 'hand-line' });
  const cards = element('div', { id: 'projector-cards', class: 'projector-cards', role: 'group', 'aria-label': texts.kPracticeCards });
  const clock = element('p', { id: 'projector-clock', class: 'projector-clock' });
  const announcement = element('p', { id: 'projector-announcement', class: 'race-announcement', 'aria-live': 'polite' });
  const ranking = element('ol', { id: 'projector-ranking', class: 'race-ranking' });
  const hide = element('input', { type: 'checkbox', id: 'projector-hide' });
  const lost = element('p', { id: 'projector-lost', class: 'notice trouble', role: 'alert', hidden: true });
  const standings = element('section', { role: 'region', 'aria-label': texts.kRaceRanking, class: 'race-standings' },
    element('h2', {}, texts.kRaceRanking), ranking);
  root.classList.add('projector');
  root.replaceChildren(lost,
    element('div', { class: 'projector-grid' },
      element('div', { class: 'projector-join' }, code, qr, element('p', {}, texts.kRaceScanToJoin), linkText, count,
        element('label', { class: 'option', for: hide.id }, hide, element('span', {}, texts.kRaceHideNames))),
      element('div', { class: 'projector-hand' }, handLine, clock, cards, announcement, standings)));
  if (!wanted) return;

  const address = roomLink('room', wanted);
  code.textContent = format(texts.kRaceRoomCode, wanted);
  linkText.textContent = address;
  const symbol = qrcode(0, 'M');
  symbol.addData(address);
  symbol.make();
  qr.innerHTML = symbol.createSvgTag({ cellSize: 8, margin: 2, scalable: true });
  qr.setAttribute('aria-label', address);

  let room: RaceRoom;
  try {
    room = await serverClient().joinById(wanted, { spectator: true });
  } catch (error) {
    lost.textContent = joinErrorText(error);
    lost.hidden = false;
    return;
  }
  const render = () => {
    const s = room.state;
    // Before the first patch the state is an empty shell.
    if (!s?.players || !s.ranking) return;
    count.textContent = format(texts.kRacePlayerCount, s.players.size);
    handLine.textContent = s.handNumber > 0 && s.phase !== 'over' ? format(texts.kRaceHandNumber, s.handNumber, s.handCount) : '';
    cards.replaceChildren(...[...s.cards].map((card) => element('span', { class: 'projector-card' }, card)));
    clock.textContent = s.phase === 'playing' ? format(texts.kRaceClock, secondsLeft(s.deadline)) : '';
    standings.hidden = hide.checked;
    let said = s.announcement;
    if (hide.checked && s.winner) {
      const rank = [...s.ranking].find((standing) => standing.name === s.winner)?.rank;
      said = rank ? format(texts.kRaceWinnerRank, rank) : '';
    } else if (hide.checked && s.phase === 'over') {
      said = '';
    }
    if (announcement.textContent !== said) announcement.textContent = said;
    ranking.replaceChildren(...rankingItems(s));
  };
  hide.addEventListener('change', render);
  room.onStateChange(render);
  for (const type of ['verdict', 'handEnd', 'gameOver', 'removed']) room.onMessage(type, () => undefined);
  room.onDrop(() => {
    lost.textContent = texts.kRaceDisconnected;
    lost.hidden = false;
  });
  room.onReconnect(() => {
    lost.hidden = true;
  });
  room.onLeave(() => {
    lost.textContent = texts.kRaceDisconnected;
    lost.hidden = false;
  });
  setInterval(() => {
    if (room.state?.phase === 'playing') render();
  }, 250);
  render();
}
