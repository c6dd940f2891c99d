// The page side of the web edition: the screen view and the bridge that the game (mudfangs.js)
// talks to, and the loading of the game's WebAssembly. The story view is story.js.
import { createBridge } from './bridge.mjs';
import { createScreen } from './screen.mjs';
import { largestSeed, parseSeed } from './seed.mjs';

const again = document.getElementById('again');
const notice = document.getElementById('notice');
// A touch screen is tapped, not clicked.
if (window.matchMedia('(pointer: coarse)').matches) {
  again.textContent = again.textContent.replace('click', 'tap');
}

// The seed the address fixes, or -1 for the clock.
function pageSeed() {
  const given = new URLSearchParams(window.location.search).get('seed');
  if (given === null) return -1;
  const seed = parseSeed(given);
  if (seed !== null) return seed;
  notice.textContent = `The seed must be a whole number from 0 to ${largestSeed}, not "${given}": ` +
    'this game is seeded from the clock.';
  notice.hidden = false;
  return -1;
}

window.mudfangs = createBridge({ screen: createScreen(again), again, notice, seed: pageSeed() });

window.Module = {
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
};
// Opened from a file, the page may not fetch the wasm: it comes as a script of its bytes.
// Otherwise its compiling starts here, off the main thread, while the page sets itself up,
// rather than once mudfangs.js runs; a host that sends it with another type gets it compiled
// from its bytes.
if (window.location.protocol !== 'file:') {
  const compiled = fetch('mudfangs.wasm', { credentials: 'same-origin' }).then((response) => {
    if (!response.ok) throw new Error(`mudfangs.wasm: ${response.status}`);
    return WebAssembly.compileStreaming(response.clone())
      .catch(() => response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)));
  });
  window.Module.instantiateWasm = (imports, receive) => {
    compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch((error) => console.error(error));
    return {};
  };
} else {
  window.Module.instantiateWasm = (imports, receive) => {
    const script = document.createElement('script');
    script.src = 'mudfangs-wasm.js';
    script.addEventListener('load', () => {
      const bytes = Uint8Array.from(atob(window.mudfangsWasm), (c) => c.charCodeAt(0));
      WebAssembly.instantiate(bytes, imports)
        .then(({ instance, module }) => receive(instance, module));
    });
    document.head.append(script);
    return {};
  };
}
