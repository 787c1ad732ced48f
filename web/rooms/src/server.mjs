// SPDX-License-Identifier: GPL-3.0-or-later
// One Node process that serves the site (web/dist, static files) and the
// race rooms on the same origin. With a Redis URL, the rooms' presence and
// matchmaking live in Redis, so several processes share the rooms: a room
// made on one is joined by its code on any other.

import { existsSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { Server } from '@colyseus/core';
import { WebSocketTransport } from '@colyseus/ws-transport';
import express from 'express';
import { WebSocket } from 'ws';

import { loadCore } from './core.mjs';
import { guardMatchmaking } from './matchmake-guard.mjs';
import { raceRoom } from './race-room.mjs';

// Colyseus 0.17 reads WebSocket.OPEN from the global that Node has from 22
// on, when a player reconnects; Node 20 has none.
globalThis.WebSocket ??= WebSocket;

const here = path.dirname(fileURLToPath(import.meta.url));
export const defaultSiteDir = path.resolve(here, '../../dist');

/** No message a player sends is larger; a bigger frame closes its connection. */
export const mostMessageBytes = 1024;

/**
 * Starts the server and resolves once it listens.
 * @param {{ host?: string, port: number, siteDir?: string, redisUrl?: string,
 *           publicAddress?: string, race?: object, codeMissesPerMinute?: number }} options
 */
export async function startServer({
  host = '127.0.0.1', port, siteDir = defaultSiteDir, redisUrl, publicAddress, race, codeMissesPerMinute = 10,
}) {
  await loadCore();
  const httpServer = createServer();
  const transport = new WebSocketTransport({ server: httpServer, maxPayload: mostMessageBytes });
  let presence, driver;
  if (redisUrl) {
    const { RedisPresence } = await import('@colyseus/redis-presence');
    const { RedisDriver } = await import('@colyseus/redis-driver');
    presence = new RedisPresence(redisUrl);
    driver = new RedisDriver(redisUrl);
  }
  const gameServer = new Server({
    transport,
    presence,
    driver,
    // Where a browser reaches this process when another process hands it
    // a seat here; one process alone needs none.
    publicAddress,
    greet: false,
    gracefullyShutdown: false,
    express: (app) => {
      if (!existsSync(path.join(siteDir, 'index.html'))) {
        console.warn(`Tavimo rooms: no site in ${siteDir} (web/scripts/web.sh build makes it); serving the rooms only`);
        return;
      }
      app.use(express.static(siteDir));
      // An address that is no file opens the page, as vite preview did.
      app.use((request, response, next) => {
        if (request.method !== 'GET' || !request.accepts('html')) return next();
        response.sendFile(path.join(siteDir, 'index.html'));
      });
    },
  });
  gameServer.define('race', raceRoom(race));
  await gameServer.listen(port, host);
  guardMatchmaking(httpServer, { missesPerMinute: codeMissesPerMinute });
  const address = httpServer.address();
  return {
    port: address.port,
    gameServer,
    async stop() {
      await gameServer.gracefullyShutdown(false);
    },
  };
}
