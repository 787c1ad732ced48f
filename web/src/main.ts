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
import { lazyView } from './lazy-view';

// The installed app's shortcut to 今日一题: 24点练习 with the day's hand dealt,
// once (the address then reads #practice, so that a reload does not deal).
const daily = location.hash === '#daily';
// A same-hands challenge's link (#challenge=TEXT) opens 24点练习 and starts
// it, once, as the day's shortcut deals.
const challengePrefix = '#challenge=';
const challenge = location.hash.startsWith(challengePrefix)
  ? decodeURIComponent(location.hash.slice(challengePrefix.length)) : undefined;
if (daily || challenge !== undefined) history.replaceState(null, '', '#practice');
// The search's worker and its module start with 解题, not with the page: a
// visit that only plays starts the practice worker's alone.
const engine = new Engine();
const views = [
  { id: 'solve', name: texts.kWebSolveView, make: () => {
    engine.warm();
    return solveView(engine);
  } },
  { id: 'calc', name: texts.kWebCalculatorView, make: () => calcView(engine) },
  { id: 'practice', name: texts.kPracticeCaption, make: () => practiceView({ daily, challenge }) },
  // The rooms' SDK comes with these views, fetched when one is opened.
  { id: 'race', name: texts.kRaceView, make: () => lazyView('race', texts.kRaceView,
    (root) => import('./race-view').then((m) => m.raceView(root))) },
  { id: 'duel', name: texts.kDuelView, make: () => lazyView('duel', texts.kDuelView,
    (root) => import('./duel-view').then((m) => m.duelView(root))) },
  { id: 'projector', name: texts.kRaceProjector, tab: false, make: () => lazyView('projector', texts.kRaceProjector,
    (root) => import('./race-view').then((m) => m.projectorView(root))) },
];
// A room's link (#room=CODE) opens 对战, a projector's its own view.
const viewOfAddress: Record<string, string> = { room: 'race', projector: 'projector', challenge: 'practice' };

const nav = document.getElementById('views')!;
const main = document.getElementById('main')!;
document.getElementById('loading')?.remove();
main.append(moduleTroubleNote());
const notice = element('p', { class: 'notice', role: 'status' });

const made = new Map<string, HTMLElement>();
const links = new Map<string, HTMLAnchorElement>();
for (const view of views) {
  if ('tab' in view) continue;
  const link = element('a', { href: `#${view.id}`, id: `tab-${view.id}` }, view.name);
  links.set(view.id, link);
  nav.append(link);
}

// A plain visit opens the view last shown, the game the first time.
const kViewKey = 'tavimo-view';
const rememberedView = (): string => {
  try {
    return localStorage.getItem(kViewKey) ?? 'practice';
  } catch {
    return 'practice';
  }
};

function show(): void {
  const [fragment, argument] = location.hash.slice(1).split('=');
  const wanted = argument === undefined ? fragment : viewOfAddress[fragment];
  const view = views.find((v) => v.id === wanted) ?? views.find((v) => v.id === rememberedView()) ??
    views.find((v) => v.id === 'practice')!;
  // Only a view with a tab is opened again by a plain visit (not a projector).
  if (links.has(view.id)) {
    try {
      localStorage.setItem(kViewKey, view.id);
    } catch {
      // Storage refused: the next visit opens the game.
    }
  }
  for (const v of views) {
    const link = links.get(v.id);
    if (v === view) link?.setAttribute('aria-current', 'page');
    else link?.removeAttribute('aria-current');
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
