// SPDX-License-Identifier: GPL-3.0-or-later
// 同屏对战 in Chromium by taps: the first buzz builds on its half, a right
// answer scores, a wrong one gives the point to the other, the top half
// is turned to the player across, and the desktop's keys buzz too.
import assert from 'node:assert/strict';
import { after, before, it } from 'node:test';
import { launch, phone, serveSite } from './support.mjs';
import { handAnswer, loadCore } from '../rooms/src/core.mjs';

let site, browser;
before(async () => {
  await loadCore();
  site = await serveSite();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await site?.close();
});

// Card presses joining the cards left to right with one operator, picked
// so that the value misses the target.
function wrongPresses(cards) {
  const values = cards.map(Number);
  const sum = values.reduce((a, b) => a + b);
  return sum === 24 ? '*' : '+';
}

it('two players on one screen: buzzers, right and wrong, by taps and keys', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  page.setDefaultTimeout(10_000);
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  await page.goto(`${site.url}#duel`);
  await page.selectOption('#duel-hands', '5');
  await page.click('#duel-start');
  await page.locator('#duel-hand', { hasText: '第 1 手，共 5 手' }).waitFor();
  const turned = await page.locator('#duel-half-2').evaluate((node) => getComputedStyle(node).transform);
  assert.notEqual(turned, 'none');
  assert.equal(await page.locator('#duel-half-1').evaluate((node) => getComputedStyle(node).transform), 'none');
  assert.match(await page.locator('#duel-buzz-1').textContent(), /^玩家一：我知道了A 键$/);
  assert.match(await page.locator('#duel-buzz-2').textContent(), /^玩家二：我知道了L 键$/);

  // Player one buzzes first and types the right answer.
  const cards = await page.locator('#duel-half-1 .card').allTextContents();
  assert.deepEqual(await page.locator('#duel-half-2 .card').allTextContents(), cards);
  await page.tap('#duel-buzz-1');
  assert.equal(await page.locator('#duel-buzz-2').isDisabled(), true);
  assert.equal(await page.locator('#duel-half-2 .card').first().isDisabled(), true);
  await page.locator('#duel-clock-1', { hasText: /还剩 \d+ 秒/ }).waitFor();
  await page.fill('#duel-answer-1', handAnswer(cards, '24').expression);
  await page.press('#duel-answer-1', 'Enter');
  await page.locator('#duel-said', { hasText: '玩家一 答对了，得 1 分。' }).waitFor();
  await page.locator('#duel-score-1', { hasText: '玩家一　1 分' }).waitFor();

  // Player two buzzes and builds a wrong one by taps: the point goes to player one.
  await page.locator('#duel-hand', { hasText: '第 2 手，共 5 手' }).waitFor();
  const second = await page.locator('#duel-half-2 .card').allTextContents();
  await page.tap('#duel-buzz-2');
  const op = wrongPresses(second);
  const half = page.locator('#duel-half-2');
  await half.locator('.card').nth(0).tap();
  for (const slot of [1, 2, 3]) {
    await half.locator(`.operator[data-op="${op}"]`).tap();
    await half.locator('.card').nth(slot).tap();
  }
  await page.locator('#duel-said', { hasText: /^玩家二 答错了：.*玩家一 得 1 分。$/ }).waitFor();
  await page.locator('#duel-score-1', { hasText: '玩家一　2 分' }).waitFor();
  await page.locator('#duel-score-2', { hasText: '玩家二　0 分' }).waitFor();

  // On a keyboard, L buzzes for player two.
  await page.locator('#duel-hand', { hasText: '第 3 手，共 5 手' }).waitFor();
  await page.keyboard.press('l');
  await page.locator('#duel-clock-2', { hasText: /还剩 \d+ 秒/ }).waitFor();
  assert.equal(await page.locator('#duel-buzz-1').isDisabled(), true);
  await context.close();
});
