// SPDX-License-Identifier: GPL-3.0-or-later
// Trying room codes: a few misses a minute from one address, then its
// lookups are refused, a right code among them; other addresses go on.

import assert from 'node:assert/strict';
import { after, before, it } from 'node:test';

import { startServer } from '../src/server.mjs';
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
