// Registers the service worker (sw.js) that keeps the game playable offline once it has loaded.
// Where there is none (a page opened from file://, a browser or mode without service workers)
// the page plays on as it is, without offline play.
'use strict';

(() => {
  const workers = navigator.serviceWorker;
  if (!workers || !window.isSecureContext || window.location.protocol === 'file:') return;
  // After the load, so that its downloads never compete with the page's own.
  window.addEventListener('load', () => {
    workers.register('sw.js').catch(() => {});
  });
})();
