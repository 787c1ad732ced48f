// SPDX-License-Identifier: GPL-3.0-or-later
// The race room on a real server (started here on a free port of
// 127.0.0.1, stopped after), its players the Colyseus SDK: joining by code,
// dealing, judging with the core, the clock, 无解, reconnection, and what a
// forged, garbage or flooding client gets.

import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { ColyseusTestServer } from '@colyseus/testing';

import { codeAlphabet } from '../src/codes.mjs';
import { dealHands, handAnswer, loadCore } from '../src/core.mjs';
import { startServer } from '../src/server.mjs';
import { format, texts } from '../src/texts.mjs';
import { closed, collect, freePort, sdkFor, sleep, stateWhere } from './support.mjs';

const roundMs = 1500;
const lockoutMs = 3000;
const reconnectSeconds = 2;
let seed = 1n;  // each game's; a test sets it to get the hands it needs
let server, port, colyseus;
// A site of two files, served beside the rooms.
const siteDir = mkdtempSync(path.join(tmpdir(), 'tavimo-site-'));
writeFileSync(path.join(siteDir, 'index.html'), '<!doctype html><title>the page</title>');
writeFileSync(path.join(siteDir, 'core.wasm'), new Uint8Array([0, 97, 115, 109]));

before(async () => {
  await loadCore();
  port = await freePort();
  server = await startServer({ port, siteDir, race: { roundMs, lockoutMs, pauseMs: 150, reconnectSeconds, newSeed: () => seed } });
  colyseus = new ColyseusTestServer(server.gameServer);
});
after(async () => {
  await colyseus.cleanup();
  await server.stop();
  rmSync(siteDir, { recursive: true });
});

describe('the site beside the rooms', () => {
  const pages = [
    ['/', 'text/html', '<!doctype html><title>the page</title>'],
    ['/core.wasm', 'application/wasm', null],
    ['/a/page/that/is/no/file', 'text/html', '<!doctype html><title>the page</title>'],
  ];
  for (const [address, type, body] of pages) {
    it(`serves ${address}`, async () => {
      const response = await fetch(`http://127.0.0.1:${port}${address}`, { headers: { accept: 'text/html,*/*' } });
      assert.equal(response.status, 200);
      assert.ok(response.headers.get('content-type').startsWith(type), response.headers.get('content-type'));
      if (body !== null) assert.equal(await response.text(), body);
    });
  }
});

async function host(name = 'Ann') {
  return sdkFor(port).create('race', { name });
}
async function join(code, name) {
  return sdkFor(port).joinById(code, { name });
}
async function roomOfTwo() {
  const ann = await host('Ann');
  const bob = await join(ann.roomId, 'Bob');
  await stateWhere(ann, (s) => s.players.size === 2, 'two players');
  return { ann, bob, room: colyseus.getRoomById(ann.roomId) };
}
function me(room) {
  return room.state?.players?.get(room.sessionId);
}
// A seed whose first hands are solvable (true) or not (false) as asked.
function seedFor(pattern, settings = { level: 1, range: 0, target: '24' }) {
  for (let s = 1n; s < 100000n; ++s) {
    const deal = dealHands(s, settings.level, settings.range, settings.target, pattern.length);
    if (deal.hands.every((hand, n) => hand.solvable === pattern[n])) return s;
  }
  throw new Error('no seed deals that');
}
async function start(room, hands = 5) {
  seed = seedFor(Array(hands).fill(true));
  room.send('settings', { level: 1, range: 0, target: '24', hands });
  room.send('start');
  return stateWhere(room, (s) => s.phase === 'playing' && s.handNumber === 1, 'the first hand');
}
function rightAnswer(state) {
  return handAnswer([...state.cards], state.target).expression;
}

