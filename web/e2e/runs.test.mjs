// SPDX-License-Identifier: GPL-3.0-or-later
// Long runs in 解题 and the calculator beside them: a run shows nothing of
// the last puzzle, its bar moves for every card count, a stop says what
// the run found, and a calculation neither waits behind a run nor goes
// with a stopped one.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { desktop, siteForTests } from './support.mjs';

const texts = JSON.parse(readFileSync(new URL('../src/generated/texts.json', import.meta.url), 'utf8'));

const site = siteForTests();

/** 1 2 3 4 5 6 for 0: every candidate of six cards, a run of a second or more. */
async function longPuzzle(page) {
  await page.selectOption('#card-count', '6');
  for (const [n, value] of ['1', '2', '3', '4', '5', '6'].entries()) await page.fill(`#card-${n + 1}`, value);
  await page.fill('#target', '0');
}

describe('a long run', () => {
  it('clears the last answer, moves its bar while it builds, and says what a stop found', async () => {
    const context = await site.browser.newContext(desktop);
    const page = await context.newPage();
    await page.goto(`${site.server.url}#solve`);
    await page.click('#start');
    await page.waitForFunction(() => document.querySelector('#solutions').value.includes('=24'));
    const closing = await page.locator('#status').textContent();
    await longPuzzle(page);
    const atStart = await page.evaluate(() => {
      document.querySelector('#start').click();
      return { status: document.querySelector('#status').textContent, list: document.querySelector('#solutions').value };
    });
    assert.notEqual(atStart.status, closing);
    assert.doesNotMatch(atStart.list, /=24/);
    // The bar shows a part done while the run still goes.
    await page.waitForFunction(() => {
      const bar = document.querySelector('#progress');
      return bar.hasAttribute('value') && bar.value > 0 && bar.value < bar.max &&
        !document.querySelector('#stop').disabled;
    }, null, { polling: 10, timeout: 20000 });
    await page.click('#stop');
    await page.waitForFunction(() => !document.querySelector('#start').disabled);
    assert.equal(await page.locator('#message').textContent(), texts.kWebStoppedNone);
    assert.notEqual(await page.locator('#status').textContent(), closing);
    assert.doesNotMatch(await page.locator('#solutions').inputValue(), /=24/);
    await context.close();
  });

  it('leaves the calculator free, and a stop loses no calculation', async () => {
    const context = await site.browser.newContext(desktop);
    const page = await context.newPage();
    await page.goto(`${site.server.url}#solve`);
    await longPuzzle(page);
    // During a run: the value comes while the run still goes.
    await page.click('#start');
    await page.evaluate(() => { location.hash = '#calc'; });
    await page.click('#compute');
    await page.waitForFunction(() => document.querySelector('#result').value !== '', null, { polling: 10 });
    assert.equal(await page.locator('#result').inputValue(), '-5');
    assert.equal(await page.locator('#stop').isDisabled(), false, 'the value waited for the run');
    await page.evaluate(() => { document.querySelector('#stop').click(); });
    // A calculation asked just before a stop is answered all the same.
    await page.fill('#expression', '1+2');
    await page.evaluate(() => {
      location.hash = '#solve';
      document.querySelector('#start').click();
      document.querySelector('#compute').click();
      document.querySelector('#stop').click();
    });
    await page.waitForFunction(() => document.querySelector('#result').value === '3', null, { timeout: 10000 });
    await context.close();
  });
});
