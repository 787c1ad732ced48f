// SPDX-License-Identifier: GPL-3.0-or-later
// Load on the race rooms: simulated players (Colyseus's client in Node) in
// rooms of four, each answering every hand right after a random delay, on
// a server started here on a free port of 127.0.0.1 and stopped after.
// Reports the time from an answer's sending to its verdict (median, 99th
// percentile, most) over every answer of every room.
//
//   node bench/rooms/load.mjs [--rooms 250] [--hands 5] [--workers 4] [--redis]
//
// The players run in --workers child processes, so that the clients' own
// work does not sit in the server's measured time. With --redis, two
// server processes share one redis-server: each room is made on one and
// joined by its code on the other. Needs web/rooms/scripts/build.sh first.

import { fork, spawn, spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { createServer } from 'node:net';
import { cpus } from 'node:os';
import { fileURLToPath } from 'node:url';

const roomsDir = fileURLToPath(new URL('../../web/rooms/', import.meta.url));
const requireRooms = createRequire(`${roomsDir}package.json`);

function option(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at < 0 ? fallback : Number(process.argv[at + 1]);
}
const flag = (name) => process.argv.includes(`--${name}`);

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

function startChild(command, args, env, ready) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    const timer = setTimeout(() => reject(new Error(`${command} did not start: ${output}`)), 20000);
    child.stdout.on('data', (chunk) => {
      output += chunk;
      if (output.includes(ready)) {
        clearTimeout(timer);
        resolve(child);
      }
    });
    child.stderr.on('data', (chunk) => (output += chunk));
    child.once('exit', (code) => reject(new Error(`${command} exited (${code}): ${output}`)));
  });
}

async function stop(child) {
  if (child.exitCode !== null) return;
  const exited = new Promise((resolve) => child.once('exit', resolve));
  child.kill('SIGTERM');
  const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
  await exited;
  clearTimeout(timer);
}

// ---------------------------------------------------------------- players

async function playRooms({ hostPort, joinPort, rooms, hands }) {
  const { ColyseusSDK } = await import(requireRooms.resolve('@colyseus/sdk'));
  const core = await import(`${roomsDir}src/core.mjs`);
  await core.loadCore();
  const latencies = [];
  const failures = [];

  async function playRoom(index) {
    const host = await new ColyseusSDK(`ws://127.0.0.1:${hostPort}`).create('race', { name: `P${index}-0` });
    const players = [host];
    for (let n = 1; n < 4; ++n) {
      players.push(await new ColyseusSDK(`ws://127.0.0.1:${joinPort}`).joinById(host.roomId, { name: `P${index}-${n}` }));
    }
    const over = new Promise((resolve) => {
      for (const player of players) {
        let answered = 0;
        let sentAt = 0;
        player.onMessage('verdict', () => {
          if (sentAt) latencies.push(performance.now() - sentAt);
          sentAt = 0;
        });
        for (const type of ['handEnd', 'gameOver', 'removed']) player.onMessage(type, () => {});
        player.onStateChange((state) => {
          if (state.phase === 'over' && player === host) resolve();
          if (state.phase !== 'playing' || state.handNumber === answered) return;
          answered = state.handNumber;
          const cards = [...state.cards];
          const answer = core.handAnswer(cards, state.target);
          setTimeout(() => {
            sentAt = performance.now();
            if (answer) player.send('submit', { text: answer.expression });
            else player.send('noSolution');
          }, 200 + Math.random() * 1800);
        });
      }
    });
    // Everyone seated before the start.
    await new Promise((resolve) => {
      const check = (state) => state.players.size === 4 && resolve();
      host.onStateChange(check);
      check(host.state);
    });
    host.send('settings', { level: 1, range: 0, target: '24', hands });
    host.send('start');
    await over;
    await Promise.all(players.map((player) => player.leave()));
  }

  // Rooms fill in batches, as players arrive over a while rather than in one instant.
  const batch = 25;
  const games = [];
  for (let first = 0; first < rooms; first += batch) {
    const seated = [];
    for (let index = first; index < Math.min(rooms, first + batch); ++index) {
      const game = playRoom(index).catch((error) => failures.push(String(error?.message ?? error)));
      games.push(game);
      seated.push(game);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  await Promise.all(games);
  return { latencies, failures };
}

if (process.argv[2] === '--players') {
  process.once('message', async (job) => {
    const result = await playRooms(job);
    process.send(result, () => process.exit(0));
  });
} else {
  await main();
}

// ---------------------------------------------------------------- the run

async function main() {
  const rooms = option('rooms', 250);
  const hands = option('hands', 5);
  const workers = option('workers', 4);
  const redis = flag('redis');
  const servers = [];
  let redisChild;
  try {
    let redisUrl;
    if (redis) {
      const redisServer = spawnSync('sh', ['-c', 'command -v redis-server'], { encoding: 'utf8' }).stdout.trim();
      if (!redisServer) throw new Error('redis-server is not installed (scripts/deps.sh installs it)');
      const redisPort = await freePort();
      redisChild = await startChild(redisServer, ['--port', String(redisPort), '--bind', '127.0.0.1', '--save', '', '--appendonly', 'no'], {}, 'Ready to accept connections');
      redisUrl = `redis://127.0.0.1:${redisPort}`;
    }
    const ports = [];
    for (let n = 0; n < (redis ? 2 : 1); ++n) {
      const port = await freePort();
      const env = { TAVIMO_WEB_PORT: String(port) };
      if (redisUrl) Object.assign(env, { TAVIMO_REDIS_URL: redisUrl, TAVIMO_PUBLIC_ADDRESS: `127.0.0.1:${port}` });
      servers.push(await startChild(process.execPath, [`${roomsDir}src/main.mjs`], env, 'Tavimo in the browser'));
      ports.push(port);
    }
    const started = performance.now();
    const perWorker = Math.ceil(rooms / workers);
    const results = await Promise.all(Array.from({ length: workers }, (_, n) => new Promise((resolve, reject) => {
      const child = fork(fileURLToPath(import.meta.url), ['--players'], { stdio: 'inherit' });
      child.once('message', resolve);
      child.once('exit', (code) => code !== 0 && reject(new Error(`a players' process exited with ${code}`)));
      child.send({ hostPort: ports[0], joinPort: ports[ports.length - 1], rooms: Math.min(perWorker, rooms - n * perWorker), hands });
    })));
    const seconds = (performance.now() - started) / 1000;
    const latencies = results.flatMap((result) => result.latencies).sort((a, b) => a - b);
    const failures = results.flatMap((result) => result.failures);
    const at = (q) => latencies[Math.min(latencies.length - 1, Math.floor(q * latencies.length))];
    console.log(`${rooms} rooms of 4 (${rooms * 4} players), ${hands} hands, ${redis ? 'two processes through Redis' : 'one process'}, ` +
      `${cpus()[0].model}; ${seconds.toFixed(1)} s`);
    console.log(`submit → verdict over ${latencies.length} answers: median ${at(0.5).toFixed(2)} ms, ` +
      `p99 ${at(0.99).toFixed(2)} ms, most ${latencies.at(-1).toFixed(2)} ms`);
    if (failures.length) console.log(`${failures.length} rooms failed, the first: ${failures[0]}`);
  } finally {
    for (const server of servers) await stop(server);
    if (redisChild) await stop(redisChild);
  }
}
