// SPDX-License-Identifier: GPL-3.0-or-later
// 往期: a past day's hand played again from its list counts in no
// statistics, and the game takes the keys again after.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { desktop, siteForTests } from './support.mjs';
import { playHandByClicks } from './play.mjs';

const site = siteForTests();

describe('往期', () => {
  it('plays a past day outside the statistics', async () => {
    const context = await site.browser.newContext(desktop);
    const page = await context.newPage();
    await page.goto(`${site.server.url}#practice`);
    await page.waitForFunction(() => document.querySelector('#summary').textContent !== '');
    const before = await page.locator('#summary').textContent();
    const daysBefore = await page.locator('#days').textContent();
    await page.click('#past');
    const days = page.locator('#past-dialog .past-day');
    await days.first().waitFor();
    assert.equal(await days.count(), 60);
    assert.match(await days.first().textContent(), /^第\s*\d+\s*期\s+\d{4}-\d\d-\d\d\s+未玩$/u);
    await days.nth(3).click();
    assert.equal(await page.locator('#past-dialog').evaluate((dialog) => dialog.open), false);
    // The deal comes back from the worker, and the focus with it.
    await page.waitForFunction(() => document.activeElement?.classList.contains('card') && !document.activeElement.disabled);
    await playHandByClicks(page);
    await page.waitForTimeout(300);
    assert.equal(await page.locator('#summary').textContent(), before);
    assert.equal(await page.locator('#days').textContent(), daysBefore);
    await context.close();
  });
});