describe('joining', () => {
  it('a room is made with a code of six unambiguous letters and joined by it', async () => {
    const ann = await host();
    assert.match(ann.roomId, new RegExp(`^[${codeAlphabet}]{6}$`));
    assert.doesNotMatch(codeAlphabet, /[IO01]/);
    const bob = await join(ann.roomId, 'Bob');
    const state = await stateWhere(ann, (s) => s.players.size === 2, 'Bob seated');
    assert.equal(state.code, ann.roomId);
    assert.equal(state.host, ann.sessionId);
    assert.deepEqual([...state.players.values()].map((p) => p.name).sort(), ['Ann', 'Bob']);
    await bob.leave();
    await ann.leave();
  });

  it('is found by its code only, never by joining any room', async () => {
    const ann = await host();
    await assert.rejects(sdkFor(port).join('race', { name: 'Eve' }), /no rooms found/);
    const other = await sdkFor(port).joinOrCreate('race', { name: 'Eve' });
    assert.notEqual(other.roomId, ann.roomId);
    await stateWhere(ann, (s) => s.players?.size === 1, 'Ann alone');
    await Promise.all([ann.leave(), other.leave()]);
  });

  it('an unknown code joins nothing', async () => {
    await assert.rejects(join('ZZZZZZ', 'Bob'), /not found/);
  });

  const names = [
    ['  Ann Lee \u3000', 'Ann Lee', null],
    ['张三李四王五赵六孙七周八吴九郑十', '张三李四王五赵六孙七周八吴九郑十', null],
    ['   ', null, texts.kRoomNameEmpty],
    ['', null, texts.kRoomNameEmpty],
    ['x'.repeat(17), null, format(texts.kRoomNameTooLong, 16)],
    ['张三李四王五赵六孙七周八吴九郑十冯', null, format(texts.kRoomNameTooLong, 16)],
    ['A\u0007B', null, texts.kRoomNameControl],
    ['A\nB', null, texts.kRoomNameControl],
    ['A\u202eB', null, texts.kRoomNameControl],
    ['A\u2028B', null, texts.kRoomNameControl],
    [42, null, texts.kRoomNameEmpty],
  ];
  for (const [given, seated, refusal] of names) {
    it(`the name ${JSON.stringify(given)} is ${seated ? 'seated' : 'refused'}`, async () => {
      const ann = await host('Host');
      try {
        if (seated) {
          const other = await join(ann.roomId, given);
          await stateWhere(other, () => me(other), 'seated');
          assert.equal(me(other).name, seated);
          await other.leave();
        } else {
          await assert.rejects(join(ann.roomId, given), (error) => error.message === refusal);
        }
      } finally {
        await ann.leave();
      }
    });
  }

  it('seats eight players; the last seat goes to one of two arriving together, and a ninth is told the room is full', async () => {
    const ann = await host('P1');
    const first = await Promise.all(['P2', 'P3', 'P4', 'P5', 'P6', 'P7'].map((name) => join(ann.roomId, name)));
    const pair = await Promise.allSettled(['P8', 'P9'].map((name) => join(ann.roomId, name)));
    const seated = pair.filter((result) => result.status === 'fulfilled').map((result) => result.value);
    const refused = pair.filter((result) => result.status === 'rejected');
    assert.equal(seated.length, 1);
    assert.equal(refused[0].reason.message, format(texts.kRoomFull, 8));
    await assert.rejects(join(ann.roomId, 'P10'), (error) => error.message === format(texts.kRoomFull, 8));
    await stateWhere(ann, (s) => s.players.size === 8, 'eight seated');
    await Promise.all([ann, ...first, ...seated].map((room) => room.leave()));
  });

  it('a name already seated is refused', async () => {
    const ann = await host('Ann');
    await assert.rejects(join(ann.roomId, ' Ann'), (error) => error.message === texts.kRoomNameTaken);
    await ann.leave();
  });
});

