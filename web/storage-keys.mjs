// What the page keeps in localStorage, under these keys and nowhere else: the saved game (in
// the same text as the terminal's file, and its Web Lock is named the same), the bad copy a
// save that could not be read is moved to, and the view and high-contrast choices. The game's
// own calls into the page (src/platform/browser.cpp) take them from window.mudfangs.keys.
export const storageKeys = Object.freeze({
  savedGame: 'mudfangs/saved-game',
  badSave: 'mudfangs/saved-game.bad',
  view: 'mudfangs/view',
  contrast: 'mudfangs/high-contrast',
});
