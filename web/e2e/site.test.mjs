// SPDX-License-Identifier: GPL-3.0-or-later
// The built site in Chromium at a phone's viewport (touch) and a desktop's.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { desktop, phone, siteForTests } from './support.mjs';
import { solveByTaps } from './play.mjs';

const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const texts = JSON.parse(readFileSync(new URL('../src/generated/texts.json', import.meta.url), 'utf8'));
// The deal button's name: its text without the key ("发牌 F2").
const nextName = texts.kPracticeNext.replace(/\s*F\d+$/, '');

// The 16 solutions of the default puzzle, as tavimo-cli solve 7 -7 3 -3 lists them.
const kDefaultSolutions = [
  '7*(3+(-3)/(-7))=24', '7*(3+((-3)/(-7)))=24', '7*((-3)/(-7)+3)=24', '7*(((-3)/(-7))+3)=24',
  '(-7)*((-3)/7-3)=24', '(-7)*(((-3)/7)-3)=24', '(-7)*((-3)-3/7)=24', '(-7)*((-3)-(3/7))=24',
  '(3+(-3)/(-7))*7=24', '(3+((-3)/(-7)))*7=24', '((-3)/7-3)*(-7)=24', '(((-3)/7)-3)*(-7)=24',
  '((-3)/(-7)+3)*7=24', '(((-3)/(-7))+3)*7=24', '((-3)-3/7)*(-7)=24', '((-3)-(3/7))*(-7)=24',
].join('\n');

const site = siteForTests();