describe('a hand', () => {
  it('is dealt to everyone in the same patch, without its answer', async () => {
    const { ann, bob } = await roomOfTwo();
    const dealt = await start(ann);
    const seen = await stateWhere(bob, (s) => s.handNumber === 1 && s.cards.length === 4, 'Bob dealt');
    assert.deepEqual([...seen.cards], [...dealt.cards]);
    assert.equal(seen.deadline, dealt.deadline);
    assert.equal(seen.answer, '');
    assert.equal(seen.announcement, '');
    await Promise.all([ann.leave(), bob.leave()]);
  });

  it('goes to the first right answer; a wrong one locks its player out for 3 s', async () => {
    const { ann, bob } = await roomOfTwo();
    const annVerdicts = collect(ann, 'verdict');
    const bobVerdicts = collect(bob, 'verdict');
    const ends = collect(bob, 'handEnd');
    const state = await start(ann);
    const answer = rightAnswer(state);

    const before = Date.now();
    bob.send('submit', { text: state.cards.join('+') + '+0' });
    const wrong = await bobVerdicts.next();
    assert.equal(wrong.kind, 'wrong');
    assert.ok(wrong.text.endsWith(`${lockoutMs / 1000} 秒后才能再答。`), wrong.text);
    const locked = await stateWhere(bob, (s) => me(bob).lockedUntil > 0, 'Bob locked out');
    const until = locked.players.get(bob.sessionId).lockedUntil;
    assert.ok(until >= before + lockoutMs && until <= Date.now() + lockoutMs, `locked until ${until}`);

    // Locked out, even a right answer is refused.
    bob.send('submit', { text: answer });
    assert.equal((await bobVerdicts.next()).text, format(texts.kRoomStillLocked, 3));

    ann.send('submit', { text: answer.replaceAll('×', '*') });
    assert.equal((await annVerdicts.next()).kind, 'right');
    const end = await ends.next();
    assert.equal(end.winner, 'Ann');
    assert.equal(end.announcement, `Ann 赢了这一手：${answer}`);
    const scored = await stateWhere(bob, (s) => s.phase === 'handEnd', 'the hand ended');
    assert.equal(scored.players.get(ann.sessionId).score, 1);
    assert.equal(scored.players.get(bob.sessionId).score, 0);
    assert.deepEqual(scored.ranking.map((r) => [r.name, r.score, r.rank]), [['Ann', 1, 1], ['Bob', 0, 2]]);
    await Promise.all([ann.leave(), bob.leave()]);
  });

  it('answered right by two at once, scores once', async () => {
    const { ann, bob } = await roomOfTwo();
    const state = await start(ann);
    const answer = rightAnswer(state);
    ann.send('submit', { text: answer });
    bob.send('submit', { text: answer });
    const ended = await stateWhere(ann, (s) => s.phase === 'handEnd', 'the hand ended');
    const scores = [...ended.players.values()].map((p) => p.score);
    assert.deepEqual(scores.sort(), [0, 1]);
    await Promise.all([ann.leave(), bob.leave()]);
  });

  it('that nobody wins in its time shows the answer and scores nothing', async () => {
    const { ann, bob } = await roomOfTwo();
    const state = await start(ann);
    const cards = [...state.cards];
    const ended = await stateWhere(bob, (s) => s.phase === 'handEnd', 'the time up', roundMs + 3000);
    const answer = handAnswer(cards, '24').expression;
    assert.equal(ended.answer, answer);
    assert.equal(ended.announcement, format(texts.kRoomTimeUp, answer));
    assert.equal(ended.winner, '');
    assert.deepEqual([...ended.players.values()].map((p) => p.score), [0, 0]);
    await Promise.all([ann.leave(), bob.leave()]);
  });

  it('ends the game after its count, with the ranking, and 再来一局 starts again from 0', async () => {
    const { ann, bob } = await roomOfTwo();
    const over = collect(bob, 'gameOver');
    let state = await start(ann, 5);
    for (let hand = 1; hand <= 5; ++hand) {
      state = await stateWhere(ann, (s) => s.phase === 'playing' && s.handNumber === hand, `hand ${hand}`);
      (hand === 3 ? bob : ann).send('submit', { text: rightAnswer(state) });
      await stateWhere(ann, (s) => s.phase !== 'playing', `hand ${hand} ended`);
    }
    const end = await stateWhere(ann, (s) => s.phase === 'over', 'the game over');
    assert.deepEqual(end.ranking.map((r) => [r.name, r.score, r.rank]), [['Ann', 4, 1], ['Bob', 1, 2]]);
    assert.equal((await over.next()).announcement, format(texts.kRoomGameOver, 'Ann'));

    bob.send('rematch');  // only the host
    ann.send('rematch');
    const again = await stateWhere(ann, (s) => s.phase === 'playing' && s.handNumber === 1, 'the rematch');
    assert.deepEqual([...again.players.values()].map((p) => p.score), [0, 0]);
    await Promise.all([ann.leave(), bob.leave()]);
  });
});

describe('无解', () => {
  it('wins a hand without a solution and costs a point on one with a solution', async () => {
    const { ann, bob } = await roomOfTwo();
    const verdicts = collect(bob, 'verdict');
    seed = seedFor([false, true]);
    ann.send('settings', { level: 1, range: 0, target: '24', hands: 5 });
    ann.send('start');
    const first = await stateWhere(bob, (s) => s.phase === 'playing' && s.handNumber === 1, 'hand 1');
    assert.equal(first.noSolutionMove, true);
    bob.send('noSolution');
    assert.equal((await verdicts.next()).kind, 'right');
    const won = await stateWhere(ann, (s) => s.phase === 'handEnd', 'hand 1 ended');
    assert.equal(won.announcement, format(texts.kRoomHandWon, 'Bob', texts.kRoomNoSolution));
    assert.equal(won.answer, texts.kRoomNoSolution);

    await stateWhere(bob, (s) => s.phase === 'playing' && s.handNumber === 2, 'hand 2');
    bob.send('noSolution');
    const penalty = await verdicts.next();
    assert.equal(penalty.text, format(texts.kRoomNoSolutionPenalty, 3));
    const after = await stateWhere(bob, (s) => me(bob).score === 0 && me(bob).lockedUntil > Date.now(), 'the penalty');
    assert.equal(after.phase, 'playing');
    await Promise.all([ann.leave(), bob.leave()]);
  });
});

