// SPDX-License-Identifier: GPL-3.0-or-later
// What every player of a race room sees, kept in Colyseus's schema and
// sent as patches. Nothing here tells a hand's answer before it ends: the
// room keeps its hands to itself and writes `answer` at the hand's end.

import { ArraySchema, MapSchema, Schema, defineTypes } from '@colyseus/schema';

export class Player extends Schema {
  constructor(name) {
    super();
    this.name = name;
    this.score = 0;
    this.connected = true;
    this.lockedUntil = 0;  // ms since the epoch: no answer taken before it
  }
}
defineTypes(Player, { name: 'string', score: 'number', connected: 'boolean', lockedUntil: 'number' });

export class Standing extends Schema {
  constructor(id, name, score, rank) {
    super();
    this.id = id;
    this.name = name;
    this.score = score;
    this.rank = rank;
  }
}
defineTypes(Standing, { id: 'string', name: 'string', score: 'number', rank: 'number' });

/** lobby → playing ⇄ handEnd → over; a rematch goes back to playing. */
export const Phase = Object.freeze({ Lobby: 'lobby', Playing: 'playing', HandEnd: 'handEnd', Over: 'over' });

export class RaceState extends Schema {
  constructor() {
    super();
    this.code = '';
    this.phase = Phase.Lobby;
    this.host = '';  // the host's session id
    this.locked = false;
    this.level = 1;
    this.range = 0;  // an index into the texts' kPracticeRanges
    this.target = '24';
    this.handCount = 10;
    this.noSolutionMove = false;  // the range holds hands without a solution for the target
    this.handNumber = 0;  // 1-based; 0 before the first
    this.cards = new ArraySchema();
    this.deadline = 0;  // ms since the epoch when the hand's time is up
    this.winner = '';  // the last hand's winner's name, "" when nobody won it
    this.expression = '';  // how they won it
    this.announcement = '';  // "<name> 赢了这一手：…", or the time-up line with the answer
    this.answer = '';  // the hand's easiest solution (or 无解), once it ended
    this.players = new MapSchema();
    this.ranking = new ArraySchema();
  }
}
defineTypes(RaceState, {
  code: 'string',
  phase: 'string',
  host: 'string',
  locked: 'boolean',
  level: 'number',
  range: 'number',
  target: 'string',
  handCount: 'number',
  noSolutionMove: 'boolean',
  handNumber: 'number',
  cards: ['string'],
  deadline: 'number',
  winner: 'string',
  expression: 'string',
  announcement: 'string',
  answer: 'string',
  players: { map: Player },
  ranking: [Standing],
});
