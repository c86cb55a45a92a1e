// The page's files for a visit without a network: every file of one build,
// cached together under that build's version (tools/web/site.py writes the
// version and the list into the copy beside the page). A new build brings a
// new version: its worker caches the new files whole, then deletes every
// other cache, so a page never mixes the files of two builds.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'curbside-' + VERSION;

self.addEventListener('install', (event) => {
  // 'no-cache' asks the server whether the copy the page just downloaded is
  // still the one (a small answer when it is) instead of downloading again.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('curbside-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page's own files from the cache (the address's arguments do not
// change which file it is); anything else from the network as usual.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  const scope = new URL(self.registration.scope);
  const name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (name === null || !FILES.includes(name === '' ? 'curbside.html' : name)) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(name === '' ? 'curbside.html' : name))
    .then((hit) => hit || fetch(event.request)));
});
