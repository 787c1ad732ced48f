// SPDX-License-Identifier: GPL-3.0-or-later
// 24点练习 as a game on every screen: the hand on the first screen, one tap
// to the next, no key names on a touch screen, the arrow keys within the
// groups, the browser's F6 left alone, the settings folded, and a
// challenge that ends in one summary.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { desktop, landscape, phone, siteForTests } from './support.mjs';
import { playHandByClicks } from './play.mjs';

const texts = JSON.parse(readFileSync(new URL('../src/generated/texts.json', import.meta.url), 'utf8'));

const site = siteForTests();

const screens = [['a phone upright', phone], ['a phone on its side', landscape], ['a desktop', desktop]];
// The session's first view: a deal pressed before it would send the
// selects' first options as the player's choices.
const viewed = (page) => page.waitForFunction(() => document.querySelector('#summary').textContent !== '');
const playable = (page) => page.waitForFunction(() => !document.querySelector('.card').disabled);
const focused = (page) => page.evaluate(() => document.activeElement?.dataset.slot ?? document.activeElement?.dataset.op ?? document.activeElement?.id);

describe('the game first', () => {
  for (const [name, options] of screens) {
    it(`opens on ${name} with the hand and the operators on the first screen`, async () => {
      const context = await site.browser.newContext({ ...options, serviceWorkers: 'block' });
      const page = await context.newPage();
      await page.goto(site.server.url);
      assert.equal(await page.locator('#tab-practice').getAttribute('aria-current'), 'page');
      await viewed(page);
      await page.locator('#next').click();
      await playable(page);
      const height = options.viewport.height;
      for (const selector of ['.card[data-slot="3"]', '.operator[data-op="/"]', '#next']) {
        const box = await page.locator(selector).boundingBox();
        assert.ok(box.y >= 0 && box.y + box.height <= height, `${selector} ends at ${box.y + box.height} of ${height}`);
      }
      // The settings are one closed line that says what they are.
      assert.equal(await page.locator('#settings').getAttribute('open'), null);
      assert.equal(await page.locator('#settings-line').textContent(), '级别 一般 · 牌面 1–13 · 目标 24');
      assert.equal(await page.locator('#practice-level').isVisible(), false);
      await context.close();
    });
  }

  it('opens the view shown last on a plain visit', async () => {
    const context = await site.browser.newContext({ ...desktop, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(`${site.server.url}#calc`);
    await page.goto('about:blank');
    await page.goto(site.server.url);
    assert.equal(await page.locator('#tab-calc').getAttribute('aria-current'), 'page');
    await context.close();
  });

  it('unfolds the settings with a tap and says the new choice in the line', async () => {
    const context = await site.browser.newContext({ ...phone, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(`${site.server.url}#practice`);
    await viewed(page);
    await page.locator('#settings-line').tap();
    assert.ok(await page.locator('#practice-level').isVisible());
    await page.selectOption('#practice-level', '4');
    assert.equal(await page.locator('#settings-line').textContent(),
      `级别 ${texts.kLevelNames[3]} · 牌面 1–13 · 目标 24`);
    await context.close();
  });
});

describe('one tap to the next hand', () => {
  it('after a solve, with the answer box emptied and the new cards said', async () => {
    const context = await site.browser.newContext({ ...phone, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(`${site.server.url}#practice`);
    await viewed(page);
    assert.equal(await page.locator('#next > span').textContent(), texts.kWebFirstHand);
    await page.locator('#next').tap();
    await playable(page);
    const next = page.locator('#next');
    assert.equal(await page.locator('#next > span').textContent(), texts.kWebSkip);
    assert.equal(await next.getAttribute('class'), 'skip');
    await page.fill('#answer', '1+2');
    const said = await page.locator('#dealt-said').textContent();
    assert.ok(said.startsWith(texts.kWebDealt.replace('{1}', '')), said);
    // A step is no new hand: the box and the said cards stand.
    await page.locator('.card[data-slot="0"]').tap();
    await page.locator('.operator[data-op="+"]').tap();
    await page.locator('.card[data-slot="1"]').tap();
    await page.waitForFunction(() => document.querySelector('.card[data-slot="0"]').hidden);
    await page.waitForTimeout(600);
    assert.equal(await page.locator('#answer').inputValue(), '1+2');
    assert.equal(await page.locator('#dealt-said').textContent(), said);
    await page.locator('#undo').tap();
    await page.waitForFunction(() => !document.querySelector('.card[data-slot="0"]').hidden);
    await playHandByClicks(page);
    await page.waitForFunction((text) => document.querySelector('#next > span').textContent === text, texts.kWebNextHand);
    assert.equal(await next.getAttribute('class'), 'primary big');
    await next.tap();
    await playable(page);
    assert.equal(await page.locator('#answer').inputValue(), '');
    const cards = (await page.locator('.card').allTextContents()).join('、');
    await page.waitForFunction((said) => document.querySelector('#dealt-said').textContent === said,
      texts.kWebDealt.replace('{1}', cards));
    await context.close();
  });

  it('deals by itself after a solve only when the player asked for it, and remembers it', async () => {
    const context = await site.browser.newContext({ ...desktop, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(`${site.server.url}#practice`);
    await viewed(page);
    assert.equal(await page.locator('#auto-deal').isChecked(), false);
    await page.click('#next');
    await playHandByClicks(page);
    await page.waitForTimeout(2500);
    assert.equal(await page.locator('#next > span').textContent(), texts.kWebNextHand, 'dealt without being asked');
    await page.check('#auto-deal');
    await page.reload();
    assert.ok(await page.locator('#auto-deal').isChecked());
    await page.click('#next');
    await playHandByClicks(page);
    await page.waitForFunction(() => !document.querySelector('.card').disabled, null, { timeout: 5000 });
    await context.close();
  });
});

describe('key names', () => {
  for (const [name, options, shown] of [['a touch screen', phone, false], ['a desktop', desktop, true]]) {
    it(`are ${shown ? '' : 'not '}shown on ${name}`, async () => {
      const context = await site.browser.newContext({ ...options, serviceWorkers: 'block' });
      const page = await context.newPage();
      await page.goto(`${site.server.url}#practice`);
      await viewed(page);
      const keys = page.locator('#view-practice kbd');
      assert.ok(await keys.count() >= 5);
      for (const key of await keys.all()) assert.equal(await key.isVisible(), shown, await key.textContent());
      await context.close();
    });
  }
});

describe('the keyboard', () => {
  it('moves within the cards and within the operators by arrows, one tab stop each', async () => {
    const context = await site.browser.newContext({ ...desktop, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(`${site.server.url}#practice`);
    await viewed(page);
    await page.click('#next');
    await playable(page);
    assert.equal(await page.locator('.card[tabindex="0"]').count(), 1);
    assert.equal(await page.locator('.operator[tabindex="0"]').count(), 1);
    await page.focus('.card[data-slot="0"]');
    for (const [key, at] of [['ArrowRight', '1'], ['ArrowDown', '2'], ['End', '3'], ['ArrowRight', '0'],
      ['ArrowLeft', '3'], ['Home', '0']]) {
      await page.keyboard.press(key);
      assert.equal(await focused(page), at, key);
    }
    // Tab leaves the group for the operators' one stop.
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), '+');
    await page.keyboard.press('End');
    assert.equal(await focused(page), '/');
    // A card taken by Enter leaves the row: the arrows pass over it.
    await page.focus('.card[data-slot="1"]');
    await page.keyboard.press('Enter');
    await page.keyboard.press('+');
    await page.keyboard.press('3');
    await page.waitForFunction(() => document.querySelector('.card[data-slot="1"]').hidden);
    await page.focus('.card[data-slot="0"]');
    await page.keyboard.press('ArrowRight');
    assert.equal(await focused(page), '2');
    await context.close();
  });

  it('leaves F6 to the browser, starts the challenge with C, and takes no key in a text box', async () => {
    const context = await site.browser.newContext({ ...desktop, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(`${site.server.url}#practice`);
    await viewed(page);
    await page.click('#next');
    await playable(page);
    await page.fill('#answer', '');
    await page.evaluate(() => {
      window.taken = [];
      window.addEventListener('keydown', (event) => window.taken.push([event.key, event.defaultPrevented]));
    });
    await page.locator('#hand-line').click();
    await page.keyboard.press('F6');
    await page.focus('#answer');
    for (const key of ['1', 'F2', 'c']) await page.keyboard.press(key);
    assert.deepEqual(await page.evaluate(() => window.taken), [['F6', false], ['1', false], ['F2', false], ['c', false]]);
    assert.equal(await page.locator('#answer').inputValue(), '1c');
    assert.equal(await page.locator('.card[data-slot="0"]').getAttribute('aria-pressed'), 'false');
    assert.equal(await page.locator('#countdown').isVisible(), false);
    await page.locator('#hand-line').click();
    await page.keyboard.press('c');
    await page.locator('#countdown').waitFor({ state: 'visible' });
    assert.match(await page.locator('.countdown-seconds').textContent(), /^剩余 (60|59) 秒$/);
    await page.click('#help');
    assert.match(await page.locator('#help-dialog').textContent(), new RegExp(texts.kWebChallengeKeyHelp));
    await context.close();
  });
});

describe('a challenge', () => {
  it('ends in one summary of its score and hands, with 再来', async () => {
    const context = await site.browser.newContext({ ...phone, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(`${site.server.url}#practice`);
    await viewed(page);
    await page.waitForFunction(() => document.querySelector('#summary').textContent !== '');
    // The session's clock is the worker's: moved on from here instead of waiting a minute.
    const worker = page.workers().find((w) => w.url().includes('practice-worker'));
    assert.ok(worker, page.workers().map((w) => w.url()).join());
    await worker.evaluate(() => {
      const real = performance.now.bind(performance);
      self.skipped = 0;
      performance.now = () => real() + self.skipped;
    });
    await page.getByRole('button', { name: '限时挑战' }).tap();
    await page.locator('#countdown').waitFor({ state: 'visible' });
    await playHandByClicks(page);
    await playable(page);
    await page.locator('#next').tap();
    await page.waitForFunction((text) => document.querySelector('#verdict').textContent === text,
      texts.kPracticeChallengeSkip);
    await worker.evaluate(() => {
      self.skipped += 61000;
    });
    const end = page.locator('#challenge-end');
    await end.waitFor({ state: 'visible' });
    const figures = await page.locator('#challenge-end .figure').evaluateAll((nodes) =>
      nodes.map((node) => [node.querySelector('dt').textContent, node.querySelector('dd').textContent]));
    assert.deepEqual(figures, [['得分', '1'], ['最佳', '1'], ['解出', '1'], ['跳过', '1']]);
    assert.ok(await page.locator('#challenge-end .new-best').isVisible());
    assert.equal(await page.locator('#challenge-line').isVisible(), false);
    await page.locator('#challenge-again').tap();
    await page.locator('#countdown').waitFor({ state: 'visible' });
    assert.equal(await end.isVisible(), false);
    await context.close();
  });
});

describe('the calculator', () => {
  it('says its result in a status region, not by a box that changes', async () => {
    const context = await site.browser.newContext({ ...desktop, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(`${site.server.url}#calc`);
    await page.fill('#expression', '1+2');
    await page.click('#compute');
    await page.waitForFunction(() => document.querySelector('#result').value === '3');
    assert.equal(await page.locator('#result').getAttribute('aria-live'), null);
    assert.equal(await page.getByRole('status').filter({ hasText: /^3$/ }).count(), 1);
    await context.close();
  });
});