async function open(options, view = '#solve') {
  const context = await site.browser.newContext(options);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${site.server.url}${view}`);
  return { context, page, errors };
}

async function tapOrClick(page, locator, touch) {
  if (touch) await locator.tap();
  else await locator.click();
}

/** Plays the dealt hand to its end by pressing cards and operators. */
async function playHand(page, touch) {
  await page.waitForFunction(() => !document.querySelector('.card').disabled);
  const cards = await page.locator('.card').allTextContents();
  const target = await page.locator('#practice-target').inputValue();
  const taps = solveByTaps(cards, target);
  assert.ok(taps, `no way found for ${cards} to ${target}`);
  const names = { '+': '加', '-': '减', '*': '乘', '/': '除' };
  for (const [first, op, second] of taps) {
    await tapOrClick(page, page.locator(`.card[data-slot="${first}"]`), touch);
    await tapOrClick(page, page.getByRole('button', { name: names[op], exact: true }), touch);
    await tapOrClick(page, page.locator(`.card[data-slot="${second}"]`), touch);
  }
  await page.waitForFunction(() => document.querySelector('#verdict').classList.contains('right'));
}

for (const [name, options] of [['phone', phone], ['desktop', desktop]]) {
  const touch = name === 'phone';
  describe(`at the ${name}'s viewport`, () => {
    it('解题 lists the default puzzle as the command line does, and fits the width', async () => {
      const { context, page, errors } = await open(options);
      await tapOrClick(page, page.getByRole('button', { name: '开始', exact: true }), touch);
      const list = page.getByRole('textbox', { name: texts.kNameSolutionList });
      await page.waitForFunction(() => document.querySelector('#solutions').value.includes('=24'));
      assert.equal(await list.inputValue(), kDefaultSolutions);
      assert.equal(await page.locator('#status').textContent(), '找解结束!找了16896种可能。有可能解16个!');
      const width = await page.evaluate(() => document.documentElement.scrollWidth);
      assert.ok(width <= options.viewport.width, `the page is ${width} px wide`);
      // The distinct view: one line per formula.
      await tapOrClick(page, page.getByLabel(texts.kDistinctOnly), touch);
      assert.ok((await list.inputValue()).split('\n').length < 16);
      assert.deepEqual(errors, []);
      await context.close();
    });

    it('计算器 shows the value, and the failure text', async () => {
      const { context, page } = await open(options, '#calc');
      await tapOrClick(page, page.getByRole('button', { name: '计算', exact: true }), touch);
      const result = page.getByRole('textbox', { name: texts.kNameResult });
      await page.waitForFunction(() => document.querySelector('#result').value !== '');
      assert.equal(await result.inputValue(), '-5');
      await page.getByRole('textbox', { name: texts.kNameExpression }).fill('1/(3-3)');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => document.querySelector('#result').value !== '-5');
      assert.equal(await result.inputValue(), texts.kCalculatorFailure);
      await context.close();
    });

    it('24点练习 plays a hand by presses, with 撤销', async () => {
      const { context, page, errors } = await open(options, '#practice');
      await tapOrClick(page, page.getByRole('button', { name: nextName }), touch);
      await page.waitForFunction(() => !document.querySelector('.card').disabled);
      const before = await page.locator('.card').allTextContents();
      await tapOrClick(page, page.getByRole('button', { name: `牌1: ${before[0]}` }), touch);
      await tapOrClick(page, page.getByRole('button', { name: '乘', exact: true }), touch);
      await tapOrClick(page, page.getByRole('button', { name: `牌2: ${before[1]}` }), touch);
      await page.waitForFunction(() => document.querySelector('.card[data-slot="0"]').hidden);
      await tapOrClick(page, page.getByRole('button', { name: '撤销' }), touch);
      await page.waitForFunction(() => !document.querySelector('.card[data-slot="0"]').hidden);
      assert.deepEqual(await page.locator('.card').allTextContents(), before);
      await playHand(page, touch);
      const summary = await page.getByRole('region', { name: '统计' }).textContent();
      assert.match(summary, /已解 1 /);
      assert.deepEqual(errors, []);
      await context.close();
    });

    it('fits every view in the width, with controls at least 44 px high', async () => {
      const { context, page } = await open(options);
      // A phone from 360 to 430 px wide.
      const widths = touch ? [360, 390, 430] : [options.viewport.width];
      for (const [view, widthNow] of ['solve', 'calc', 'practice'].flatMap((v) => widths.map((w) => [v, w]))) {
        await page.setViewportSize({ width: widthNow, height: options.viewport.height });
        await page.goto(`${site.server.url}#${view}`);
        await page.waitForSelector(`#view-${view}`);
        const { width, small } = await page.evaluate((id) => {
          const root = document.getElementById(id);
          const controls = root.querySelectorAll('button, select, input:not([type=checkbox]):not([type=file]), label.option');
          const small = [...controls]
            .filter((c) => c.offsetParent !== null && c.getBoundingClientRect().height < 44)
            .map((c) => c.id || c.textContent);
          return { width: document.documentElement.scrollWidth, small };
        }, `view-${view}`);
        assert.ok(width <= widthNow, `${view} is ${width} px wide at ${widthNow}`);
        assert.deepEqual(small, [], `${view}: controls under 44 px`);
      }
      await context.close();
    });

    it('has nothing serious or critical for axe on any view', async () => {
      const { context, page } = await open(options);
      for (const view of ['#solve', '#calc', '#practice']) {
        await page.goto(`${site.server.url}${view}`);
        await page.waitForSelector(`#view-${view.slice(1)}`);
        await page.addScriptTag({ content: axeSource });
        const violations = await page.evaluate(async () => {
          const result = await window.axe.run(document, { resultTypes: ['violations'] });
          return result.violations
            .filter((v) => v.impact === 'serious' || v.impact === 'critical')
            .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
        });
        assert.deepEqual(violations, [], `${view}: ${violations.join('; ')}`);
      }
      await context.close();
    });
  });
}

