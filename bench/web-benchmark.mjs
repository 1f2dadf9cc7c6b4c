// Loads the given pages in turn, each time as a new visitor, in headless
// Chromium, and measures the time from navigation to the first painted
// frame; of it, the times until the program's download started and ended,
// until it had been compiled and until it had been instantiated (its main()
// runs from then on). Notes which files each page fetched, for the sizes.
// Usage: node web-benchmark.mjs SITE_URL ROUNDS PAGE...
// Each PAGE is a folder served at SITE_URL/PAGE/.
import { chromium, chromiumArgs, chromiumPath, timeLoad, viewport } from './web-probe.mjs';

const [siteUrl, roundsText, ...pages] = process.argv.slice(2);
const rounds = Number(roundsText);

const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: chromiumArgs });

async function load(name) {
    const context = await browser.newContext({ viewport });
    const fetched = new Set();
    context.on('response', (response) => {
        if (response.ok())
            fetched.add(new URL(response.url()).pathname);
    });
    const loaded = await timeLoad(context, `${siteUrl}/${name}/`);
    await context.close();
    return { ...loaded, fetched: [...fetched].sort() };
}

const measures = ['frame', 'wasmStart', 'wasmEnd', 'compiled', 'instantiated'];
const result = { fetched: {}, ...Object.fromEntries(measures.map((measure) => [measure, {}])) };
// One unmeasured load each, so that none pays for the browser's own start.
// What a page fetches after its first frame (the service worker, the icons
// it keeps) may come before its context closes or not: each file counts once
// if any load fetched it.
const fetched = {};
for (const name of pages) {
    fetched[name] = new Set((await load(name)).fetched);
    for (const measure of measures)
        result[measure][name] = [];
}
for (let round = 0; round < rounds; ++round) {
    // The order reversed from round to round, so that a change in the
    // machine's load falls on all alike.
    for (const name of round % 2 ? [...pages].reverse() : pages) {
        const loaded = await load(name);
        for (const measure of measures)
            result[measure][name].push(loaded[measure]);
        for (const file of loaded.fetched)
            fetched[name].add(file);
    }
}
await browser.close();
for (const name of pages)
    result.fetched[name] = [...fetched[name]].sort();

console.log(JSON.stringify(result));
