// The service worker: it keeps exactly one build's files, in a cache named for their hashes, and
// serves a page only from one such set, so that a page never mixes files of two builds. The
// build and its files are written in by web/publish.mjs.
'use strict';

const build = '@BUILD@';
const files = new Map(/* @FILES@ */);  // name to its subresource integrity
const scope = new URL(self.registration.scope);
// Named for the folder too: two copies of the game under one origin keep their caches apart.
const prefix = `mudfangs ${scope.pathname} `;
const cacheName = prefix + build;
// How long a load waits to learn whether a newer build is published, before it plays this one.
const updateDeadline = 4000;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // Each file checked against this build's hash: a file of another build (a host caught half
    // way through publishing) fails the install, which the next load tries again.
    await Promise.all([...files].map(async ([name, integrity]) => {
      const response = await fetch(new Request(name, { cache: 'no-cache', integrity }));
      if (!response.ok) throw new Error(`${name}: ${response.status}`);
      await cache.put(name, response);
    }));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(prefix) && name !== cacheName) await caches.delete(name);
    }
  })());
});

// The newer build takes over when the worker serving the old one asks it to.
self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});

function deadline(promise, ms) {
  return Promise.race([promise, new Promise((resolve) => { setTimeout(resolve, ms, null); })]);
}

// The newer build's worker once it holds all its files, or null: none published, none in time,
// or no network.
async function newerBuild() {
  const registration = self.registration;
  try {
    await deadline(registration.update(), updateDeadline);
  } catch {
    return null;
  }
  const worker = registration.installing;
  if (worker) {
    await deadline(new Promise((resolve) => {
      worker.addEventListener('statechange', () => {
        if (worker.state !== 'installing') resolve();
      });
    }), updateDeadline);
  }
  return registration.waiting;
}

async function fromCache(name, request) {
  const cached = await (await caches.open(cacheName)).match(name);
  return cached ?? fetch(request);
}

async function navigate(request, name) {
  const waiting = await newerBuild();
  // A page still open on this build would be left without its files: the newer build waits for
  // its next load then.
  const windows = await self.clients.matchAll({ type: 'window' });
  if (waiting && windows.length <= 1) {
    waiting.postMessage('take over');
    // Loads the address again, from the newer build's worker (the icon link spares the browser
    // asking for a favicon.ico that the folder does not have).
    return new Response('<!DOCTYPE html><link rel="icon" href="data:,">', {
      headers: { 'Content-Type': 'text/html', Refresh: '0', 'Cache-Control': 'no-store' },
    });
  }
  return files.has(name) ? fromCache(name, request) : fetch(request);
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) {
    return;
  }
  const name = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate') {
    event.respondWith(navigate(request, name === '' ? 'index.html' : name));
  } else if (files.has(name)) {
    event.respondWith(fromCache(name, request));
  }
});