describe('a dropped player', () => {
  it('reconnecting within the time keeps the seat and the score', async () => {
    const { ann, bob } = await roomOfTwo();
    const state = await start(ann);
    bob.send('submit', { text: rightAnswer(state) });
    await stateWhere(ann, (s) => s.players.get(bob.sessionId)?.score === 1, 'Bob scored');

    const token = bob.reconnectionToken;
    bob.reconnection.enabled = false;
    await bob.leave(false);
    await stateWhere(ann, (s) => s.players.get(bob.sessionId)?.connected === false, 'Bob away');
    const back = await sdkFor(port).reconnect(token);
    assert.equal(back.sessionId, bob.sessionId);
    const seated = await stateWhere(ann, (s) => s.players.get(bob.sessionId)?.connected === true, 'Bob back');
    assert.equal(seated.players.get(bob.sessionId).score, 1);
    await Promise.all([ann.leave(), back.leave()]);
  });

  it('not back within the time loses the seat', async () => {
    const { ann, bob } = await roomOfTwo();
    const token = bob.reconnectionToken;
    bob.reconnection.enabled = false;
    await bob.leave(false);
    await stateWhere(ann, (s) => s.players.get(bob.sessionId)?.connected === false, 'Bob away');
    await stateWhere(ann, (s) => s.players.size === 1, 'the seat freed', reconnectSeconds * 1000 + 3000);
    await assert.rejects(sdkFor(port).reconnect(token));
    await ann.leave();
  });

  it('away can be removed by the host, and then cannot come back', async () => {
    const { ann, bob } = await roomOfTwo();
    const token = bob.reconnectionToken;
    bob.reconnection.enabled = false;
    await bob.leave(false);
    await stateWhere(ann, (s) => s.players.get(bob.sessionId)?.connected === false, 'Bob away');
    ann.send('kick', { id: bob.sessionId });
    await stateWhere(ann, (s) => s.players.size === 1, 'Bob removed');
    await assert.rejects(sdkFor(port).reconnect(token));
    await ann.leave();
  });
});

describe('a reload', () => {
  it('while the old connection still looks open keeps the seat and the score, and closes the old one', async () => {
    const { ann, bob } = await roomOfTwo();
    const state = await start(ann);
    bob.send('submit', { text: rightAnswer(state) });
    await stateWhere(ann, (s) => s.players.get(bob.sessionId)?.score === 1, 'Bob scored');
    bob.reconnection.enabled = false;
    const oldGone = closed(bob);
    // The page reloaded: a new client with the stored token, the old
    // socket not yet closed.
    const back = await sdkFor(port).reconnect(bob.reconnectionToken);
    // The old connection is closed, not left open for good.
    assert.equal(await oldGone, 4102);
    assert.equal(back.sessionId, bob.sessionId);
    await stateWhere(back, (s) => s.players?.get(bob.sessionId)?.connected === true, 'Bob back');
    await sleep(200);
    const seated = ann.state.players.get(bob.sessionId);
    assert.equal(seated.score, 1);
    assert.equal(seated.connected, true);
    // And the new connection plays.
    const next = await stateWhere(back, (s) => s.phase === 'playing' && s.handNumber === 2, 'hand 2');
    back.send('submit', { text: rightAnswer(next) });
    await stateWhere(ann, (s) => s.players.get(bob.sessionId)?.score === 2, 'Bob scored again');
    await Promise.all([ann.leave(), back.leave()]);
  });
});

