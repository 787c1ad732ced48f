// SPDX-License-Identifier: GPL-3.0-or-later
// A new version of the site: the open page is not reloaded under the
// player; it says there is one and reloads when the player says so.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { desktop, launch } from './support.mjs';

const texts = JSON.parse(readFileSync(new URL('../src/generated/texts.json', import.meta.url), 'utf8'));
const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// A copy of the site that the test can change, served as it stands on disk.
let folder;
let server;
let url;
let browser;
before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'tavimo-site-'));
  cpSync(fileURLToPath(new URL('../dist', import.meta.url)), folder, { recursive: true });
  server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://host').pathname)).replace(/^(\.\.[/\\])+/, '');
    const file = join(folder, path.endsWith('/') ? `${path}index.html` : path);
    try {
      const body = readFileSync(file);
      response.writeHead(200, { 'content-type': kTypes[extname(file)] ?? 'application/octet-stream',
        'cache-control': 'no-cache' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await new Promise((resolve) => server?.close(resolve));
  rmSync(folder, { recursive: true, force: true });
});

describe('a new version', () => {
  it('waits for the player, who reloads with its button', async () => {
    const context = await browser.newContext(desktop);
    const page = await context.newPage();
    await page.goto(`${url}#practice`);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
    });
    await page.reload();
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await page.click('#next');
    await page.waitForFunction(() => !document.querySelector('.card').disabled);
    const cards = await page.locator('.card').allTextContents();
    await page.evaluate(() => { window.tavimoMark = 'the same page'; });

    appendFileSync(join(folder, 'sw.js'), '\n// the next version\n');
    await page.evaluate(async () => {
      await (await navigator.serviceWorker.getRegistration()).update();
    });
    await page.waitForSelector('#reload', { timeout: 10000 });
    assert.match(await page.locator('.notice[role="status"]').textContent(), new RegExp(texts.kWebUpdated));
    // A while later the hand is still the one in play.
    await page.waitForTimeout(1500);
    assert.equal(await page.evaluate(() => window.tavimoMark), 'the same page');
    assert.deepEqual(await page.locator('.card').allTextContents(), cards);

    await Promise.all([page.waitForEvent('load'), page.click('#reload')]);
    assert.equal(await page.evaluate(() => window.tavimoMark), undefined);
    await context.close();
  });
});
