// SPDX-License-Identifier: GPL-3.0-or-later
// The page: one entry per view (解题, 计算器, 24点练习), the view chosen by the
// address's #fragment so that reloading or sharing keeps it.
import './style.css';
import './phone.css';
import { registerSW } from 'virtual:pwa-register';
import { texts } from './texts';
import { element } from './dom';
import { Engine } from './engine';
import { solveView } from './solve-view';
import { calcView } from './calc-view';
import { practiceView } from './practice-view';
import { moduleTroubleNote } from './module-trouble';
import { sayForAWhile } from './notice';

// The installed app's shortcut to 今日一题: 24点练习 with the day's hand dealt,
// once (the address then reads #practice, so that a reload does not deal).
const daily = location.hash === '#daily';
if (daily) history.replaceState(null, '', '#practice');
const engine = new Engine();
engine.warm();
const views = [
  { id: 'solve', name: texts.kWebSolveView, make: () => solveView(engine) },
  { id: 'calc', name: texts.kWebCalculatorView, make: () => calcView(engine) },
  { id: 'practice', name: texts.kPracticeCaption, make: () => practiceView({ daily }) },
];

const nav = document.getElementById('views')!;
const main = document.getElementById('main')!;
document.getElementById('loading')?.remove();
main.append(moduleTroubleNote());
const notice = element('p', { class: 'notice', role: 'status' });

const made = new Map<string, HTMLElement>();
const links = new Map<string, HTMLAnchorElement>();
for (const view of views) {
  const link = element('a', { href: `#${view.id}`, id: `tab-${view.id}` }, view.name);
  links.set(view.id, link);
  nav.append(link);
}

function show(): void {
  const wanted = location.hash.slice(1);
  const view = views.find((v) => v.id === wanted) ?? views[0];
  for (const v of views) {
    const link = links.get(v.id)!;
    if (v === view) link.setAttribute('aria-current', 'page');
    else link.removeAttribute('aria-current');
    made.get(v.id)?.toggleAttribute('hidden', v !== view);
  }
  if (!made.has(view.id)) {
    const root = view.make();
    made.set(view.id, root);
    main.insertBefore(root, notice);
  }
  document.title = view === views[0] ? texts.kApplicationTitle : `${view.name} - ${texts.kApplicationTitle}`;
}
main.append(notice);
window.addEventListener('hashchange', show);
show();

// A new version is taken when the player says so, between hands: the page
// is never reloaded under a hand in play, not even when the player of
// another tab takes the new version (it then waits here for its button).
let accepted = false;
let active = false;
const prompt = () => {
  if (document.getElementById('reload')) return;
  const reload = element('button', { type: 'button', id: 'reload' }, texts.kWebReload);
  reload.addEventListener('click', () => {
    reload.disabled = true;
    accepted = true;
    if (active) location.reload();
    else void updateSW(true);
  });
  notice.replaceChildren(texts.kWebUpdated, ' ', reload);
};
const updateSW = registerSW({
  immediate: true,
  onOfflineReady() {
    sayForAWhile(notice, texts.kWebOffline);
  },
  onNeedRefresh: prompt,
  // The new version controls the page now.
  onNeedReload() {
    active = true;
    if (accepted) location.reload();
    else prompt();
  },
});
