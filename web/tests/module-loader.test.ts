// SPDX-License-Identifier: GPL-3.0-or-later
import { afterEach, expect, it, vi } from 'vitest';
import { startModule } from '../src/module-loader';
import { moduleTroubleText } from '../src/module-trouble';
import { texts } from '../src/texts';

afterEach(() => vi.unstubAllGlobals());

const bytes = new Uint8Array([0, 97, 115, 109]).buffer;
const served = (status: number) => async () => new Response(bytes, { status });
const refused = async () => {
  throw new TypeError('Failed to fetch');
};
const starts = async () => ({ started: true });
const fails = async () => {
  throw new WebAssembly.CompileError('bad magic');
};

// Each way a start fails, and what the page then says: only a failed
// download is one that a reload (with a network) can help.
it.each([
  ['no WebAssembly', true, served(200), starts, texts.kWebModuleAbsent],
  ['no network', false, refused, starts, texts.kWebModuleDownload],
  ['a missing file', false, served(404), starts, texts.kWebModuleDownload],
  ['bytes the browser will not start', false, served(200), fails, texts.kWebModuleStart],
])('%s', async (_name, noWebAssembly, load, create, said) => {
  if (noWebAssembly) vi.stubGlobal('WebAssembly', undefined);
  const failure = await startModule(create, 'core.wasm', load as typeof fetch).then(
    () => null,
    (error: unknown) => error,
  );
  expect(moduleTroubleText(failure)).toBe(said);
});

it('a module that starts is made from the downloaded bytes', async () => {
  const create = vi.fn(starts);
  await expect(startModule(create, 'core.wasm', served(200) as typeof fetch)).resolves.toEqual({ started: true });
  expect(create).toHaveBeenCalledWith({ wasmBinary: bytes });
});

it('other failures are not taken for the module', () => {
  expect(moduleTroubleText(new Error('download'))).toBeNull();
  expect(moduleTroubleText(undefined)).toBeNull();
});
