// SPDX-License-Identifier: GPL-3.0-or-later
// 24点练习's state across deals, reloads and imports: the verdict on the
// page is the session's, the day's hand is never left in play by a page
// that went, the day streak shows from the first showing, and an import
// is checked and confirmed before it replaces anything.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { desktop, openSettings, siteForTests } from './support.mjs';
import { playHandByClicks, solveByTaps } from './play.mjs';

const texts = JSON.parse(readFileSync(new URL('../src/generated/texts.json', import.meta.url), 'utf8'));

const site = siteForTests();

async function practicePage(context) {
  const page = await context.newPage();
  await page.goto(`${site.server.url}#practice`);
  await page.waitForFunction(() => document.querySelector('#summary').textContent !== '');
  return page;
}

/** The tab goes with no word (no pagehide), as a phone drops a tab or a renderer crashes. */
async function drop(context, page) {
  const cdp = await context.newCDPSession(page);
  // The answer never comes: the page is gone.
  void cdp.send('Page.crash').catch(() => undefined);
  await new Promise((resolve) => setTimeout(resolve, 500));
}

const verdictOf = (page) => page.locator('#verdict').textContent();

describe('24点练习 in the browser', () => {
  it('clears a verdict that the session cleared', async () => {
    const context = await site.browser.newContext(desktop);
    const page = await practicePage(context);
    // A refused target, then a good one: the refusal goes with the deal.
    await openSettings(page);
    await page.fill('#practice-target', 'abc');
    await page.click('#next');
    await page.waitForFunction((text) => document.querySelector('#verdict').textContent === text,
      texts.kPracticeTargetInvalid);
    await page.fill('#practice-target', '24');
    await page.click('#next');
    await page.waitForFunction(() => !document.querySelector('.card').disabled);
    await page.waitForTimeout(300);
    assert.equal(await verdictOf(page), '');
    // A right answer, then the next hand: nothing stands over the new hand.
    await playHandByClicks(page);
    await page.click('#next');
    await page.waitForFunction(() => document.querySelector('#time').textContent.startsWith('用时 0 '));
    await page.waitForTimeout(300);
    assert.equal(await verdictOf(page), '');
    // A refused press, then 撤销: the refusal goes with the step.
    const cards = await page.locator('.card').allTextContents();
    await page.fill('#answer', `${cards[0]}+${cards[0]}+${cards[1]}+${cards[2]}`);
    await page.click('#submit');
    await page.waitForFunction(() => document.querySelector('#verdict').classList.contains('wrong'));
    await page.click('.card[data-slot="0"]');
    await page.click('.operator[data-op="+"]');
    await page.click('.card[data-slot="1"]');
    await page.waitForFunction(() => document.querySelector('.card[data-slot="0"]').hidden);
    await page.click('#undo');
    await page.waitForFunction(() => !document.querySelector('.card[data-slot="0"]').hidden);
    await page.waitForTimeout(300);
    assert.equal(await verdictOf(page), '');
    await context.close();
  });

  it('keeps a hand in play when the page is hidden and dropped, and the next page takes it back', async () => {
    const context = await site.browser.newContext(desktop);
    const page = await practicePage(context);
    await page.click('#daily');
    await page.waitForFunction(() => !document.querySelector('.card').disabled);
    await page.click('.card[data-slot="0"]');
    await page.click('.operator[data-op="+"]');
    await page.click('#hint');
    await page.waitForFunction(() => document.querySelectorAll('#notes li').length === 1);
    const cards = await page.locator('.card').allTextContents();
    const built = await page.locator('#built').textContent();
    assert.notEqual(built, '');
    await page.waitForTimeout(1100);
    // Hidden, as before a phone drops the tab; then dropped, with no word.
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForFunction(() => document.querySelector('.card').textContent === '?');
    await drop(context, page);
    const again = await practicePage(context);
    await again.waitForFunction((text) => document.querySelector('#verdict').textContent === text,
      texts.kPracticeResumed);
    assert.deepEqual(await again.locator('.card').allTextContents(), cards);
    assert.equal(await again.locator('#built').textContent(), built);
    assert.equal(await again.locator('#notes li').count(), 1);
    assert.match(await again.locator('#time').textContent(), /^用时 [1-9]/);
    // The streak and the day stand: nothing was skipped.
    assert.match(await again.locator('#summary').textContent(), /跳过 0 手/);
    await context.close();
  });

  for (const how of ['reload', 'close']) {
    it(`keeps the day's hand in play across a ${how} at once after a press, the streak standing`, async () => {
      const context = await site.browser.newContext(desktop);
      let page = await practicePage(context);
      await page.click('#daily');
      await page.waitForFunction(() => !document.querySelector('.card').disabled);
      await page.click('.card[data-slot="0"]');
      await page.waitForFunction(() => document.querySelector('.card[data-slot="0"]').getAttribute('aria-pressed') === 'true');
      const cards = await page.locator('.card').allTextContents();
      if (how === 'reload') {
        await page.reload();
        await page.waitForFunction(() => document.querySelector('#summary').textContent !== '');
      } else {
        await page.close();
        page = await practicePage(context);
      }
      await page.waitForFunction((text) => document.querySelector('#verdict').textContent === text,
        texts.kPracticeResumed);
      assert.deepEqual(await page.locator('.card').allTextContents(), cards);
      assert.equal(await page.locator('.card[data-slot="0"]').getAttribute('aria-pressed'), 'true');
      assert.match(await page.locator('#summary').textContent(), /跳过 0 手/);
      await context.close();
    });
  }

  it('ends the day\'s hand that a page left in play and did not keep, and says so truly', async () => {
    const context = await site.browser.newContext(desktop);
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    // A store of the first version, with today's hand in play and no hand
    // kept: what a page of that version left when it went mid-hand.
    const blank = await context.newPage();
    await blank.route('**/blank', (route) => route.fulfill({ body: '<html></html>', contentType: 'text/html' }));
    await blank.goto(`${site.server.url}blank`);
    await blank.evaluate(() => new Promise((done) => {
      const now = new Date();
      const pad = (n) => `${n}`.padStart(2, '0');
      const day = `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
      const open = indexedDB.open('tavimo', 1);
      open.onupgradeneeded = () => open.result.createObjectStore('practice');
      open.onsuccess = () => {
        const write = open.result.transaction('practice', 'readwrite');
        write.objectStore('practice').put({ [`daily/${day}/state`]: 'playing' }, 'entries');
        write.oncomplete = () => {
          open.result.close();
          done();
        };
      };
    }));
    await blank.close();
    const again = await practicePage(context);
    // The day's attempt ended unsolved: skipped once, and the line says so.
    await again.waitForFunction(() => /跳过 1 手/.test(document.querySelector('#summary').textContent), null,
      { timeout: 5000 }).catch(() => undefined);
    assert.match(await again.locator('#summary').textContent(), /跳过 1 手/);
    await again.click('#share');
    await again.waitForFunction(() => document.querySelector('#verdict').textContent.startsWith('24点练习'));
    const shared = await again.evaluate(() => navigator.clipboard.readText());
    assert.ok(shared.endsWith(`：未解，提示 0 次 ${site.server.url}`), shared);
    // A second tab's day's hand in play is not closed by another tab's load.
    await context.close();

    const two = await site.browser.newContext(desktop);
    const first = await practicePage(two);
    await first.click('#daily');
    await first.waitForFunction(() => !document.querySelector('.card').disabled);
    const second = await practicePage(two);
    await second.waitForTimeout(500);
    assert.doesNotMatch(await second.locator('#summary').textContent(), /跳过 1 手/);
    await playHandByClicks(first);
    await first.waitForFunction(() => /已解 1 /.test(document.querySelector('#summary').textContent));
    await two.close();
  });

  it('shows the day streak from the first showing', async () => {
    const context = await site.browser.newContext(desktop);
    const page = await practicePage(context);
    await page.click('#daily');
    await playHandByClicks(page);
    await page.waitForFunction((text) => document.querySelector('#days').textContent === text,
      texts.kPracticeDaysInARow.replace('{1}', '1'));
    await page.reload();
    await page.waitForFunction(() => /已解 1 /.test(document.querySelector('#summary').textContent));
    assert.equal(await page.locator('#days').textContent(), texts.kPracticeDaysInARow.replace('{1}', '1'));
    await context.close();
  });

  it('imports only what the core reads, and asks before it replaces', async () => {
    const context = await site.browser.newContext(desktop);
    const page = await practicePage(context);
    await page.click('#next');
    await playHandByClicks(page);
    await page.waitForFunction(() => /已解 1 /.test(document.querySelector('#summary').textContent));
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
    const exported = JSON.parse(readFileSync(await download.path(), 'utf8'));
    const folder = mkdtempSync(join(tmpdir(), 'tavimo-import-'));
    const file = (name, value) => {
      const path = join(folder, name);
      writeFileSync(path, typeof value === 'string' ? value : JSON.stringify(value));
      return path;
    };
    const changed = (name, value) => ({ tavimoPractice: { ...exported.tavimoPractice, [name]: value } });
    // Counts the core's reader refuses, a streak beyond the solved hands, a file too large.
    const refused = [
      file('negative.json', changed('practice/solved', '-5')),
      file('nan.json', changed('practice/solved', 'NaN')),
      file('huge.json', changed('practice/solved', '1e308')),
      file('streak.json', changed('practice/bestStreak', '7')),
      file('large.json', { tavimoPractice: Object.fromEntries(
        Array.from({ length: 60000 }, (_, n) => [`junk/key${n}`, 'x'.repeat(8)])) }),
    ];
    for (const path of refused) {
      await page.evaluate(() => { document.querySelector('#storage-note').textContent = ''; });
      await page.setInputFiles('#import-file', path);
      await page.waitForFunction(() => document.querySelector('#storage-note').textContent !== '');
      assert.notEqual(await page.locator('#storage-note').textContent(), '', path);
      assert.equal(await page.locator('#import-dialog').evaluate((d) => d.open), false, path);
    }
    await page.reload();
    await page.waitForFunction(() => /已解 1 /.test(document.querySelector('#summary').textContent));
    // A good file: the dialog says what stands now and what would replace it.
    const older = file('older.json', { tavimoPractice: {} });
    await page.setInputFiles('#import-file', older);
    await page.waitForFunction(() => document.querySelector('#import-dialog').open);
    const question = await page.locator('#import-dialog').textContent();
    assert.match(question, /已解 1 /);
    assert.match(question, /已解 0 /);
    await page.click('#import-cancel');
    await page.reload();
    await page.waitForFunction(() => /已解 1 /.test(document.querySelector('#summary').textContent));
    await page.setInputFiles('#import-file', older);
    await page.waitForFunction(() => document.querySelector('#import-dialog').open);
    await Promise.all([page.waitForEvent('load'), page.click('#import-replace')]);
    await page.waitForFunction(() => /已解 0 /.test(document.querySelector('#summary').textContent));
    await context.close();
  });
});

describe('closing the tab', () => {
  it('waits for the last press to be written', async () => {
    const context = await site.browser.newContext(desktop);
    const page = await practicePage(context);
    await page.click('#next');
    await page.waitForFunction(() => !document.querySelector('.card').disabled);
    // Every press but the last, whose write another tab then holds up.
    const cards = await page.locator('.card').allTextContents();
    const taps = solveByTaps(cards, '24');
    const last = taps.pop();
    for (const [first, op, second] of taps) {
      await page.click(`.card[data-slot="${first}"]`);
      await page.click(`.operator[data-op="${op}"]`);
      await page.click(`.card[data-slot="${second}"]`);
    }
    await page.click(`.card[data-slot="${last[0]}"]`);
    await page.click(`.operator[data-op="${last[1]}"]`);
    const holder = await context.newPage();
    await holder.goto(`${site.server.url}#solve`);
    await holder.evaluate(() => new Promise((held) => {
      void navigator.locks.request('tavimo-practice', () => new Promise((release) => {
        window.releasePractice = release;
        held();
      }));
    }));
    await page.click(`.card[data-slot="${last[2]}"]`);
    let asked = false;
    page.on('dialog', async (dialog) => {
      asked = dialog.type() === 'beforeunload';
      await holder.evaluate(() => window.releasePractice());
      await holder.waitForTimeout(500);
      await dialog.accept();
    });
    const closed = page.waitForEvent('close');
    await page.close({ runBeforeUnload: true });
    // Without the question the tab is gone at once: the lock is let go for the record.
    if (!asked) await holder.evaluate(() => window.releasePractice?.());
    await closed;
    const again = await practicePage(context);
    await again.waitForTimeout(300);
    assert.ok(asked, 'the page asked before it went');
    assert.match(await again.locator('#summary').textContent(), /已解 1 /);
    await context.close();
  });
});
