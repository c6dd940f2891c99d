// The game's 16 colours as xterm.js names them, in its ANSI order (the encoder sends brown as
// yellow), and the same lifted to 4.5:1 on black. The page's screen and story views and the
// benchmarks' bare xterm.js page all take them from here.
// The ANSI colour indexes (those of 30 to 37, then 90 to 97) that the game's encoder sends for
// its colour numbers (0 black, 1 blue, ... 15 bright white), as the web build reads them from it.
import { ansiIndex } from '#colour-order';

export { ansiIndex };
export const theme = {
  background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa', cursorAccent: '#000000',
  black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
  blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa',
  brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55', brightYellow: '#ffff55',
  brightBlue: '#5555ff', brightMagenta: '#ff55ff', brightCyan: '#55ffff', brightWhite: '#ffffff',
};

const withBright = (dim) => [...dim, ...dim.map((name) => `bright${name[0].toUpperCase()}${name.slice(1)}`)];
const ansiNames = withBright(['black', 'red', 'green', 'yellow', 'blue', 'magenta', 'cyan', 'white']);
// The game's colour numbers in xterm.js's names.
export const gameColours = ansiIndex.map((index) => ansiNames[index]);

function contrastOnBlack(rgb) {
  const linear = rgb.map((c) => {
    const v = c / 255;
    return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  });
  const luminance = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
  return (luminance + 0.05) / 0.05;
}

// A colour at least 4.5:1 on black that keeps its hue: mixed with white no further than it must be.
export function lift(hex) {
  const rgb = [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));
  for (let step = 0; step <= 255; ++step) {
    const mixed = rgb.map((c) => Math.round(c + ((255 - c) * step) / 255));
    if (contrastOnBlack(mixed) >= 4.5) {
      return `#${mixed.map((c) => c.toString(16).padStart(2, '0')).join('')}`;
    }
  }
  return '#ffffff';
}

// Black stays: it is every cell's background, and the game writes no text in it.
const unlifted = new Set(['background', 'cursorAccent', 'black']);
export const liftedTheme = Object.fromEntries(Object.entries(theme).map(([name, colour]) =>
  [name, unlifted.has(name) ? colour : lift(colour)]));
