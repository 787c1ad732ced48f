// SPDX-License-Identifier: GPL-3.0-or-later
// What the room tests share: a free port on 127.0.0.1, players joining
// with the SDK, and waits that fail with what they saw instead of hanging.

import { createServer } from 'node:net';

import { ColyseusSDK } from '@colyseus/sdk';

export function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

export function sdkFor(port) {
  return new ColyseusSDK(`ws://127.0.0.1:${port}`);
}

/** Resolves when `test(room.state)` holds, checked on every change. */
export function stateWhere(room, test, what, ms = 5000) {
  return new Promise((resolve, reject) => {
    if (room.state && test(room.state)) return resolve(room.state);
    const timer = setTimeout(() => {
      room.onStateChange.remove(check);
      reject(new Error(`timed out waiting for ${what}: ${JSON.stringify(room.state?.toJSON?.())}`));
    }, ms);
    const check = (state) => {
      if (!test(state)) return;
      clearTimeout(timer);
      room.onStateChange.remove(check);
      resolve(state);
    };
    room.onStateChange(check);
  });
}

/** Every message of `type` the room receives, from now on. */
export function collect(room, type) {
  const received = [];
  const waiters = [];
  room.onMessage(type, (message) => {
    received.push(message);
    for (const waiter of waiters.splice(0)) waiter();
  });
  return {
    received,
    async next(test = () => true, ms = 5000) {
      const deadline = Date.now() + ms;
      for (;;) {
        const found = received.find(test);
        if (found) {
          received.splice(received.indexOf(found), 1);
          return found;
        }
        const left = deadline - Date.now();
        if (left <= 0) throw new Error(`no "${type}" message came; had ${JSON.stringify(received)}`);
        await new Promise((resolve) => {
          const timer = setTimeout(resolve, left);
          waiters.push(() => {
            clearTimeout(timer);
            resolve();
          });
        });
      }
    },
  };
}

/** Resolves with the close code once the client's connection is gone. */
export function closed(room, ms = 5000) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the connection stayed open')), ms);
    room.onLeave((code) => {
      clearTimeout(timer);
      resolve(code);
    });
  });
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
