// SPDX-License-Identifier: GPL-3.0-or-later
// What stands in front of Colyseus's matchmaking routes (create, join by
// code, reconnect), which read a request's body whole:
// - a body over 1 KB, or one of no stated length, is refused before it is
//   read: a player's options are a name;
// - a room is reached by its code alone, so trying codes is the one way in
//   uninvited. Each address may miss a few times a minute; past that, its
//   lookups are refused until the minute is over. Behind a reverse proxy on
//   this machine every request comes from the loopback address, so there
//   the proxy's X-Forwarded-For names the player.

import { texts } from './texts.mjs';

const matchmakePath = /^\/matchmake\//;
const lookupPath = /^\/matchmake\/joinById\//;
export const mostBodyBytes = 1024;

function addressOf(request) {
  const address = request.socket.remoteAddress ?? '';
  const loopback = address === '127.0.0.1' || address === '::1' || address === '::ffff:127.0.0.1';
  const forwarded = request.headers['x-forwarded-for'];
  if (loopback && typeof forwarded === 'string' && forwarded.trim()) return forwarded.split(',')[0].trim();
  return address;
}

function refuse(response, status, text) {
  response.writeHead(status, { 'content-type': 'application/json', connection: 'close' });
  response.end(JSON.stringify({ code: status, error: text }));
}

/**
 * Puts the guards in front of the server's request listeners (Colyseus's
 * router among them); call it once they are all attached.
 */
export function guardMatchmaking(httpServer, { missesPerMinute }) {
  const misses = new Map();  // address → { since, count }
  const listeners = httpServer.listeners('request');
  httpServer.removeAllListeners('request');

  const sweep = setInterval(() => {
    const now = Date.now();
    for (const [address, entry] of misses) if (now - entry.since >= 60_000) misses.delete(address);
  }, 60_000);
  sweep.unref();
  httpServer.once('close', () => clearInterval(sweep));

  httpServer.on('request', (request, response) => {
    const url = request.url ?? '';
    if (request.method === 'POST' && matchmakePath.test(url)) {
      const length = Number(request.headers['content-length']);
      if (request.headers['transfer-encoding'] || !Number.isInteger(length) || length > mostBodyBytes) {
        refuse(response, 413, texts.kRoomRequestTooLarge);
        request.resume();
        return;
      }
    }
    if (request.method === 'POST' && lookupPath.test(url)) {
      const address = addressOf(request);
      const now = Date.now();
      let entry = misses.get(address);
      if (!entry || now - entry.since >= 60_000) {
        entry = { since: now, count: 0 };
        misses.set(address, entry);
      }
      if (entry.count >= missesPerMinute) {
        refuse(response, 429, texts.kRoomTooFast);
        return;
      }
      response.once('finish', () => {
        if (response.statusCode >= 400) entry.count += 1;
      });
    }
    for (const listener of listeners) listener.call(httpServer, request, response);
  });
}
