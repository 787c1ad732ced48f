// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's Firefox (firefox-esr) driven by WebDriver BiDi over its own
// WebSocket: playwright-core drives only its own patched Firefox builds.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export function firefoxPath() {
  return process.env.TAVIMO_FIREFOX ?? ['/usr/bin/firefox-esr', '/usr/bin/firefox'].find((p) => existsSync(p)) ?? null;
}

/** A headless Firefox and one BiDi session: send(method, params) and close(). */
export async function launchFirefox(executable) {
  const profile = mkdtempSync(join(tmpdir(), 'tavimo-firefox-'));
  const child = spawn(executable, ['--headless', '--no-remote', '--profile', profile, '--remote-debugging-port=0'],
    { stdio: ['ignore', 'ignore', 'pipe'] });
  const port = await new Promise((resolve, reject) => {
    let said = '';
    child.stderr.on('data', (chunk) => {
      said += chunk;
      const match = /WebDriver BiDi listening on ws:\/\/127\.0\.0\.1:(\d+)/.exec(said);
      if (match) resolve(Number(match[1]));
    });
    child.on('exit', (code) => reject(new Error(`firefox exited (${code}): ${said}`)));
  });
  const socket = new WebSocket(`ws://127.0.0.1:${port}/session`);
  await new Promise((resolve, reject) => {
    socket.onopen = resolve;
    socket.onerror = reject;
  });
  let id = 0;
  const waiting = new Map();
  socket.onmessage = (message) => {
    const reply = JSON.parse(message.data);
    const answer = waiting.get(reply.id);
    if (!answer) return;
    waiting.delete(reply.id);
    if (reply.type === 'error') answer.reject(new Error(`${reply.error}: ${reply.message}`));
    else answer.resolve(reply.result);
  };
  const send = (method, params = {}) => new Promise((resolve, reject) => {
    waiting.set(++id, { resolve, reject });
    socket.send(JSON.stringify({ id, method, params }));
  });
  await send('session.new', { capabilities: {} });
  return {
    send,
    async close() {
      socket.close();
      child.kill();
      await new Promise((resolve) => child.once('exit', resolve));
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
