// SPDX-License-Identifier: GPL-3.0-or-later
// Serves the site and the race rooms until stopped:
//   TAVIMO_WEB_PORT         the port on 127.0.0.1 (8024)
//   TAVIMO_WEB_HOST         the address to listen on (127.0.0.1)
//   TAVIMO_REDIS_URL        Redis for rooms shared by several processes
//   TAVIMO_PUBLIC_ADDRESS   how browsers reach this process ("host:port" or
//                           "host/path"), with Redis and several processes
//   TAVIMO_ROUND_SECONDS    a hand's time (60), for trying it out

import { startServer } from './server.mjs';

const port = Number(process.env.TAVIMO_WEB_PORT ?? 8024);
const host = process.env.TAVIMO_WEB_HOST || '127.0.0.1';
const race = {};
if (process.env.TAVIMO_ROUND_SECONDS) race.roundMs = Number(process.env.TAVIMO_ROUND_SECONDS) * 1000;

const server = await startServer({
  host,
  port,
  redisUrl: process.env.TAVIMO_REDIS_URL || undefined,
  publicAddress: process.env.TAVIMO_PUBLIC_ADDRESS || undefined,
  race,
});
console.log(`Tavimo in the browser, with race rooms: http://${host}:${server.port}/ (Ctrl+C stops it)`);

let stopping = false;
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.on(signal, async () => {
    if (stopping) return;
    stopping = true;
    await server.stop();
    process.exit(0);
  });
}
