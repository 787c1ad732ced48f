// SPDX-License-Identifier: GPL-3.0-or-later
// What every browser and phone needs of the built site: a module that
// cannot start is said in each view; a minus typed by the ± keys.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { phone, siteForTests } from './support.mjs';

const texts = JSON.parse(readFileSync(new URL('../src/generated/texts.json', import.meta.url), 'utf8'));

const site = siteForTests();

describe('a module that cannot start', () => {
  // The .wasm missing (a failed download) or not WebAssembly at all (what a
  // browser without a feature the module needs reports).
  for (const [name, answer, said] of [
    ['a missing module', { status: 404, body: 'not found' }, texts.kWebModuleDownload],
    ['bytes that are no module', { status: 200, contentType: 'application/wasm', body: 'not a module' }, texts.kWebModuleStart],
  ]) {
    it(`${name} is said in each view`, async () => {
      // The service worker would answer from its own cache.
      const context = await site.browser.newContext({ ...phone, serviceWorkers: 'block' });
      await context.route('**/*.wasm', (route) => route.fulfill(answer));
      // Each view on a load of its own: the note comes from that view's use of the module.
      for (const [view, button] of [['practice', null], ['solve', '开始'], ['calc', '计算']]) {
        const page = await context.newPage();
        await page.goto(`${site.server.url}#${view}`);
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
    const context = await site.browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(`${site.server.url}#solve`);
    const first = page.getByRole('textbox', { name: texts.kNameNumber1, exact: true });
    await first.tap();
    await page.getByRole('button', { name: `${texts.kNameNumber1}：改变正负号` }).tap();
    assert.equal(await first.inputValue(), '-7');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'card-1');
    await page.getByRole('button', { name: `${texts.kNameTarget}：改变正负号` }).tap();
    assert.equal(await page.locator('#target').inputValue(), '-24');

    await page.goto(`${site.server.url}#practice`);
    await page.locator('#settings-line').tap();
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

// Installed before the page's scripts: whether a call came in the task of
// a tap's click (its handlers, the change it makes), not after a reply from
// a worker, which comes in a task of its own: Safari refuses a share, a
// copy or a sound then.
function watchTaps({ share }) {
  window.__calls = [];
  let inTap = false;
  window.addEventListener(
    'click',
    () => {
      inTap = true;
      setTimeout(() => (inTap = false));
    },
    true,
  );
  const record = (what, text) => window.__calls.push({ what, text, inTap });
  if (share) {
    navigator.share = async ({ text }) => record('share', text);
    const original = window.matchMedia.bind(window);
    window.matchMedia = (query) => (query === '(pointer: coarse)' ? { matches: true, media: query } : original(query));
  } else {
    Object.defineProperty(navigator, 'clipboard', {
      value: { writeText: async (text) => record('copy', text), readText: async () => '' },
    });
  }
  const Context = window.AudioContext;
  window.AudioContext = class extends Context {
    constructor() {
      super();
      record('sound');
    }
  };
}

describe('inside the tap', () => {
  for (const [name, share] of [['the share sheet', true], ['the clipboard', false]]) {
    it(`分享结果 reaches ${name} while the tap is handled`, async () => {
      const context = await site.browser.newContext(phone);
      await context.addInitScript(watchTaps, { share });
      const page = await context.newPage();
      await page.goto(`${site.server.url}#practice`);
      await page.getByRole('button', { name: texts.kPracticeDaily.replace(/\s*F\d+$/, '') }).tap();
      await page.waitForFunction(() => !document.querySelector('.card').disabled);
      // The line is taken again after each action: a moment for its reply.
      await page.waitForTimeout(300);
      await page.getByRole('button', { name: texts.kWebShare }).tap();
      await page.waitForFunction(() => window.__calls.some((call) => call.what !== 'sound'));
      const [call] = await page.evaluate(() => window.__calls.filter((c) => c.what !== 'sound'));
      assert.equal(call.what, share ? 'share' : 'copy');
      // The day's number, and the page's own address for whoever reads it.
      assert.match(call.text, /^24点练习 第 \d+ 期：\S+ /);
      assert.ok(call.text.endsWith(` ${site.server.url}`), call.text);
      assert.equal(call.inTap, true, 'called after the tap had passed');
      await context.close();
    });
  }

  it('the sound\'s AudioContext is made in a tap, not when the verdict comes', async () => {
    const context = await site.browser.newContext(phone);
    await context.addInitScript(watchTaps, { share: true });
    const page = await context.newPage();
    await page.goto(`${site.server.url}#practice`);
    await page.getByLabel(texts.kWebSound).tap();
    await page.getByRole('button', { name: texts.kPracticeNext.replace(/\s*F\d+$/, '') }).tap();
    await page.waitForFunction(() => !document.querySelector('.card').disabled);
    await page.locator('#answer').fill('1+1');
    await page.locator('#submit').tap();
    await page.waitForFunction(() => document.querySelector('#verdict').classList.contains('wrong'));
    const sounds = await page.evaluate(() => window.__calls.filter((c) => c.what === 'sound'));
    assert.deepEqual(sounds, [{ what: 'sound', text: undefined, inTap: true }]);
    await context.close();
  });
});

describe('the install', () => {
  it('the manifest has an id, the shortcuts, a maskable icon and screenshots, all served', async () => {
    const manifest = await (await fetch(`${site.server.url}manifest.webmanifest`)).json();
    assert.equal(typeof manifest.id, 'string');
    assert.deepEqual(manifest.shortcuts.map((s) => s.url), ['./#practice', './#daily']);
    const maskable = manifest.icons.filter((icon) => icon.purpose === 'maskable');
    assert.ok(maskable.some((icon) => icon.sizes === '512x512'));
    assert.deepEqual(manifest.screenshots.map((s) => s.form_factor).sort(), ['narrow', 'wide']);
    for (const { src, sizes } of [...maskable, ...manifest.screenshots]) {
      const response = await fetch(new URL(src, site.server.url));
      assert.equal(response.status, 200, src);
      assert.equal(response.headers.get('content-type'), 'image/png', src);
      // A PNG's width and height, in its header.
      const bytes = Buffer.from(await response.arrayBuffer());
      assert.equal(`${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`, sizes, src);
    }
    // Only an install sheet fetches them: no visit's download holds them.
    const worker = await (await fetch(`${site.server.url}sw.js`)).text();
    for (const { src } of [...maskable, ...manifest.screenshots]) assert.ok(!worker.includes(src), `${src} is precached`);
  });

  it('the shortcut to 今日一题 opens 24点练习 with the day\'s hand, once', async () => {
    const context = await site.browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(`${site.server.url}#daily`);
    await page.waitForFunction(() => document.querySelector('#hand-line').textContent.startsWith('今日一题'));
    assert.ok(await page.locator('#view-practice').isVisible());
    assert.equal(new URL(page.url()).hash, '#practice');
    await context.close();
  });
});

describe('解题 on a phone', () => {
  it('says its result once, keeps the empty trace small and brings the results into view', async () => {
    const context = await site.browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(`${site.server.url}#solve`);
    assert.equal(await page.locator('.lead').textContent(), texts.kWebSolveLead);
    await page.getByRole('button', { name: '开始', exact: true }).tap();
    await page.waitForFunction(() => document.querySelector('#solutions').value.includes('=24'));
    await page.waitForTimeout(200);
    const { live, trace, list, screen } = await page.evaluate(() => {
      const live = [...document.querySelectorAll('[aria-live], [role=status], [role=alert]')].filter((node) =>
        node.textContent.includes('有可能解16个'),
      );
      const box = (id) => document.querySelector(id).getBoundingClientRect();
      return { live: live.length, trace: box('#trace').height, list: box('#solutions').bottom, screen: innerHeight };
    });
    assert.equal(live, 1, 'the result is in one live region');
    assert.ok(trace < 100, `the empty trace is ${trace} px high`);
    assert.ok(list <= screen, `the list ends at ${list} px, below the screen's ${screen}`);
    await context.close();
  });
});

describe('polish', () => {
  it('a tap shows no square flash, and 已可离线使用。 goes after a few seconds', async () => {
    const context = await site.browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(`${site.server.url}#practice`);
    const flash = await page.evaluate(() =>
      [...document.querySelectorAll('button, a')].map((node) => getComputedStyle(node).webkitTapHighlightColor),
    );
    assert.deepEqual([...new Set(flash)], ['rgba(0, 0, 0, 0)']);
    await page.waitForFunction((text) => document.querySelector('main > .notice[role=status]').textContent === text,
      texts.kWebOffline);
    await page.waitForFunction(() => document.querySelector('main > .notice[role=status]').textContent === '', null,
      { timeout: 15000 });
    await context.close();
  });
});
