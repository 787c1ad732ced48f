// SPDX-License-Identifier: GPL-3.0-or-later
// A server stopped while players sit in a room tells each of them at once
// (Colyseus's close code for a shutdown), instead of leaving them waiting.

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { it } from 'node:test';
import { fileURLToPath } from 'node:url';

import { closed, freePort, sdkFor, stateWhere } from './support.mjs';

it('tells every player when the server stops', async () => {
  const port = await freePort();
  const child = spawn(process.execPath, [fileURLToPath(new URL('../src/main.mjs', import.meta.url))], {
    env: { ...process.env, TAVIMO_WEB_PORT: String(port) },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  try {
    await new Promise((resolve, reject) => {
      child.stdout.on('data', (chunk) => String(chunk).includes('Tavimo in the browser') && resolve());
      child.once('exit', (code) => reject(new Error(`the server exited (${code})`)));
    });
    const ann = await sdkFor(port).create('race', { name: 'Ann' });
    const bob = await sdkFor(port).joinById(ann.roomId, { name: 'Bob' });
    await stateWhere(ann, (s) => s.players.size === 2, 'both seated');
    const told = [closed(ann), closed(bob)];
    const exited = new Promise((resolve) => child.once('exit', resolve));
    child.kill('SIGTERM');
    assert.deepEqual(await Promise.all(told), [4001, 4001]);
    assert.equal(await exited, 0);
  } finally {
    if (child.exitCode === null) child.kill('SIGKILL');
  }
});
