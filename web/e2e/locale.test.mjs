// SPDX-License-Identifier: GPL-3.0-or-later
// A decimal-comma locale: every view takes and shows the regional
// separator, as the desktop does, 例子 and 24点练习 included.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { desktop, openSettings, siteForTests } from './support.mjs';

const texts = JSON.parse(readFileSync(new URL('../src/generated/texts.json', import.meta.url), 'utf8'));

const site = siteForTests();

describe('under de-DE', () => {
  it('例子, the calculator and 24点练习 follow the comma', async () => {
    const context = await site.browser.newContext({ ...desktop, locale: 'de-DE' });
    const page = await context.newPage();
    await page.goto(`${site.server.url}#solve`);
    await page.click('#example');
    await page.waitForFunction(() => !document.querySelector('#start').disabled &&
      document.querySelector('#status').textContent.startsWith('找解结束'));
    assert.equal(await page.locator('#card-4').inputValue(), '3,5');
    assert.equal(await page.locator('#status').textContent(), '找解结束!找了16896种可能。有可能解48个!');

    await page.goto(`${site.server.url}#calc`);
    await page.fill('#expression', '7/2');
    await page.click('#compute');
    await page.waitForFunction(() => document.querySelector('#result').value !== '');
    assert.equal(await page.locator('#result').inputValue(), '3,5');

    await page.goto(`${site.server.url}#practice`);
    await page.waitForFunction(() => document.querySelector('#summary').textContent !== '');
    await openSettings(page);
    await page.fill('#practice-target', '2,5');
    await page.click('#next');
    await page.waitForFunction(() => !document.querySelector('.card').disabled);
    assert.notEqual(await page.locator('#verdict').textContent(), texts.kPracticeTargetInvalid);
    assert.match(await page.locator('#hand-line').textContent(), /2,5/);
    await context.close();
  });
});
