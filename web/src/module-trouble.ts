// SPDX-License-Identifier: GPL-3.0-or-later
// What the page says when a worker could not start the core's module: one
// note at the top of the page, in whichever view the failure shows.
import { texts } from './texts';
import { element } from './dom';
import { kModuleFailure, type ModuleTroubleKind } from './module-loader';


/** The text for a failed start of the module (as the worker rejected), or null for any other failure. */
export function moduleTroubleText(reason: unknown): string | null {
  if (typeof reason !== 'object' || reason === null || (reason as Error).name !== kModuleFailure) return null;
  switch ((reason as Error).message as ModuleTroubleKind) {
    case 'absent': return texts.kWebModuleAbsent;
    case 'download': return texts.kWebModuleDownload;
    default: return texts.kWebModuleStart;
  }
}

let note: HTMLElement | null = null;

/** The note, shown when a failure reaches the page unhandled. */
export function moduleTroubleNote(): HTMLElement {
  note ??= element('p', { id: 'module-trouble', class: 'notice trouble', role: 'alert', hidden: true });
  return note;
}

/** Shows the note for reason; its text, or null when reason is no failed start. */
export function sayModuleTrouble(reason: unknown): string | null {
  const text = moduleTroubleText(reason);
  if (text === null) return null;
  const shown = moduleTroubleNote();
  if (shown.textContent !== text) {
    shown.textContent = text;
    shown.hidden = false;
  }
  return text;
}

if (typeof window !== 'undefined') {
  window.addEventListener('unhandledrejection', (event) => {
    if (sayModuleTrouble(event.reason) !== null) event.preventDefault();
  });
}
