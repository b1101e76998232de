// The page's offline worker: it keeps every file of one version of the page (the engine
// included) and answers the page's requests from them, so the page opens and converts with no
// network. make-site.js writes the version and the file list in. A new version is fetched and
// kept beside the old one, then waits until the page asks it to take over (the user's click on
// its notice): a conversion under way is never cut off by a reload.
'use strict';

const Version = '@VERSION@';
const Files = ['@FILES@'];
// One cache a version and a place: two copies of the page on one host keep apart.
const Prefix = 'tornaline ' + self.registration.scope + ' ';
const Kept = Prefix + Version;

self.addEventListener('install', (event) => {
  // Past the browser's own cache, so the version holds the files it was made of.
  event.waitUntil(caches.open(Kept).then((cache) =>
    cache.addAll(Files.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(Prefix) && name !== Kept)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(Kept).then(async (cache) => {
    const kept = await cache.match(request, { ignoreSearch: true }) ||
                 (request.mode === 'navigate' ? await cache.match('./') : undefined);
    return kept || fetch(request);
  }));
});
