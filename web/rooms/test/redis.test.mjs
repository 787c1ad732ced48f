// SPDX-License-Identifier: GPL-3.0-or-later
// Two server processes sharing their rooms through one redis-server, all
// started here on free ports of 127.0.0.1 and stopped after: a room made
// on one is joined by its code on the other.

import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { after, before, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import { freePort, sdkFor, stateWhere } from './support.mjs';

const redisServer = spawnSync('sh', ['-c', 'command -v redis-server'], { encoding: 'utf8' }).stdout.trim();
const skip = redisServer ? false : 'redis-server is not installed (scripts/deps.sh installs it)';
if (skip) console.log(`# skipped: ${skip}`);

const children = [];

// Starts a child and resolves once it printed `ready` on its standard output.
function startChild(command, args, env, ready) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
    children.push(child);
    let output = '';
    const timer = setTimeout(() => reject(new Error(`${command} did not start: ${output}`)), 15000);
    const seen = (chunk) => {
      output += chunk;
      if (output.includes(ready)) {
        clearTimeout(timer);
        resolve(child);
      }
    };
    child.stdout.on('data', seen);
    child.stderr.on('data', (chunk) => (output += chunk));
    child.once('exit', (code) => reject(new Error(`${command} exited (${code}): ${output}`)));
  });
}

let ports;
before(async () => {
  if (skip) return;
  const redisPort = await freePort();
  await startChild(redisServer, ['--port', String(redisPort), '--bind', '127.0.0.1', '--save', '', '--appendonly', 'no'],
    {}, 'Ready to accept connections');
  ports = [await freePort(), await freePort()];
  for (const port of ports) {
    await startChild(process.execPath, [fileURLToPath(new URL('../src/main.mjs', import.meta.url))], {
      TAVIMO_WEB_PORT: String(port),
      TAVIMO_REDIS_URL: `redis://127.0.0.1:${redisPort}`,
      TAVIMO_PUBLIC_ADDRESS: `127.0.0.1:${port}`,
    }, 'Tavimo in the browser');
  }
});

after(async () => {
  // The servers first, then Redis that they talk to.
  for (const child of children.reverse()) {
    if (child.exitCode !== null) continue;
    const exited = new Promise((resolve) => child.once('exit', resolve));
    child.kill('SIGTERM');
    const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
    await exited;
    clearTimeout(timer);
  }
});

it('a room made on one process is joined by its code on the other', { skip }, async () => {
  const ann = await sdkFor(ports[0]).create('race', { name: 'Ann' });
  const bob = await sdkFor(ports[1]).joinById(ann.roomId, { name: 'Bob' });
  const seen = await stateWhere(bob, (s) => s.players?.size === 2, 'both players');
  assert.equal(seen.code, ann.roomId);
  await stateWhere(ann, (s) => s.players.size === 2, 'Ann sees Bob');
  ann.send('start');
  const dealt = await stateWhere(bob, (s) => s.phase === 'playing', 'the hand on the other process');
  assert.equal(dealt.cards.length, 4);
  await Promise.all([ann.leave(), bob.leave()]);
});
