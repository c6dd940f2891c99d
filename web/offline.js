// Registers the service worker (sw.js) that keeps the game playable offline once it has loaded.
// Where there is none (a page opened from file://, a browser or mode without service workers)
// the page plays on as it is, without offline play.
'use strict';

if ('serviceWorker' in navigator && window.isSecureContext && window.location.protocol !== 'file:') {
  // After the load, so that its downloads never compete with the page's own.
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  });
}
