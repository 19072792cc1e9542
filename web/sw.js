// Offline play: every file of the site is kept in a cache at the first visit.
// Each request goes to the network first, so a new build replaces the cached one
// at the next visit; with no network the cached files answer.
const Cache = 'munch-squad';
const Files = ['./', 'index.html', 'munch-squad.js', 'munch-squad.wasm', 'munch-squad.data',
  'manifest.webmanifest', 'munch-squad.svg', 'munch-squad-192.png', 'munch-squad-512.png', 'data/privacy.html'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(Cache).then(function (cache) { return cache.addAll(Files); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(function (response) {
    if (response.ok) {
      const copy = response.clone();
      caches.open(Cache).then(function (cache) { return cache.put(request, copy); });
    }
    return response;
  }).catch(function () {
    return caches.match(request, { ignoreSearch: true }).then(function (cached) {
      return cached || Response.error();
    });
  }));
});
