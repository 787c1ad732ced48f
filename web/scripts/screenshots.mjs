// SPDX-License-Identifier: GPL-3.0-or-later
// The install sheet's screenshots (web/install/screenshot-*.png, named in
// the manifest): a phone's 24点练习 with a hand dealt, and a desktop's 解题
// with the default puzzle solved, taken from the built site in Debian's
// Chromium. Run again after the page changes:
//   web/scripts/web.sh build && node web/scripts/screenshots.mjs
import { fileURLToPath } from 'node:url';
import { desktop, launch, phone, serveSite } from '../e2e/support.mjs';

const install = fileURLToPath(new URL('../install/', import.meta.url));
const server = await serveSite();
const browser = await launch();
try {
  for (const [file, options, view] of [
    ['screenshot-narrow.png', phone, 'practice'],
    ['screenshot-wide.png', desktop, 'solve'],
  ]) {
    // At one pixel per CSS pixel: the sizes the manifest gives.
    const context = await browser.newContext({ ...options, deviceScaleFactor: 1, colorScheme: 'light' });
    const page = await context.newPage();
    await page.goto(`${server.url}#${view}`);
    if (view === 'practice') {
      await page.click('#next');
      await page.waitForFunction(() => !document.querySelector('.card').disabled);
    } else {
      await page.click('#start');
      await page.waitForFunction(() => document.querySelector('#solutions').value.includes('=24'));
    }
    // The offline notice and the storage note come and go: not in the picture.
    await page.addStyleTag({ content: '.notice { visibility: hidden; }' });
    await page.screenshot({ path: `${install}${file}` });
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
