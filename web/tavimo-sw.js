// Keeps the page, the program and its data file after one visit, so that the
// quiz starts without a network, with the files it last started with. Each
// file is still asked of the server every time, with the validators of the
// kept copy: an unchanged file costs a 304, and a new program or a teacher's
// new aa.txt is taken at once. Only where the server cannot be reached, or
// fails, is the kept copy used as it is.
'use strict';

// The set that last started. The page (tavimo-keep.js) writes into it too.
const cacheName = 'tavimo';
// What each page was given by the server, until its program starts with it.
const offeredName = 'tavimo-offered';
// Beside this script: what the page loads. The page, its scripts, the
// program and its data file only work together, so they are kept as one set:
// a new file replaces the kept one only once the program has started with
// it. The rest is kept as it comes; an installed app's icons are the
// browser's to keep.
const together = ['', 'tavimo-page.js', 'tavimo-keep.js', 'qtloader.js', 'tavimo.js', 'tavimo.wasm',
                  'aa.txt'];
const besides = ['tavimo.webmanifest', 'tavimo.svg', 'tavimo-32.png'];
// Milliseconds: a 304 takes far less, also on a busy school network.
const answerWithin = 10000;
const here = new URL('./', self.location).href;
const set = new Set(together.map((name) => new URL(name, here).href));
const kept = new Set([...set, ...besides.map((name) => new URL(name, here).href)]);

function withoutQuery(url) {
    const bare = new URL(url);
    bare.search = '';
    bare.hash = '';
    return bare.href;
}

// The page itself is kept under one name, whether it was asked for by its
// folder or by its file.
function keyOf(url) {
    const bare = withoutQuery(url);
    return bare === here + 'index.html' ? here : bare;
}

// A new version of this script takes over at once: the copies it keeps are
// the same files under the same names.
self.addEventListener('install', () => self.skipWaiting());

async function store(key, response) {
    const cache = await caches.open(cacheName);
    await cache.put(key, response);
}

async function forget(key) {
    const cache = await caches.open(cacheName);
    await cache.delete(key);
}

// --- What a page was offered ---------------------------------------------

function offeredKey(client, key) {
    return `${key}?for=${encodeURIComponent(client)}`;
}

// The writes of each page's offers, by its client id: the set is kept only
// once every one is whole. A body cut short of its length fails its write.
const offering = new Map();

function offer(client, key, response) {
    const written = caches.open(offeredName).then((cache) => cache.put(offeredKey(client, key), response));
    if (!offering.has(client))
        offering.set(client, []);
    offering.get(client).push(written);
    return written.catch(() => {});
}

// The program of that page has started: what the server gave it replaces
// the kept copies, a 404 or 410 drops them, what came from the kept set
// stays. Where one file's copy could not be written, the kept set stays as
// it is rather than keeping a mixture.
async function keepOffered(client) {
    const writes = offering.get(client) ?? [];
    offering.delete(client);
    const whole = (await Promise.allSettled(writes)).every((write) => write.status === 'fulfilled');
    const offered = await caches.open(offeredName);
    if (whole) {
        const cache = await caches.open(cacheName);
        for (const key of set) {
            const copy = await offered.match(offeredKey(client, key));
            if (!copy)
                continue;
            if (copy.ok)
                await cache.put(key, copy);
            else
                await cache.delete(key);
        }
    }
    // Offers of pages that are gone were never started with.
    const open = new Set((await self.clients.matchAll({ includeUncontrolled: true })).map(({ id }) => id));
    open.delete(client);
    for (const request of await offered.keys())
        if (!open.has(new URL(request.url).searchParams.get('for')))
            await offered.delete(request);
}

// --- Answering the page -------------------------------------------------

