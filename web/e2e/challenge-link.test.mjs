// SPDX-License-Identifier: GPL-3.0-or-later
// A same-hands challenge's link: whoever opens it plays the same cards,
// with no server behind the page.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { desktop, launch, phone, serveSite } from './support.mjs';

let server;
let browser;
before(async () => {
  server = await serveSite();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function cardsOfLink(device, link) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  await page.goto(`${server.url}#challenge=${link}`);
  await page.waitForFunction(() => !document.querySelector('.card').disabled);
  const cards = await page.locator('.card').allTextContents();
  const address = new URL(page.url()).hash;
  await context.close();
  return { cards, address };
}

describe('a same-hands link', () => {
  it('deals the same cards in two browsers', async () => {
    const link = 'v1.3141592653.2.0.5.24';
    const [one, two] = [await cardsOfLink(phone, link), await cardsOfLink(desktop, link)];
    assert.equal(one.cards.length, 4);
    assert.deepEqual(one.cards, two.cards);
    // Opened in 24点练习, and a reload does not start it again.
    assert.equal(one.address, '#practice');
  });
});
