// SPDX-License-Identifier: GPL-3.0-or-later
// A race room: 2 to 8 players get the same hand at the same moment; the
// first answer the core finds right wins it. The server holds the game:
// a client only sends answers (or 无解) and the host's choices, and
// learns a hand's answer only once the hand has ended.

import { randomBytes } from 'node:crypto';
import { CloseCode, Room, ServerError } from '@colyseus/core';
import { ArraySchema } from '@colyseus/schema';

import { newRoomCode } from './codes.mjs';
import { checkAnswer, dealHands, handAnswer, hasSolution, rangeHoldsUnsolvable } from './core.mjs';
import { messageShapes, readName } from './messages.mjs';
import { Phase, Player, RaceState, Standing } from './state.mjs';
import { format, texts } from './texts.mjs';

export const mostPlayers = 8;
export const fewestPlayers = 2;

/** The room's clock and limits; tests shorten the times. */
export const defaultRaceConfig = Object.freeze({
  roundMs: 60_000,  // a hand nobody wins ends after this
  lockoutMs: 3_000,  // a wrong answer (or a wrong 无解) locks its player out this long
  pauseMs: 5_000,  // between a hand's end and the next hand
  reconnectSeconds: 30,  // a dropped player keeps the seat and score this long
  answersPerSecond: 4,  // more answers than this in a second are refused
  messagesPerSecond: 20,  // a client sending more than this in a second is dropped
  newSeed: () => randomBytes(8).readBigUInt64BE(),  // each game's hands
});

/** Close codes a dropped player's client reads. */
export const CloseCodes = Object.freeze({ Removed: 4100, Garbage: 4101, Replaced: 4102 });

const kinds = Object.freeze({ Right: 'right', Wrong: 'wrong', Notice: 'notice' });

