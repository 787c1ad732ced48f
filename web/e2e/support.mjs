// SPDX-License-Identifier: GPL-3.0-or-later
// The built site served on a free port of 127.0.0.1, and Debian's Chromium
// (or the one on PATH, or TAVIMO_CHROMIUM) driven through playwright-core.
import { existsSync } from 'node:fs';
import { delimiter, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { preview } from 'vite';
import { chromium } from 'playwright-core';
import { after, before } from 'node:test';

const site = fileURLToPath(new URL('..', import.meta.url));

export async function serveSite() {
  const server = await preview({
    root: site,
    logLevel: 'error',
    preview: { host: '127.0.0.1', port: 0, strictPort: false, open: false },
  });
  const address = server.httpServer.address();
  return { url: `http://127.0.0.1:${address.port}/`, close: () => server.close() };
}

export function chromiumPath() {
  if (process.env.TAVIMO_CHROMIUM) return process.env.TAVIMO_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = join(dir, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  return '/usr/bin/chromium';
}

export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-gpu',
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    ],
  });
}

export const phone = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
  locale: 'zh-CN',
};
export const desktop = { viewport: { width: 1280, height: 800 }, locale: 'zh-CN' };
export const landscape = { ...phone, viewport: { width: 844, height: 390 } };

/** Opens 24点练习's folded settings, for a test that changes them. */
export async function openSettings(page) {
  await page.evaluate(() => {
    document.querySelector('#settings').open = true;
  });
}

/**
 * The built site and a browser for the tests of one file, started before
 * them and stopped after: `site.server.url`, `site.browser.newContext()`.
 */
export function siteForTests() {
  const held = { server: null, browser: null };
  before(async () => {
    held.server = await serveSite();
    held.browser = await launch();
  });
  after(async () => {
    await held.browser?.close();
    await held.server?.close();
  });
  return held;
}
