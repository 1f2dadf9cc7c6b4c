// The program's module as the page's folder holds it: linked without
// Asyncify, which rewrites the whole program so that a nested event loop
// can wait, and makes it a third larger. No dialog waits in one.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { webFolder } from './support.mjs';

const glue = readFileSync(path.join(webFolder, 'tavimo.js'), 'latin1');

test('the module is linked without Asyncify', async () => {
    // The module's exports are minified; the glue names the program's own
    // and, with Asyncify, its four functions that stop and rewind the stack.
    const wasm = await WebAssembly.compile(readFileSync(path.join(webFolder, 'tavimo.wasm')));
    const exported = new Set(WebAssembly.Module.exports(wasm).map((item) => item.name));
    const named = new Map([...glue.matchAll(/Module\["(_\w+)"\]=Module\["asm"\]\["(\w+)"\]/g)]
        .map(([, name, minified]) => [name, minified]));
    assert.ok(named.has('_main') && exported.has(named.get('_main')), 'the glue names no export _main');
    assert.deepEqual([...named.keys()].filter((name) => name.startsWith('_asyncify_')), []);
    // Nor is its run-time part there, which the glue would hold with it.
    assert.equal(/\bAsyncify\s*=\s*\{/.test(glue), false, 'the glue holds the Asyncify run-time');
});
