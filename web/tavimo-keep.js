// Keeps what a visit loaded for the next one, with the service worker
// (tavimo-sw.js): the page, its scripts, the program and its data file are
// kept as one set, once the program has started with them. Where the
// server's files do not start and a set that started is kept, the page is
// opened again on that set. Also tells a download that broke off from a file
// that arrived whole but does not work.
'use strict';

window.tavimoKeep = (function () {
    // Browsers offer service workers on https and on this machine only; a
    // page served otherwise loads from the network each time, as before.
    const worker = window.isSecureContext && 'serviceWorker' in navigator ? navigator.serviceWorker : null;
    // The worker's cache, in tavimo-sw.js.
    const cacheName = 'tavimo';
    // Whether this visit's files come through the worker, which then keeps
    // them itself.
    const controlled = Boolean(worker?.controller);
    // Opened on the kept set, after the server's files did not start.
    const onKept = new URLSearchParams(location.search).has('kept');

    // A visit that is not yet the worker's keeps the program and the data
    // file from its own downloads: the browser's cache need not hold a file
    // as large as the program. What the server no longer has is dropped.
    const fetched = new Set();
    const keeping = [];
    function keep(resource, response) {
        const key = new URL(resource, location.href).href;
        fetched.add(key);
        if (!worker || controlled)
            return;
        if (response.ok || response.status === 404 || response.status === 410)
            keeping.push({ key, copy: response.ok ? response.clone() : null });
    }

    // Whether every download has come whole, once each has ended: a file
    // that came whole but does not start is damaged or of another version,
    // not lost to the network. A download that never began is given as null.
    // Each chunk's size goes to counted.
    const downloads = [];
    function watch(response, counted = () => {}) {
        if (!response?.body) {
            const whole = Promise.resolve(Boolean(response));
            downloads.push(whole);
            return whole;
        }
        const reader = response.clone().body.getReader();
        const drain = () => reader.read().then(({ done, value }) => {
            if (done)
                return true;
            counted(value.byteLength);
            return drain();
        });
        const whole = drain().catch(() => false);
        downloads.push(whole);
        return whole;
    }
    const brokenOff = () => Promise.all(downloads).then((whole) => whole.includes(false));

    // Resolves once the worker has kept what this visit started with.
    let settle;
    const kept = new Promise((resolve) => { settle = resolve; });
    worker?.addEventListener('message', (event) => {
        if (event.data?.kept)
            settle();
    });

    // A reload asks the server again.
    function leaveKept() {
        const address = new URL(location.href);
        address.searchParams.delete('kept');
        history.replaceState(history.state, '', address.href);
    }

    // Once the program runs, out of the download's way, the copies are
    // written, and the worker keeps the rest: itself by the address it came
    // from, the other small files from the browser's cache.
    function started() {
        if (onKept) {
            console.warn('The server\'s copy of Tavimo did not start; this is the one kept from an earlier visit.');
            leaveKept();
        }
        if (!worker)
            return;
        const written = caches.open(cacheName).then((cache) =>
            Promise.all(keeping.map(({ key, copy }) => (copy ? cache.put(key, copy) : cache.delete(key))
                .catch(() => {}))));
        written.catch(() => {}).then(() => worker.ready).then((registration) => {
            const page = new URL(location.href);
            page.hash = '';
            registration.active?.postMessage({ started: page.href, controlled, fetched: [...fetched] });
        });
    }

    // The server's files have not started. Where a set that started is kept,
    // the page opens again on it, and this resolves to true; otherwise the
    // page is to say what failed.
    let reopening = false;
    async function failed() {
        if (reopening)
            return true;
        if (onKept)
            leaveKept();
        if (!controlled || onKept)
            return false;
        const cache = await caches.open(cacheName).catch(() => null);
        const program = ['tavimo.js', 'tavimo.wasm'].map((name) => new URL(name, location.href).href);
        if (!cache || (await Promise.all(program.map((key) => cache.match(key)))).includes(undefined))
            return false;
        reopening = true;
        const address = new URL(location.href);
        address.searchParams.set('kept', '');
        location.replace(address.href);
        return true;
    }

    return { worker, keep, watch, brokenOff, started, failed, kept };
})();
