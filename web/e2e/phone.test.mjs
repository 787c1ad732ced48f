// SPDX-License-Identifier: GPL-3.0-or-later
// What every browser and phone needs of the built site: a module that
// cannot start is said in each view.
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