// Ranks with ties sharing a place (1, 1, 3), highest score first, then by
// name so that the order never jumps.
function standings(players) {
  const entries = [...players.entries()].map(([id, player]) => ({ id, name: player.name, score: player.score }));
  entries.sort((a, b) => b.score - a.score || (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  let rank = 0;
  return entries.map((entry, n) => {
    if (n === 0 || entries[n - 1].score !== entry.score) rank = n + 1;
    return { ...entry, rank };
  });
}

export function raceRoom(overrides = {}) {
  const config = { ...defaultRaceConfig, ...overrides };

  return class RaceRoom extends Room {
    // One seat over the limit: a ninth player gets as far as onAuth and is
    // told the room is full, where the engine would say "locked".
    maxClients = mostPlayers + 1;
    maxMessagesPerSecond = config.messagesPerSecond * 3;  // the engine's own backstop

    onCreate() {
      // The room code is the room's id: 加入 looks it up by id, through
      // the shared driver when several processes serve the rooms.
      this.roomId = newRoomCode();
      // Private: no "join any room" finds it, only its code does.
      this.setPrivate(true);
      this.state = new RaceState();
      this.state.code = this.roomId;
      this.hands = [];
      this.timer = undefined;
      this.joinOrder = [];
      this.pendingReconnections = new Map();
      this.updateNoSolutionMove();

      for (const [type, shape] of Object.entries(messageShapes)) {
        this.onMessage(type, (client, message) => this.receive(client, type, shape, message));
      }
      // Every other type, a forged "win" among them, is garbage.
      this.onMessage('*', (client) => this.expel(client, CloseCodes.Garbage));
    }

    onAuth(client, options) {
      if (this.state.locked) throw new ServerError(403, texts.kRoomLocked);
      const name = readName(options?.name);
      if (!name.ok) throw new ServerError(400, name.message);
      for (const player of this.state.players.values()) {
        if (player.name === name.name) throw new ServerError(409, texts.kRoomNameTaken);
      }
      if (this.state.players.size >= mostPlayers) throw new ServerError(403, format(texts.kRoomFull, mostPlayers));
      return { name: name.name };
    }

    onJoin(client, options, auth) {
      // Two players can pass onAuth together: the last seat goes to one.
      if (this.state.players.size >= mostPlayers) throw new ServerError(403, format(texts.kRoomFull, mostPlayers));
      client.userData = { window: 0, count: 0, answers: 0, answerWindow: 0 };
      this.watchConnection(client);
      this.state.players.set(client.sessionId, new Player(auth.name));
      this.joinOrder.push(client.sessionId);
      if (!this.state.host) this.state.host = client.sessionId;
      this.updateRanking();
    }

    async onDrop(client) {
      const player = this.state.players.get(client.sessionId);
      if (!player || client.userData?.expelled) return;
      player.connected = false;
      const socket = client.ref;
      try {
        const reconnection = this.allowReconnection(client, config.reconnectSeconds);
        this.pendingReconnections.set(client.sessionId, reconnection);
        await reconnection;
        player.connected = true;
        // A reload whose old connection still looked open: the engine
        // leaves that socket open and deaf, so each reload with the token
        // would keep one more. It is closed here.
        if (socket && socket !== client.ref) socket.close(CloseCodes.Replaced);
      } catch {
        // onLeave follows and frees the seat.
      } finally {
        this.pendingReconnections.delete(client.sessionId);
      }
    }

    onReconnect(client) {
      this.watchConnection(client);
    }

    // Two drops come from the engine rather than from the room, and their
    // close looks like a network's: the transport's, of a frame over the
    // size limit (its error comes first), and the room's, of a message
    // that does not decode (a leave with WITH_ERROR while the player is
    // seated). Both mark the sender as one that sent garbage, with no seat
    // kept. A stale connection closed by a reconnection is closed the same
    // way, but only after its seat was kept for the reconnection.
    watchConnection(client) {
      client.ref?.on?.('error', (error) => {
        if (error?.code === 'WS_ERR_UNSUPPORTED_MESSAGE_LENGTH') client.userData.expelled = true;
      });
      const leave = client.leave.bind(client);
      client.leave = (code, data) => {
        if (code === CloseCode.WITH_ERROR && !this.pendingReconnections.has(client.sessionId)) {
          client.userData.expelled = true;
        }
        leave(code, data);
      };
    }

    onLeave(client) {
      this.removePlayer(client.sessionId);
    }

    onDispose() {
      clearTimeout(this.timer);
    }

    // Every message passes here: counted, checked against its type's shape,
    // and only then handled. A fault while handling one is the room's own,
    // so it is reported and the room goes on.
    receive(client, type, shape, message) {
      if (client.userData?.expelled) return;
      const now = Date.now();
      const counts = client.userData;
      if (now - counts.window >= 1000) {
        counts.window = now;
        counts.count = 0;
      }
      if (++counts.count > config.messagesPerSecond) return this.expel(client, CloseCodes.Garbage);
      if (!shape(message)) return this.expel(client, CloseCodes.Garbage);
      this.guarded(type, () => this[`on_${type}`](client, message, now));
    }

    // A fault of the room's own is reported, and the room and the process
    // go on.
    guarded(what, action) {
      try {
        action();
      } catch (error) {
        console.error(`race room ${this.roomId}: ${what}: ${error?.stack ?? error} (state ${JSON.stringify(this.state.toJSON())})`);
      }
    }

    expel(client, code) {
      if (client.userData) client.userData.expelled = true;
      else client.userData = { expelled: true };
      client.leave(code);
    }

    tell(client, kind, text) {
      client.send('verdict', { kind, text });
    }

    isHost(client) {
      if (client.sessionId === this.state.host) return true;
      this.tell(client, kinds.Notice, texts.kRoomOnlyHost);
      return false;
    }

    // Answers beyond a few a second are refused without a verdict: a
    // client cannot try expressions by the thousand.
    tooFast(client, now) {
      const counts = client.userData;
      if (now - counts.answerWindow >= 1000) {
        counts.answerWindow = now;
        counts.answers = 0;
      }
      if (++counts.answers <= config.answersPerSecond) return false;
      this.tell(client, kinds.Notice, texts.kRoomTooFast);
      return true;
    }

    // The player may answer now: a hand is open and they are not locked out.
    mayAnswer(client, player, now) {
      if (this.state.phase !== Phase.Playing || !player) {
        this.tell(client, kinds.Notice, texts.kRoomHandNotOpen);
        return false;
      }
      if (now < player.lockedUntil) {
        this.tell(client, kinds.Notice, format(texts.kRoomStillLocked, Math.ceil((player.lockedUntil - now) / 1000)));
        return false;
      }
      return true;
    }

    lockOut(player, now) {
      player.lockedUntil = now + config.lockoutMs;
    }

    on_submit(client, { text }, now) {
      if (this.tooFast(client, now)) return;
      const player = this.state.players.get(client.sessionId);
      if (!this.mayAnswer(client, player, now)) return;
      const verdict = checkAnswer(text, [...this.state.cards], this.state.target);
      if (verdict.right) {
        this.tell(client, kinds.Right, verdict.message);
        player.score += 1;
        this.endHand(player.name, verdict.expression);
        return;
      }
      if (verdict.empty) {
        this.tell(client, kinds.Notice, verdict.message);
        return;
      }
      this.lockOut(player, now);
      this.tell(client, kinds.Wrong, format(texts.kRoomWrongLocked, verdict.message, config.lockoutMs / 1000));
    }

    on_noSolution(client, _message, now) {
      if (this.tooFast(client, now)) return;
      const player = this.state.players.get(client.sessionId);
      if (!this.state.noSolutionMove) {
        this.tell(client, kinds.Notice, texts.kRoomNoSolutionNotHere);
        return;
      }
      if (!this.mayAnswer(client, player, now)) return;
      // The solver decides, not what the dealing recorded.
      if (!hasSolution([...this.state.cards], this.state.target)) {
        this.tell(client, kinds.Right, texts.kRoomNoSolution);
        player.score += 1;
        this.endHand(player.name, texts.kRoomNoSolution);
        return;
      }
      player.score -= 1;
      this.lockOut(player, now);
      this.updateRanking();
      this.tell(client, kinds.Wrong, format(texts.kRoomNoSolutionPenalty, config.lockoutMs / 1000));
    }

    on_settings(client, { level, range, target, hands }) {
      if (!this.isHost(client)) return;
      if (this.state.phase === Phase.Playing || this.state.phase === Phase.HandEnd) {
        this.tell(client, kinds.Notice, texts.kRoomNotNow);
        return;
      }
      Object.assign(this.state, { level, range, target: target.trim(), handCount: hands });
      this.updateNoSolutionMove();
    }

    on_start(client) {
      if (!this.isHost(client)) return;
      if (this.state.phase !== Phase.Lobby && this.state.phase !== Phase.Over) {
        this.tell(client, kinds.Notice, texts.kRoomNotNow);
        return;
      }
      this.startGame(client);
    }

    // 再来一局: the same choices, new hands, every score from 0.
    on_rematch(client) {
      if (!this.isHost(client)) return;
      if (this.state.phase !== Phase.Over) {
        this.tell(client, kinds.Notice, texts.kRoomNotNow);
        return;
      }
      this.startGame(client);
    }

    on_lock(client, { locked }) {
      if (!this.isHost(client)) return;
      this.state.locked = locked;
    }

    on_kick(client, { id }) {
      if (!this.isHost(client) || id === client.sessionId || !this.state.players.has(id)) return;
      const removed = this.clients.getById(id);
      if (removed && removed.userData?.expelled !== true) {
        removed.send('removed', { text: texts.kRoomRemoved });
        this.expel(removed, CloseCodes.Removed);
      }
      // A player away keeps no seat to come back to.
      this.pendingReconnections.get(id)?.reject(new Error('removed by the host'));
      this.removePlayer(id);
    }

    startGame(client) {
      if (this.state.players.size < fewestPlayers) {
        this.tell(client, kinds.Notice, format(texts.kRoomNeedPlayers, fewestPlayers));
        return;
      }
      const seed = config.newSeed();
      const deal = dealHands(seed, this.state.level, this.state.range, this.state.target, this.state.handCount);
      if (!deal.ok) {
        this.tell(client, kinds.Notice, deal.message);
        return;
      }
      this.hands = deal.hands;
      for (const player of this.state.players.values()) player.score = 0;
      this.state.handNumber = 0;
      this.nextHand();
    }

    nextHand() {
      const hand = this.hands[this.state.handNumber];
      this.state.handNumber += 1;
      this.state.cards = new ArraySchema(...hand.cards);
      for (const player of this.state.players.values()) player.lockedUntil = 0;
      Object.assign(this.state, { winner: '', expression: '', announcement: '', answer: '' });
      this.state.deadline = Date.now() + config.roundMs;
      this.state.phase = Phase.Playing;
      // Everyone gets the hand in the same patch, now rather than at the
      // next patch tick.
      this.broadcastPatch();
      this.after(config.roundMs, 'time up', () => this.timeUp());
    }

    timeUp() {
      this.endHand('', '');
    }

    // The room's one timer, Node's own: the room clock's timers run again
    // when a handler sends a patch at once (broadcastPatch ticks the clock).
    after(ms, what, action) {
      clearTimeout(this.timer);
      this.timer = setTimeout(() => this.guarded(what, action), ms);
    }

    endHand(winner, expression) {
      clearTimeout(this.timer);
      const cards = [...this.state.cards];
      const answer = handAnswer(cards, this.state.target);
      const answerText = answer ? answer.expression : texts.kRoomNoSolution;
      let announcement;
      if (winner) announcement = format(texts.kRoomHandWon, winner, expression);
      else if (answer) announcement = format(texts.kRoomTimeUp, answer.expression);
      else announcement = texts.kRoomTimeUpNoSolution;
      Object.assign(this.state, { phase: Phase.HandEnd, winner, expression, announcement, answer: answerText });
      this.updateRanking();
      this.broadcast('handEnd', { hand: this.state.handNumber, winner, expression, announcement, answer: answerText });
      this.after(config.pauseMs, 'next hand', () => this.afterHand());
    }

    afterHand() {
      if (this.state.handNumber < this.hands.length) {
        this.nextHand();
        return;
      }
      this.state.phase = Phase.Over;
      this.state.cards.clear();
      this.updateRanking();
      const best = this.state.ranking.filter((standing) => standing.rank === 1).map((standing) => standing.name);
      this.state.announcement = format(texts.kRoomGameOver, best.join('、'));
      this.broadcast('gameOver', { announcement: this.state.announcement });
    }

    removePlayer(id) {
      if (!this.state.players.has(id)) return;
      this.state.players.delete(id);
      this.joinOrder = this.joinOrder.filter((other) => other !== id);
      if (this.state.host === id) this.state.host = this.joinOrder[0] ?? '';
      this.updateRanking();
    }

    updateRanking() {
      const ranking = standings(this.state.players).map(({ id, name, score, rank }) => new Standing(id, name, score, rank));
      this.state.ranking = new ArraySchema(...ranking);
    }

    updateNoSolutionMove() {
      this.state.noSolutionMove = rangeHoldsUnsolvable(this.state.range, this.state.target);
    }
  };
}
