// Keeps the page, the program and its data file after one visit, so that the
// quiz starts without a network, with the files of the last visit. Each file
// is still asked of the server every time, with the validators of the kept
// copy: an unchanged file costs a 304, and a new program or a teacher's new
// aa.txt is taken at once. Only where the server cannot be reached, or
// fails, is the kept copy used as it is.
'use strict';

// The page (tavimo-page.js) writes into it too.
const cacheName = 'tavimo';
// Beside this script: what the page loads. An installed app's icons are the
// browser's to keep.
const files = ['tavimo-page.js', 'qtloader.js', 'tavimo.js', 'tavimo.wasm', 'aa.txt',
               'tavimo.webmanifest', 'tavimo.svg', 'tavimo-32.png'];
// Milliseconds: a 304 takes far less, also on a busy school network.
const answerWithin = 10000;
const here = new URL('./', self.location).href;
const kept = new Set(files.map((name) => new URL(name, here).href));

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

function isKept(key) {
    return key === here || kept.has(key);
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

async function fetchKept(url, key, event) {
    const copy = await caches.match(key, { cacheName });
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
        response = await fetch(url, { headers, cache: 'no-store', credentials: 'same-origin',
                                      signal: giveUp.signal });
    } catch (error) {
        if (copy)
            return copy;
        throw error;
    } finally {
        clearTimeout(timer);
    }
    if (response.status === 304 && copy)
        return copy;
    if (response.ok) {
        event.waitUntil(store(key, response.clone()));
        return response;
    }
    // A server in trouble, or a proxy that cannot reach it, is as good as no
    // network; what the server says of the file itself is passed on.
    if (copy && response.status >= 500)
        return copy;
    if (response.status === 404 || response.status === 410)
        event.waitUntil(forget(key));
    return response;
}

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET')
        return;
    const key = keyOf(request.url);
    if (!isKept(key))
        return;
    event.respondWith(fetchKept(withoutQuery(request.url), key, event));
});

// The first visit is not yet the worker's: the page keeps the program and
// the data file from its own downloads, and once the program runs asks for
// the rest to be kept, itself by the address it was loaded from. The
// browser's cache holds those small files by then, so nothing is downloaded
// twice.
async function keepLoaded(page) {
    const cache = await caches.open(cacheName);
    const pageKey = keyOf(page);
    const wanted = new Map([...kept].map((key) => [key, key]));
    if (pageKey === here)
        wanted.set(here, page);
    await Promise.all([...wanted].map(async ([key, url]) => {
        if (await cache.match(key))
            return;
        try {
            const response = await fetch(url, { cache: 'force-cache', credentials: 'same-origin' });
            if (response.ok)
                await cache.put(key, response);
        } catch (error) {
            // Kept on the next visit, then.
        }
    }));
}

self.addEventListener('message', (event) => {
    if (typeof event.data?.keep === 'string' && new URL(event.data.keep).origin === self.location.origin)
        event.waitUntil(keepLoaded(event.data.keep));
});
