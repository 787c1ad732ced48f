// SPDX-License-Identifier: GPL-3.0-or-later
// 对战 and 投影 in Chromium on the real server (web/rooms, started here on a
// free port, serving the built site): a host, a player and a projector in
// three contexts see the same hand; the player's right answer wins it for
// all; the projector shows the ranking and never an answer before the
// hand ends; a reload keeps the seat and the score; a stopped server is said.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { after, before, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import { launch, phone } from './support.mjs';
import { freePort } from '../rooms/test/support.mjs';
import { handAnswer, loadCore } from '../rooms/src/core.mjs';

const main = fileURLToPath(new URL('../rooms/src/main.mjs', import.meta.url));
let server, url, browser;

before(async () => {
  await loadCore();
  const port = await freePort();
  server = spawn(process.execPath, [main], {
    env: { ...process.env, TAVIMO_WEB_PORT: String(port), TAVIMO_ROUND_SECONDS: '40' },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  await new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => String(chunk).includes('Tavimo in the browser') && resolve());
    server.once('exit', (code) => reject(new Error(`the server exited (${code})`)));
  });
  url = `http://127.0.0.1:${port}/`;
  browser = await launch();
});
after(async () => {
  await browser?.close();
  if (server.exitCode === null) server.kill('SIGKILL');
});

const cardsOf = (page, selector) => page.locator(selector).allTextContents();

it('three contexts: one hand for all, the right answer wins for all, the projector spoils nothing, a reload keeps the score', async () => {
  const hostContext = await browser.newContext(phone);
  const playerContext = await browser.newContext(phone);
  const projectorContext = await browser.newContext({ viewport: { width: 1920, height: 1080 }, locale: 'zh-CN' });
  const host = await hostContext.newPage();
  const player = await playerContext.newPage();
  const projector = await projectorContext.newPage();
  for (const page of [host, player, projector]) {
    page.setDefaultTimeout(10_000);
    page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  }

  await host.goto(`${url}#race`);
  await host.fill('#race-name', 'Ann');
  await host.click('#race-create');
  await host.locator('#race-room-code').waitFor();
  const code = /房间号：([A-Z0-9]{6})/.exec(await host.locator('#race-room-code').textContent())[1];
  assert.equal(await host.locator('#race-link').getAttribute('href'), `${url}#room=${code}`);
  assert.equal(new URL(host.url()).hash, `#room=${code}`);

  // A wrong code is said in Chinese, then the link's code joins.
  await player.goto(`${url}#race`);
  await player.fill('#race-name', 'Bob');
  await player.fill('#race-code', 'ZZZZZZ');
  await player.click('#race-join');
  await player.locator('#race-error', { hasText: '没有这个房间' }).waitFor();
  await player.goto(`${url}#room=${code}`);
  await player.reload();
  assert.equal(await player.inputValue('#race-code'), code);
  await player.fill('#race-name', 'Bob');
  await player.click('#race-join');
  await player.locator('#race-room-code', { hasText: code }).waitFor();
  // Only the host chooses and starts.
  assert.equal(await player.locator('#race-start').isVisible(), false);
  assert.equal(await player.locator('#race-hands').isDisabled(), true);

  const projectorLink = await host.locator('#race-projector').getAttribute('href');
  assert.equal(projectorLink, `${url}#projector=${code}`);
  await projector.goto(projectorLink);
  await projector.locator('#projector-count', { hasText: '2 名玩家' }).waitFor();
  assert.match(await projector.locator('#projector-qr svg').innerHTML(), /path|rect/);

  await host.selectOption('#race-hands', '5');
  await player.locator('#race-hands').evaluate((node) => node.value === '5' || Promise.reject(new Error(node.value)))
    .catch(() => player.waitForFunction(() => document.querySelector('#race-hands').value === '5'));
  await host.click('#race-start');
  for (const page of [host, player]) await page.locator('#race-hand', { hasText: '第 1 手，共 5 手' }).waitFor();
  await projector.locator('#projector-hand', { hasText: '第 1 手，共 5 手' }).waitFor();
  const cards = await cardsOf(host, '#race-play .card');
  assert.equal(cards.length, 4);
  assert.deepEqual(await cardsOf(player, '#race-play .card'), cards);
  assert.deepEqual(await cardsOf(projector, '.projector-card'), cards);
  await projector.locator('#projector-clock', { hasText: /还剩 \d+ 秒/ }).waitFor();

  // The room deals hands without a solution too: 无解 is then the answer.
  const solution = handAnswer(cards, '24')?.expression;
  const answer = solution ?? '无解';
  if (solution) {
    for (const page of [host, player, projector]) assert.ok(!(await page.locator('main').textContent()).includes(solution));
  }

  // The host's wrong answer locks the host out; the player's right one wins.
  await host.fill('#race-answer', cards.join('+') + '+0');
  await host.press('#race-answer', 'Enter');
  await host.locator('#race-verdict', { hasText: '3 秒后才能再答' }).waitFor();
  await host.locator('#race-submit:disabled').waitFor();
  if (solution) {
    await player.fill('#race-answer', solution);
    await player.press('#race-answer', 'Enter');
  } else {
    await player.click('#race-no-solution');
  }
  const won = `Bob 赢了这一手：${answer}`;
  for (const page of [host, player]) await page.locator('#race-announcement', { hasText: won }).waitFor();
  await projector.locator('#projector-announcement', { hasText: won }).waitFor();
  await projector.locator('#projector-ranking li').first().filter({ hasText: 'Bob　1 分' }).waitFor();
  assert.match(await projector.locator('#projector-ranking').textContent(), /第 2 名　Ann（房主）　0 分/);

  // Names hidden: the count and the winner's place only.
  await projector.check('#projector-hide');
  assert.equal(await projector.locator('#projector-ranking').isVisible(), false);
  assert.equal(await projector.locator('#projector-announcement').textContent(), '这一手的赢家现在排第 1 名。');
  assert.ok(!(await projector.locator('main').innerText()).includes('Bob'));
  await projector.uncheck('#projector-hide');

  // A reload comes back to the seat with its score.
  await player.reload();
  await player.locator('#race-room-code', { hasText: code }).waitFor();
  await player.locator('#race-ranking li.me', { hasText: 'Bob　1 分' }).waitFor();
  await host.locator('#race-ranking', { hasText: 'Bob　1 分' }).waitFor();
  assert.equal(await player.locator('#race-lost').isVisible(), false);
  // The next hand reaches the reloaded page too.
  await player.locator('#race-hand', { hasText: '第 2 手，共 5 手' }).waitFor({ timeout: 10_000 });
  assert.deepEqual(await cardsOf(player, '#race-play .card'), await cardsOf(host, '#race-play .card'));

  // The host removes the player, who is told.
  await host.click('#race-players .race-remove');
  await player.locator('#race-lost', { hasText: '你被房主移出了房间。' }).waitFor();
  await projector.locator('#projector-count', { hasText: '1 名玩家' }).waitFor();

  // The server stops: every page says so.
  server.kill('SIGTERM');
  await host.locator('#race-lost', { hasText: '连接断开…' }).waitFor();
  await projector.locator('#projector-lost', { hasText: '连接断开…' }).waitFor();
  await Promise.all([hostContext.close(), playerContext.close(), projectorContext.close()]);
});
