// SPDX-License-Identifier: GPL-3.0-or-later
// The matchmaking routes: a body over 1 KB refused unread; trying room
// codes, a few misses a minute from one address, then its lookups are
// refused, a right code among them, while other addresses go on.

import assert from 'node:assert/strict';
import { after, before, it } from 'node:test';

import { startServer } from '../src/server.mjs';
import { request } from 'node:http';

import { matchMaker } from '@colyseus/core';

import { texts } from '../src/texts.mjs';
import { freePort, sdkFor } from './support.mjs';

let server, port;
before(async () => {
  port = await freePort();
  server = await startServer({ port, siteDir: '/nonexistent', codeMissesPerMinute: 5 });
});
after(async () => {
  await server.stop();
});

function lookup(code, headers = {}) {
  return fetch(`http://127.0.0.1:${port}/matchmake/joinById/${code}`, {
    method: 'POST',
    headers: { 'content-type': 'application/json', ...headers },
    body: JSON.stringify({ name: 'Eve' }),
  });
}

it('refuses an address its lookups after five misses in a minute, a right code too', async () => {
  const ann = await sdkFor(port).create('race', { name: 'Ann' });
  const forwarded = { 'x-forwarded-for': '203.0.113.7' };
  assert.equal((await lookup(ann.roomId, forwarded)).status, 200);
  for (let n = 0; n < 5; ++n) assert.notEqual((await lookup('ZZZZZ' + 'ABCDE'[n], forwarded)).status, 200);
  const refused = await lookup(ann.roomId, forwarded);
  assert.equal(refused.status, 429);
  assert.equal((await refused.json()).error, texts.kRoomTooFast);
  // Another player behind the same proxy still joins.
  assert.equal((await lookup(ann.roomId, { 'x-forwarded-for': '198.51.100.2' })).status, 200);
  await ann.leave();
});

const bodies = [
  ['a name padded past 1 KB', JSON.stringify({ name: 'Eve', pad: 'x'.repeat(2000) }), {}],
  ['a body of no stated length', JSON.stringify({ name: 'Eve' }), { 'transfer-encoding': 'chunked' }],
];
for (const [what, body, headers] of bodies) {
  it(`refuses ${what}, and makes no room`, async () => {
    const rooms = (await matchMaker.query({ name: 'race' })).length;
    const response = await new Promise((resolve, reject) => {
      const sent = request(`http://127.0.0.1:${port}/matchmake/create/race`, {
        method: 'POST',
        headers: { 'content-type': 'application/json', ...headers },
      }, resolve);
      sent.once('error', reject);
      if (!headers['transfer-encoding']) sent.setHeader('content-length', Buffer.byteLength(body));
      sent.end(body);
    });
    let text = '';
    for await (const chunk of response) text += chunk;
    assert.equal(response.statusCode, 413);
    assert.equal(JSON.parse(text).error, texts.kRoomRequestTooLarge);
    assert.equal((await matchMaker.query({ name: 'race' })).length, rooms);
  });
}
