// The JavaScript of the page, its tests and its benchmarks under ESLint's recommended rules,
// each file with the globals of where it runs. The tests and benchmarks run in Node but hand
// functions to page.evaluate, which run in the page, so they have both.
import js from '@eslint/js';
import globals from 'globals';

const node = ['web/publish.mjs', 'web/serve.mjs', 'eslint.config.mjs'];
export default [
  { ignores: ['node_modules/', 'build/'] },
  js.configs.recommended,
  {
    // The page's own: xterm.js is a classic script that defines Terminal before them.
    files: ['web/*.js', 'web/*.mjs'],
    ignores: ['web/sw.js', ...node],
    languageOptions: { globals: { ...globals.browser, Terminal: 'readonly' } },
  },
  // page.js and story.js import modules, which the build bundles; offline.js runs as it is.
  { files: ['web/offline.js'], languageOptions: { sourceType: 'script' } },
  { files: ['web/sw.js'], languageOptions: { sourceType: 'script', globals: globals.serviceworker } },
  { files: node, languageOptions: { globals: globals.node } },
  {
    files: ['tests/web/*.mjs', 'bench/*.mjs'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
