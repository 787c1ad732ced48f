// SPDX-License-Identifier: GPL-3.0-or-later
// The default puzzle and a dealt hand in Debian's Firefox (firefox-esr),
// where it is installed; over WebDriver BiDi, which Node has a WebSocket
// for from version 22 (or 20 with --experimental-websocket).
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { serveSite } from './support.mjs';
import { firefoxPath, launchFirefox } from './firefox.mjs';
import { solveByTaps } from './play.mjs';

const executable = firefoxPath();
const skip = !executable ? 'no firefox-esr installed' : typeof WebSocket === 'undefined' ? 'no WebSocket in this Node' : false;

const kDefaultSolutions = [
  '7*(3+(-3)/(-7))=24', '7*(3+((-3)/(-7)))=24', '7*((-3)/(-7)+3)=24', '7*(((-3)/(-7))+3)=24',
  '(-7)*((-3)/7-3)=24', '(-7)*(((-3)/7)-3)=24', '(-7)*((-3)-3/7)=24', '(-7)*((-3)-(3/7))=24',
  '(3+(-3)/(-7))*7=24', '(3+((-3)/(-7)))*7=24', '((-3)/7-3)*(-7)=24', '(((-3)/7)-3)*(-7)=24',
  '((-3)/(-7)+3)*7=24', '(((-3)/(-7))+3)*7=24', '((-3)-3/7)*(-7)=24', '((-3)-(3/7))*(-7)=24',
].join('\n');

describe('in Firefox', { skip }, () => {
  let server;
  let firefox;
  let context;
  before(async () => {
    server = await serveSite();
    firefox = await launchFirefox(executable);
    context = (await firefox.send('browsingContext.getTree', {})).contexts[0].context;
  });
  after(async () => {
    await firefox?.close();
    await server?.close();
  });
  const open = (view) => firefox.send('browsingContext.navigate', { context, url: `${server.url}#${view}`, wait: 'complete' });
  // The page's answer once `body` (a function's text) gives one, polled.
  const when = async (body) => {
    const reply = await firefox.send('script.evaluate', {
      expression: `new Promise((done, fail) => { const at = Date.now(); const poll = () => { try { const v = (${body})();
        if (v !== null && v !== undefined) return done(JSON.stringify(v)); } catch (e) { return fail(e); }
        if (Date.now() - at > 20000) return fail(new Error('timed out')); setTimeout(poll, 50); }; poll(); })`,
      target: { context },
      awaitPromise: true,
    });
    if (reply.type !== 'success') throw new Error(JSON.stringify(reply.exceptionDetails?.text ?? reply));
    return JSON.parse(reply.result.value);
  };

  it('lists the default puzzle\'s 16 solutions as the command line does', async () => {
    await open('solve');
    await when(`() => { const b = document.querySelector('#start'); return b ? (b.click(), true) : null; }`);
    const list = await when(`() => { const v = document.querySelector('#solutions').value; return v.includes('=24') ? v : null; }`);
    assert.equal(list, kDefaultSolutions);
  });

  it('deals a hand of four cards of 1 to 13 that has a solution', async () => {
    await open('practice');
    // The session's first view, then the deal.
    await when(`() => document.querySelector('#summary')?.textContent || null`);
    await when(`() => (document.querySelector('#next').click(), true)`);
    const cards = await when(`() => { const c = [...document.querySelectorAll('.card')];
      return c.some((n) => n.disabled || n.textContent === '?') ? null : c.map((n) => n.textContent); }`);
    assert.equal(cards.length, 4);
    for (const card of cards) assert.ok(/^\d+$/.test(card) && card >= 1 && card <= 13, card);
    assert.ok(solveByTaps(cards, '24'), cards.join());
    assert.equal(await when(`() => document.querySelector('#module-trouble').textContent`), '');
  });
});