describe('a client that is not a player', () => {
  it('forging a win changes nothing and is dropped; the room goes on', async () => {
    const { ann, bob, room } = await roomOfTwo();
    const state = await start(ann);
    const gone = closed(bob);
    bob.send('win', { winner: 'Bob', expression: rightAnswer(state) });
    assert.equal(await gone, 4101);
    const after = await stateWhere(ann, (s) => s.players.size === 1, 'Bob removed');
    assert.equal(after.phase, 'playing');
    assert.equal(after.players.get(ann.sessionId).score, 0);
    ann.send('submit', { text: rightAnswer(after) });
    await stateWhere(ann, (s) => s.players.get(ann.sessionId).score === 1, 'Ann still plays');
    assert.equal(room.state.players.size, 1);
    await ann.leave();
  });

  const garbage = [
    ['an answer that is not text', (r) => r.send('submit', { text: 24 })],
    ['an answer with a claim beside it', (r) => r.send('submit', { text: '1', win: true })],
    ['settings out of range', (r) => r.send('settings', { level: 9, range: 0, target: '24', hands: 5 })],
    ['a kick without an id', (r) => r.send('kick', {})],
    ['bytes for a type that takes none', (r) => r.sendBytes('submit', new Uint8Array([1, 2, 3]))],
    ['bytes that do not decode', (r) => r.connection.send(new Uint8Array([13, 0xa6, ...Buffer.from('submit'), 0x92]))],
    ['a message over 1 KB', (r) => r.send('submit', { text: 'x'.repeat(1100) })],
    ['an answer over 200 characters', (r) => r.send('submit', { text: '1'.repeat(201) })],
  ];
  for (const [what, send] of garbage) {
    it(`sending ${what} is dropped; the room goes on`, async () => {
      const { ann, bob } = await roomOfTwo();
      const state = await start(ann);
      const gone = closed(bob);
      send(bob);
      await gone;
      await stateWhere(ann, (s) => s.players.size === 1, 'Bob removed');
      ann.send('submit', { text: rightAnswer(state) });
      await stateWhere(ann, (s) => s.players.get(ann.sessionId).score === 1, 'Ann still plays');
      await ann.leave();
    });
  }

  it('answers beyond four a second are refused; a flood is dropped', async () => {
    const { ann, bob } = await roomOfTwo();
    const verdicts = collect(bob, 'verdict');
    await start(ann);
    for (let n = 0; n < 6; ++n) bob.send('submit', { text: '' });
    await verdicts.next((v) => v.text === texts.kRoomTooFast);
    assert.ok(bob.connection.isOpen);
    await sleep(1100);
    const gone = closed(bob);
    for (let n = 0; n < 30; ++n) bob.send('submit', { text: '' });
    assert.equal(await gone, 4101);
    await stateWhere(ann, (s) => s.players.size === 1, 'Bob removed');
    await ann.leave();
  });
});

describe('the host', () => {
  it('locks the room against joining and opens it again', async () => {
    const ann = await host();
    ann.send('lock', { locked: true });
    await stateWhere(ann, (s) => s.locked, 'locked');
    await assert.rejects(join(ann.roomId, 'Bob'), (error) => error.message === texts.kRoomLocked);
    ann.send('lock', { locked: false });
    await stateWhere(ann, (s) => !s.locked, 'open');
    const bob = await join(ann.roomId, 'Bob');
    await Promise.all([ann.leave(), bob.leave()]);
  });

  it('removes a player, who is told and cannot come back by the token', async () => {
    const { ann, bob } = await roomOfTwo();
    const told = collect(bob, 'removed');
    const gone = closed(bob);
    const token = bob.reconnectionToken;
    ann.send('kick', { id: bob.sessionId });
    assert.equal((await told.next()).text, texts.kRoomRemoved);
    assert.equal(await gone, 4100);
    await stateWhere(ann, (s) => s.players.size === 1, 'Bob removed');
    await assert.rejects(sdkFor(port).reconnect(token));
    await ann.leave();
  });

  it('alone chooses, starts, locks and removes', async () => {
    const { ann, bob } = await roomOfTwo();
    const verdicts = collect(bob, 'verdict');
    for (const [type, payload] of [['settings', { level: 2, range: 1, target: '24', hands: 10 }], ['start'], ['lock', { locked: true }], ['kick', { id: ann.sessionId }]]) {
      bob.send(type, payload);
      assert.equal((await verdicts.next()).text, texts.kRoomOnlyHost, type);
    }
    const state = ann.state;
    assert.equal(state.phase, 'lobby');
    assert.equal(state.locked, false);
    assert.equal(state.players.size, 2);
    await Promise.all([ann.leave(), bob.leave()]);
  });

  it('who leaves hands the host to the next player', async () => {
    const { ann, bob } = await roomOfTwo();
    const carl = await join(ann.roomId, 'Carl');
    await stateWhere(bob, (s) => s.players.size === 3, 'Carl seated');
    await ann.leave();
    const after = await stateWhere(bob, (s) => s.players.size === 2, 'Ann gone');
    assert.equal(after.host, bob.sessionId);
    const verdicts = collect(bob, 'verdict');
    bob.send('start');
    await stateWhere(carl, (s) => s.phase === 'playing', 'started by the new host');
    assert.deepEqual(verdicts.received, []);
    await Promise.all([bob.leave(), carl.leave()]);
  });

  it('cannot start alone', async () => {
    const ann = await host();
    const verdicts = collect(ann, 'verdict');
    ann.send('start');
    assert.equal((await verdicts.next()).text, format(texts.kRoomNeedPlayers, 2));
    await ann.leave();
  });
});
