// SPDX-License-Identifier: GPL-3.0-or-later
// 计算器: an expression, computed by the same evaluator as the search, its
// value in the calculator's 15 digits or the calculator's failure text.
import { compact, texts } from './texts';
import { element } from './dom';
import type { Engine } from './engine';

export function calcView(engine: Engine): HTMLElement {
  const expression = element('input', {
    id: 'expression',
    value: texts.kCalculatorSample,
    autocomplete: 'off',
    spellcheck: 'false',
    inputmode: 'text',
  });
  const compute = element('button', { type: 'button', id: 'compute', class: 'primary' }, compact(texts.kCalculatorButton1));
  const result = element('input', {
    id: 'result',
    readonly: true,
    placeholder: texts.kCalculatorResultPrompt,
  });
  // Heard through a status region of its own: a box's value changing is
  // not announced by most screen readers.
  const said = element('p', { id: 'result-said', class: 'visually-hidden', role: 'status' });
  const run = async () => {
    const reply = await engine.calc(expression.value);
    result.value = 'value' in reply ? reply.value : reply.failure;
    result.classList.toggle('failed', !('value' in reply));
    said.textContent = result.value;
  };
  compute.addEventListener('click', run);
  expression.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') void run();
  });
  return element(
    'section',
    { id: 'view-calc', class: 'view', 'aria-label': texts.kWebCalculatorView },
    element('p', { class: 'lead' }, texts.kCalculatorLabel1),
    element('p', {}, texts.kCalculatorLabel2),
    element('p', {}, texts.kCalculatorLabel3),
    element('div', { class: 'field wide' }, element('label', { for: 'expression' }, texts.kNameExpression), expression),
    element('div', { class: 'row actions' }, compute),
    element('div', { class: 'field wide' }, element('label', { for: 'result' }, texts.kNameResult), result),
    said,
  );
}
