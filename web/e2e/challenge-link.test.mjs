// SPDX-License-Identifier: GPL-3.0-or-later
// A same-hands challenge's link: whoever opens it plays the same cards,
// with no server behind the page.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { desktop, phone, siteForTests } from './support.mjs';
import { readFileSync } from 'node:fs';

const texts = JSON.parse(readFileSync(new URL('../src/generated/texts.json', import.meta.url), 'utf8'));

const site = siteForTests();

async function cardsOfLink(device, link) {
  const context = await site.browser.newContext(device);
  const page = await context.newPage();
  await page.goto(`${site.server.url}#challenge=${link}`);
  await page.waitForFunction(() => /^\d+$/.test(document.querySelector('.card').textContent));
  const cards = await page.locator('.card').allTextContents();
  const address = new URL(page.url()).hash;
  await context.close();
  return { cards, address };
}

describe('a same-hands link', () => {
  it('deals the same cards in two browsers', async () => {
    const link = 'v1.2k5f9.2.0.5.24';
    const [one, two] = [await cardsOfLink(phone, link), await cardsOfLink(desktop, link)];
    assert.equal(one.cards.length, 4);
    for (const card of one.cards) assert.match(card, /^\d+$/);
    assert.deepEqual(one.cards, two.cards);
    // Opened in 24点练习, and a reload does not start it again.
    assert.equal(one.address, '#practice');
  });

  it('says why a link does not read', async () => {
    const context = await site.browser.newContext(desktop);
    const page = await context.newPage();
    await page.goto(`${site.server.url}#challenge=v1.12.2.0.999.24`);
    await page.waitForFunction((want) => document.querySelector('#verdict').textContent === want,
      texts.kPracticeLinkBadField);
    await context.close();
  });

  it('发起挑战 gives a link of the page that deals', async () => {
    const context = await site.browser.newContext(desktop);
    await context.addInitScript(() => {
      Object.defineProperty(navigator, 'clipboard', {
        value: { writeText: async (text) => { window.__copied = text; }, readText: async () => '' },
      });
    });
    const page = await context.newPage();
    await page.goto(`${site.server.url}#practice`);
    await page.waitForFunction(() => document.querySelector('#summary').textContent !== '');
    await page.waitForTimeout(300);
    await page.click('#make-link');
    const link = await (await page.waitForFunction(() => window.__copied)).jsonValue();
    assert.match(link, new RegExp(`^${site.server.url}#challenge=v1\\.`));
    await context.close();
    const { cards } = await cardsOfLink(phone, link.slice(link.indexOf('=') + 1));
    assert.equal(cards.length, 4);
    for (const card of cards) assert.match(card, /^\d+$/);
  });

  it('goes on through its hands and ends with its line to share', async () => {
    const context = await site.browser.newContext(desktop);
    const page = await context.newPage();
    await page.goto(`${site.server.url}#challenge=v1.abc.2.0.2.24`);
    const title = (n) => page.waitForFunction((want) => document.querySelector('#hand-line').textContent.includes(want),
      `挑战 ${n}/2`);
    await title(1);
    // Every action keeps the hand in play for a reload, except a challenge's:
    // the set must outlive the answer, the deal and the next answer.
    await page.click('#show-answer');
    await page.waitForFunction(() => document.querySelector('#verdict').textContent.startsWith('看了答案'));
    await page.click('#next');
    await title(2);
    await page.click('#show-answer');
    await page.waitForFunction(() => document.querySelector('#challenge-line').textContent.startsWith('挑战结束：2 手'));
    assert.equal(await page.locator('#link-share').isVisible(), true);
    await context.close();
  });
});
