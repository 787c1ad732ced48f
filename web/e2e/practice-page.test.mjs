// SPDX-License-Identifier: GPL-3.0-or-later
// What only the page shows of 24点练习: the chosen card and operator
// pressed, the built expression in view, a finished hand that looks
// finished, the focus back on the game, key names only where there are
// keys, and no question before leaving for the clock's own ticks.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { desktop, phone, siteForTests } from './support.mjs';
import { solveByTaps } from './play.mjs';

const site = siteForTests();

async function practicePage(context) {
  const page = await context.newPage();
  await page.goto(`${site.server.url}#practice`);
  await page.waitForFunction(() => document.querySelector('#summary').textContent !== '');
  return page;
}

const pressed = (page, selector) => page.locator(selector).getAttribute('aria-pressed');

describe('24点练习 on the page', () => {
  it('shows the choice pressed, the built expression at each step, and a finished hand finished', async () => {
    const context = await site.browser.newContext(desktop);
    const page = await practicePage(context);
    await page.click('#next');
    await page.waitForFunction(() => !document.querySelector('.card').disabled);
    const cards = await page.locator('.card').allTextContents();
    const taps = solveByTaps(cards, '24');
    const [first, op, second] = taps[0];
    await page.click(`.card[data-slot="${first}"]`);
    await page.click(`.operator[data-op="${op}"]`);
    await page.waitForFunction((o) => document.querySelector(`.operator[data-op="${o}"]`)
      .getAttribute('aria-pressed') === 'true', op);
    assert.equal(await pressed(page, `.card[data-slot="${first}"]`), 'true');
    assert.equal(await page.locator('#built').getAttribute('aria-labelledby'), 'built-label');
    assert.notEqual(await page.locator('#built').textContent(), '');
    await page.click(`.card[data-slot="${second}"]`);
    // Between steps the merged card's expression stays in view.
    await page.waitForFunction((s) => document.querySelector(`.card[data-slot="${s}"]`).hidden, first);
    assert.notEqual(await page.locator('#built').textContent(), '');
    assert.equal(await pressed(page, `.operator[data-op="${op}"]`), 'false');
    for (const [a, o, b] of taps.slice(1)) {
      await page.click(`.card[data-slot="${a}"]`);
      await page.click(`.operator[data-op="${o}"]`);
      await page.click(`.card[data-slot="${b}"]`);
    }
    await page.waitForFunction(() => document.querySelector('#verdict').classList.contains('right'));
    // The right verdict names what made 24; nothing of the hand is pressable.
    assert.match(await page.locator('#verdict').textContent(), /= 24/);
    const off = await page.evaluate(() =>
      [...document.querySelectorAll('.card, .operator, #undo, #restart, #hint, #answer, #submit')]
        .filter((node) => !node.hidden).every((node) => node.disabled));
    assert.ok(off, 'cards, operators, 撤销, 重来, 提示 and the box are off');
    assert.equal(await page.locator('#next').isDisabled(), false);
    await context.close();
  });

  it('gives the focus back to the game after a typed answer and after the rules', async () => {
    const context = await site.browser.newContext(desktop);
    const page = await practicePage(context);
    await page.click('#next');
    await page.waitForFunction(() => !document.querySelector('.card').disabled);
    const cards = await page.locator('.card').allTextContents();
    const taps = solveByTaps(cards, '24');
    // The taps as one typed expression.
    const values = [...cards];
    for (const [a, o, b] of taps) {
      values[b] = `(${values[a]}${o}${values[b]})`;
      values[a] = null;
    }
    await page.fill('#answer', values.find((value) => value !== null));
    await page.press('#answer', 'Enter');
    await page.waitForFunction(() => document.querySelector('#verdict').classList.contains('right'));
    await page.waitForFunction(() => document.activeElement?.id === 'next');
    await page.keyboard.press('F1');
    await page.waitForFunction(() => document.querySelector('#help-dialog').open);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.activeElement?.id === 'next');
    // A new hand: a key of the core's table, − as the button shows it.
    await page.keyboard.press('F2');
    await page.waitForFunction(() => !document.querySelector('.card').disabled);
    await page.keyboard.press('1');
    // No keyboard types it; the event as a layout that has it sends it.
    await page.evaluate(() => document.body.dispatchEvent(new KeyboardEvent('keydown', { key: '−', bubbles: true })));
    await page.waitForFunction(() => document.querySelector('.operator[data-op="-"]')
      .getAttribute('aria-pressed') === 'true');
    await context.close();
  });

  it('shows the key names where there are keys, and not on a touch screen', async () => {
    for (const [device, shown] of [[desktop, true], [phone, false]]) {
      const context = await site.browser.newContext(device);
      const page = await practicePage(context);
      assert.equal(await page.locator('#next kbd').isVisible(), shown, device === phone ? 'phone' : 'desktop');
      await context.close();
    }
  });

  it('runs a challenge begun over a hand in play, and never asks before leaving while only its clock runs', async () => {
    const context = await site.browser.newContext(desktop);
    const page = await practicePage(context);
    // A hand in play, kept for the next start, then a challenge over it.
    await page.click('#next');
    await page.waitForFunction(() => !document.querySelector('.card').disabled);
    await page.click('.card[data-slot="0"]');
    await page.click('#challenge');
    await page.waitForFunction(() => document.querySelector('#challenge-line').textContent.includes('得分'));
    // Ticks every 250 ms: the challenge goes on.
    await page.waitForTimeout(1200);
    assert.equal(await page.locator('.card').first().isDisabled(), false);
    let asked = false;
    page.on('dialog', async (dialog) => {
      asked = true;
      await dialog.accept();
    });
    await page.close({ runBeforeUnload: true });
    assert.equal(asked, false);
    await context.close();
  });
});