describe('on the desktop', () => {
  it('a long run shows its progress and stops, and the next run goes', async () => {
    const { context, page } = await open(desktop);
    await page.selectOption('#card-count', '6');
    for (const [n, value] of ['1', '2', '3', '4', '5', '6'].entries()) await page.fill(`#card-${n + 1}`, value);
    // Stopped while it runs, whatever the machine's speed: in one task.
    const moving = await page.evaluate(() => {
      document.querySelector('#start').click();
      const running = !document.querySelector('#stop').disabled;
      const indeterminate = !document.querySelector('#progress').hasAttribute('value');
      document.querySelector('#stop').click();
      return running && indeterminate;
    });
    assert.ok(moving, 'the run showed it was going');
    await page.waitForFunction(() => !document.querySelector('#start').disabled);
    // Stopped before its list was built: it found nothing yet, and says so.
    assert.equal(await page.locator('#message').textContent(), texts.kWebStoppedNone);
    await page.selectOption('#card-count', '4');
    for (const [n, value] of ['7', '-7', '3', '-3'].entries()) await page.fill(`#card-${n + 1}`, value);
    await page.click('#start');
    await page.waitForFunction(() => document.querySelector('#solutions').value.includes('=24'));
    assert.equal(await page.locator('#solutions').inputValue(), kDefaultSolutions);
    assert.equal(await page.locator('#progress').evaluate((bar) => bar.value === bar.max), true);
    await context.close();
  });

  it('two tabs add up, and the day\'s hand counts once', async () => {
    const context = await site.browser.newContext(desktop);
    const [first, second] = [await context.newPage(), await context.newPage()];
    for (const page of [first, second]) await page.goto(`${site.server.url}#practice`);
    for (const page of [first, second]) {
      await page.click('#next');
      await playHand(page, false);
    }
    await first.reload();
    await first.waitForFunction(() => /已解 2 /.test(document.querySelector('#summary').textContent));

    await first.click('#daily');
    await first.waitForFunction(() => !document.querySelector('.card').disabled);
    await second.click('#daily');
    // The tab played a hand before: wait for the day's own hand line.
    await second.waitForFunction(() => document.querySelector('#hand-line').textContent.startsWith('今日一题'));
    const notCounted = await second.locator('#view-practice').textContent();
    assert.ok(notCounted.includes(texts.kPracticeDailyReplay) || notCounted.includes(texts.kPracticeNotCounted),
      'the second tab plays the day\'s hand without counting it');
    await playHand(first, false);
    await playHand(second, false);
    await first.reload();
    await first.waitForFunction(() => /已解 3 /.test(document.querySelector('#summary').textContent));
    await context.close();
  });

  it('24点练习 plays by the desktop window\'s keys, and shares the day\'s result', async () => {
    const context = await site.browser.newContext(desktop);
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    const page = await context.newPage();
    await page.goto(`${site.server.url}#practice`);
    await page.waitForSelector('#view-practice');
    await page.locator('#hand-line').click();
    await page.keyboard.press('F5');
    await page.waitForFunction(() => !document.querySelector('.card').disabled);
    const cards = await page.locator('.card').allTextContents();
    await page.keyboard.press('1');
    await page.keyboard.press('+');
    await page.keyboard.press('2');
    await page.waitForFunction(() => document.querySelector('.card[data-slot="0"]').hidden);
    assert.equal(await page.locator('.card[data-slot="1"]').textContent(), `${Number(cards[0]) + Number(cards[1])}`);
    await page.keyboard.press('Backspace');
    await page.waitForFunction(() => !document.querySelector('.card[data-slot="0"]').hidden);
    await page.keyboard.press('Alt+E');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'answer');
    await playHand(page, false);
    await page.click('#share');
    await page
      .waitForFunction(() => document.querySelector('#verdict').textContent.startsWith('24点练习'), null, { timeout: 10000 })
      .catch(async (error) => {
        throw new Error(`the verdict reads "${await page.locator('#verdict').textContent()}": ${error.message}`);
      });
    const line = await page.evaluate(() => navigator.clipboard.readText());
    assert.match(line, /^24点练习 第 \d+ 期：已解，\d+(\.\d)? 秒，/);
    await context.close();
  });

  it('loads again with no network after the first visit', async () => {
    const { context, page } = await open(desktop);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
    });
    await page.reload();
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await context.setOffline(true);
    await page.reload();
    await page.click('#start');
    await page.waitForFunction(() => document.querySelector('#solutions').value.includes('=24'));
    assert.equal(await page.locator('#solutions').inputValue(), kDefaultSolutions);
    await context.close();
  });
});
