// The screen view: xterm.js drawing what the game's ANSI encoder writes, its 80 by 25 grid fitted
// to the window. It is laid out, drawn and fitted only once the view is first shown: until then
// it parses the game's bytes into its buffer all the same, so the screen it opens on is exact. On
// a phone, which starts in the story view, that is most of the first load's main-thread work.
import { theme } from './palette.mjs';

export function createScreen(again) {
  const term = new Terminal({
    cols: 80, rows: 25, theme, scrollback: 0, screenReaderMode: true, fontSize: 16,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
    drawBoldTextInBrightColors: false, minimumContrastRatio: 1, customGlyphs: false,
  });
  let opened = false;

  // Grows or shrinks the font until the grid fills the window, leaving a line below it.
  function fit() {
    if (!opened) return;
    const grid = term.element.querySelector('.xterm-screen');
    const lineBelow = again.getBoundingClientRect().height || 24;
    const bar = document.getElementById('views')?.getBoundingClientRect().height ?? 0;
    const width = window.innerWidth * 0.98;
    const height = window.innerHeight * 0.96 - lineBelow * 2 - bar;
    for (let step = 0; step < 4; ++step) {
      const box = grid.getBoundingClientRect();
      if (box.width === 0 || box.height === 0) return;
      const scale = Math.min(width / box.width, height / box.height);
      const size = Math.max(6, Math.floor(term.options.fontSize * scale * 2) / 2);
      if (size === term.options.fontSize) return;
      term.options.fontSize = size;
    }
  }

  function open() {
    if (opened) {
      fit();
      return;
    }
    opened = true;
    term.open(document.getElementById('terminal'));
    fit();
    window.addEventListener('resize', fit);
  }

  return { term, fit, open };
}
