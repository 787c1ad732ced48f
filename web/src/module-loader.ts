// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the core's module in a worker. A failure names the step that
// failed (the browser has no WebAssembly, the download failed, the module
// would not start), so that the page can say why and what to do: a reload
// helps only after a failed download.

/** The name of the error a failed start rejects with; its message is the kind. */
export const kModuleFailure = 'TavimoModuleFailure';

/** Why the module did not start: no WebAssembly, a failed download, a module the browser would not start. */
export type ModuleTroubleKind = 'absent' | 'download' | 'start';

function failure(kind: ModuleTroubleKind): Error {
  const error = new Error(kind);
  error.name = kModuleFailure;
  return error;
}

type Create<Module> = (settings: { wasmBinary: ArrayBuffer }) => Promise<Module>;

/** The module, made by create from the bytes at url. */
export async function startModule<Module>(create: Create<Module>, url: string, load: typeof fetch = fetch): Promise<Module> {
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') throw failure('absent');
  let bytes: ArrayBuffer;
  try {
    const response = await load(url);
    if (!response.ok) throw new Error(`${response.status}`);
    bytes = await response.arrayBuffer();
  } catch {
    throw failure('download');
  }
  try {
    return await create({ wasmBinary: bytes });
  } catch {
    throw failure('start');
  }
}
