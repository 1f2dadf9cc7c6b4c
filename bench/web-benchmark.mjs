// Loads the quiz's page and the bare window's page in turn, each time as a
// new visitor, in headless Chromium, and measures:
//   - the time from navigation to the first painted frame: the animation
//     frame after the one in which Qt first drew into its canvas;
//     of it, the time until the program had been downloaded and compiled,
//     and from then on, its start: main() and the first frame;
//   - what the page fetched, raw and with gzip -9, from the served folders.
// Usage: node web-benchmark.mjs SITE_URL SITE_FOLDER ROUNDS
// SITE_FOLDER holds quiz/ and bare/, served at SITE_URL.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

// playwright-core as the browser tests have it installed.
const require = createRequire(new URL('../web/tests/package.json', import.meta.url));
const { chromium } = require('playwright-core');

const [siteUrl, siteFolder, roundsText] = process.argv.slice(2);
const rounds = Number(roundsText);

// Qt draws its windows into the canvas with WebGL: the first draw call
// marks its first painted frame, presented by the next animation frame.
// Qt's loader compiles the program as it downloads it.
const firstFrameProbe = () => {
    for (const name of ['compileStreaming', 'compile']) {
        const compile = WebAssembly[name];
        WebAssembly[name] = function (...args) {
            return compile.apply(this, args).then((module) => {
                window.compiledAt ??= performance.now();
                return module;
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

const args = ['--headless', '--disable-gpu', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--no-first-run'];
if (process.getuid?.() === 0)
    args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args });

async function load(name) {
    const context = await browser.newContext({ viewport: { width: 1024, height: 700 } });
    const page = await context.newPage();
    const fetched = new Set();
    page.on('response', (response) => {
        if (response.ok())
            fetched.add(new URL(response.url()).pathname);
    });
    await page.addInitScript(firstFrameProbe);
    await page.goto(`${siteUrl}/${name}/`);
    await page.waitForFunction(() => window.firstFrameAt !== undefined, null, { timeout: 60000 });
    const [milliseconds, compiled] =
        await page.evaluate(() => [window.firstFrameAt, window.compiledAt]);
    await context.close();
    return { milliseconds, compiled, fetched: [...fetched] };
}

function sizes(fetched) {
    let raw = 0;
    let gzip = 0;
    const files = [];
    for (const urlPath of fetched.sort()) {
        const file = path.join(siteFolder, decodeURIComponent(urlPath.endsWith('/') ? `${urlPath}index.html` : urlPath));
        const bytes = readFileSync(file);
        const packed = gzipSync(bytes, { level: 9 }).length;
        raw += bytes.length;
        gzip += packed;
        files.push({ file: urlPath, raw: bytes.length, gzip: packed });
    }
    return { raw, gzip, files };
}

const times = { quiz: [], bare: [] };
const compiled = { quiz: [], bare: [] };
const fetched = {};
// One unmeasured load each, so that neither pays for the browser's own start.
for (const name of ['bare', 'quiz'])
    fetched[name] = (await load(name)).fetched;
for (let round = 0; round < rounds; ++round) {
    // The order swapped from round to round, so that a change in the
    // machine's load falls on both alike.
    for (const name of round % 2 ? ['quiz', 'bare'] : ['bare', 'quiz']) {
        const loaded = await load(name);
        times[name].push(loaded.milliseconds);
        compiled[name].push(loaded.compiled);
    }
}
await browser.close();

console.log(JSON.stringify({ times, compiled, sizes: { quiz: sizes(fetched.quiz), bare: sizes(fetched.bare) } }));
