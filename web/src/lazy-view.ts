// SPDX-License-Identifier: GPL-3.0-or-later
// A view whose code (and what it needs, as the rooms' SDK) is fetched only
// when it is first opened, so that the site's first visit stays small.
import { element } from './dom';
import { texts } from './texts';

export function lazyView(id: string, name: string, load: (root: HTMLElement) => Promise<void>): HTMLElement {
  const root = element('section', { id: `view-${id}`, class: 'view', 'aria-label': name },
    element('p', { class: 'notice' }, texts.kWebLoading));
  load(root).catch((error: unknown) => {
    console.error(error);
    root.replaceChildren(element('p', { class: 'notice trouble', role: 'alert' }, texts.kWebModuleDownload));
  });
  return root;
}