// A page opened on the kept set (tavimo-keep.js does so where the server's
// files did not start) has "kept" in its address, and is given that set
// without asking the server.
async function onKeptSet(event) {
    if (event.request.mode === 'navigate')
        return new URL(event.request.url).searchParams.has('kept');
    const client = event.clientId ? await self.clients.get(event.clientId) : null;
    return Boolean(client) && new URL(client.url).searchParams.has('kept');
}

async function fetchKept(event, key) {
    const copy = await caches.match(key, { cacheName });
    if (copy && set.has(key) && await onKeptSet(event))
        return copy;
    const headers = new Headers();
    if (copy) {
        const tag = copy.headers.get('ETag');
        const modified = copy.headers.get('Last-Modified');
        if (tag)
            headers.set('If-None-Match', tag);
        if (modified)
            headers.set('If-Modified-Since', modified);
    }
    // A line that has dropped often answers nothing rather than failing:
    // with a copy at hand, a server that has not begun to answer in time
    // counts as unreachable.
    const giveUp = new AbortController();
    const timer = copy ? setTimeout(() => giveUp.abort(), answerWithin) : undefined;
    let response;
    try {
        // The browser's own cache would answer for the server.
        response = await fetch(withoutQuery(event.request.url),
                               { headers, cache: 'no-store', credentials: 'same-origin', signal: giveUp.signal });
    } catch (error) {
        if (copy)
            return copy;
        throw error;
    } finally {
        clearTimeout(timer);
    }
    if (response.status === 304 && copy)
        return copy;
    // A server in trouble, or a proxy that cannot reach it, is as good as no
    // network; what the server says of the file itself is passed on.
    if (copy && response.status >= 500)
        return copy;
    const gone = response.status === 404 || response.status === 410;
    if (!response.ok && !gone)
        return response;
    if (set.has(key))
        event.waitUntil(offer(event.resultingClientId || event.clientId, key, response.clone()));
    else if (gone)
        event.waitUntil(forget(key));
    else
        event.waitUntil(store(key, response.clone()).catch(() => {}));
    return response;
}

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET')
        return;
    const key = keyOf(request.url);
    if (!kept.has(key))
        return;
    event.respondWith(fetchKept(event, key));
});

// --- The first visit ----------------------------------------------------

// The first visit is not yet the worker's: the page keeps the program and
// the data file from its own downloads, and once the program runs asks for
// the rest to be kept, itself by the address it was loaded from. The
// browser's cache holds those small files by then, so nothing is downloaded
// twice.
async function keepLoaded(page, fetched) {
    const cache = await caches.open(cacheName);
    const wanted = new Map([...kept].map((key) => [key, key]));
    if (keyOf(page) === here)
        wanted.set(here, page);
    for (const key of fetched)
        wanted.delete(key);
    await Promise.all([...wanted].map(async ([key, url]) => {
        try {
            const response = await fetch(url, { cache: 'force-cache', credentials: 'same-origin' });
            if (response.ok)
                await cache.put(key, response);
        } catch (error) {
            // Kept on the next visit, then.
        }
    }));
}

// A later visit that the browser did not fetch the manifest or an icon for
// asks the server for them; the browser's cache might hold a file since
// removed.
async function keepMissing() {
    const cache = await caches.open(cacheName);
    await Promise.all(besides.map(async (name) => {
        const key = new URL(name, here).href;
        if (await cache.match(key))
            return;
        try {
            const response = await fetch(key, { cache: 'no-cache', credentials: 'same-origin' });
            if (response.ok)
                await cache.put(key, response);
        } catch (error) {
            // Kept on the next visit, then.
        }
    }));
}

self.addEventListener('message', (event) => {
    const started = event.data?.started;
    if (typeof started !== 'string' || new URL(started).origin !== self.location.origin)
        return;
    const keeping = event.data.controlled
        ? keepOffered(event.source.id).then(keepMissing)
        : keepLoaded(started, Array.isArray(event.data.fetched) ? event.data.fetched : []);
    event.waitUntil(keeping.finally(() => event.source.postMessage({ kept: true })));
});
