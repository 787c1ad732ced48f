// SPDX-License-Identifier: GPL-3.0-or-later
// What every browser and phone needs of the built site: a module that
// cannot start is said in each view; a minus typed by the ± keys.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { launch, phone, serveSite } from './support.mjs';

const texts = JSON.parse(readFileSync(new URL('../src/generated/texts.json', import.meta.url), 'utf8'));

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

describe('a module that cannot start', () => {
  // The .wasm missing (a failed download) or not WebAssembly at all (what a
  // browser without a feature the module needs reports).
  for (const [name, answer, said] of [
    ['a missing module', { status: 404, body: 'not found' }, texts.kWebModuleDownload],
    ['bytes that are no module', { status: 200, contentType: 'application/wasm', body: 'not a module' }, texts.kWebModuleStart],
  ]) {
    it(`${name} is said in each view`, async () => {
      // The service worker would answer from its own cache.
      const context = await browser.newContext({ ...phone, serviceWorkers: 'block' });
      await context.route('**/*.wasm', (route) => route.fulfill(answer));
      // Each view on a load of its own: the note comes from that view's use of the module.
      for (const [view, button] of [['practice', null], ['solve', '开始'], ['calc', '计算']]) {
        const page = await context.newPage();
        await page.goto(`${server.url}#${view}`);
        if (button) await page.getByRole('button', { name: button, exact: true }).tap();
        await page.waitForFunction(() => document.querySelector('#module-trouble')?.textContent !== '');
        const note = page.locator('#module-trouble');
        assert.equal(await note.textContent(), said, view);
        assert.ok(await note.isVisible(), view);
        if (view === 'solve') {
          await page.waitForFunction(() => document.querySelector('#message').textContent !== '');
          assert.equal(await page.locator('#message').textContent(), said);
        }
        await page.close();
      }
      await context.close();
    });
  }
});

describe('the ± keys', () => {
  it('turn the sign of the solver\'s boxes and the practice\'s target, the keypad kept open', async () => {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(server.url);
    const first = page.getByRole('textbox', { name: texts.kNameNumber1, exact: true });
    await first.tap();
    await page.getByRole('button', { name: `${texts.kNameNumber1}：改变正负号` }).tap();
    assert.equal(await first.inputValue(), '-7');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'card-1');
    await page.getByRole('button', { name: `${texts.kNameTarget}：改变正负号` }).tap();
    assert.equal(await page.locator('#target').inputValue(), '-24');

    await page.goto(`${server.url}#practice`);
    await page.getByRole('button', { name: `${texts.kPracticeTarget}：改变正负号` }).tap();
    assert.equal(await page.locator('#practice-target').inputValue(), '-24');
    // The session took it: the next showing of its choices keeps it.
    await page.getByRole('button', { name: texts.kPracticeNext.replace(/\s*F\d+$/, '') }).tap();
    await page.waitForFunction(() => !document.querySelector('.card').disabled);
    await page.locator('#hand-line').tap();
    await page.waitForTimeout(700);
    assert.equal(await page.locator('#practice-target').inputValue(), '-24');
    await context.close();
  });
});
