// What both page benchmarks share: the browser as they start it, and the
// probe that times a load from navigation on.
import { createRequire } from 'node:module';

// playwright-core as the browser tests have it installed.
const require = createRequire(new URL('../web/tests/package.json', import.meta.url));
export const { chromium } = require('playwright-core');

export const chromiumPath = '/usr/bin/chromium';
export const chromiumArgs = ['--headless', '--disable-gpu', '--disable-background-networking',
                             '--disable-component-update', '--disable-sync', '--no-first-run'];
if (process.getuid?.() === 0)
    chromiumArgs.push('--no-sandbox');
export const viewport = { width: 1024, height: 700 };

// Qt draws its windows into the canvas with WebGL: the first draw call
// marks its first painted frame, presented by the next animation frame.
// Qt's loader compiles the program as it downloads it, then instantiates
// it, after which the program's main() runs.
export const firstFrameProbe = () => {
    for (const [name, at] of [['compileStreaming', 'compiledAt'], ['compile', 'compiledAt'],
                              ['instantiate', 'instantiatedAt']]) {
        const real = WebAssembly[name];
        WebAssembly[name] = function (...args) {
            return real.apply(this, args).then((result) => {
                window[at] ??= performance.now();
                return result;
            });
        };
    }
    let drawn = false;
    const mark = () => {
        if (drawn)
            return;
        drawn = true;
        requestAnimationFrame(() => { window.firstFrameAt = performance.now(); });
    };
    for (const context of [WebGLRenderingContext, WebGL2RenderingContext])
        for (const name of ['drawArrays', 'drawElements']) {
            const draw = context.prototype[name];
            context.prototype[name] = function (...args) {
                mark();
                return draw.apply(this, args);
            };
        }
};

// Opens URL in a new page of CONTEXT and waits for the first painted frame:
// the times from navigation to it, to the program compiled and instantiated,
// and to the start and the end of the program's download.
export async function timeLoad(context, url, timeout = 60000) {
    const page = await context.newPage();
    await page.addInitScript(firstFrameProbe);
    await page.goto(url, { timeout });
    await page.waitForFunction(() => window.firstFrameAt !== undefined, null, { timeout });
    const [frame, compiled, instantiated, wasm] = await page.evaluate(() => {
        const entry = performance.getEntriesByType('resource').find((e) => e.name.endsWith('.wasm'));
        return [window.firstFrameAt, window.compiledAt, window.instantiatedAt,
                entry && [entry.startTime, entry.responseEnd]];
    });
    return { page, frame, compiled, instantiated, wasmStart: wasm?.[0], wasmEnd: wasm?.[1] };
}
