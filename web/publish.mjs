// The last step of make web: writes sw.js, the service worker that precaches exactly the build's
// files under a name made from their hashes, then a gzip and a brotli copy beside every text and
// WebAssembly file, for servers that send them to browsers that accept them. Last, the wasm as a
// script (fileCopy).
//     node web/publish.mjs FOLDER NAME...      (the build's files, as named in FOLDER)
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const template = fileURLToPath(new URL('sw.js', import.meta.url));
// What compresses: everything but the images, which are compressed already.
// A page opened from a file may not fetch the wasm beside it, though it may run a script: this
// one holds the same bytes, and only such a page loads it. No service worker runs there, so it is
// not precached.
export const fileCopy = 'mudfangs-wasm.js';
export const compressible = (name) => !/\.(png|jpe?g|gif|webp|ico|gz|br)$/.test(name);

export function publish(folder, names) {
  const files = names.map((name) => {
    const digest = createHash('sha256').update(readFileSync(join(folder, name))).digest('base64');
    return [name, `sha256-${digest}`];
  });
  const build = createHash('sha256').update(JSON.stringify(files)).digest('hex').slice(0, 16);
  const worker = readFileSync(template, 'utf8')
    .replace("'@BUILD@'", `'${build}'`)
    .replace('/* @FILES@ */', JSON.stringify(files));
  writeFileSync(join(folder, 'sw.js'), worker);
  const wasm = readFileSync(join(folder, 'mudfangs.wasm')).toString('base64');
  writeFileSync(join(folder, fileCopy), `'use strict';\nwindow.mudfangsWasm = '${wasm}';\n`);
  for (const name of [...names, 'sw.js', fileCopy].filter(compressible)) {
    const bytes = readFileSync(join(folder, name));
    writeFileSync(join(folder, `${name}.gz`), gzipSync(bytes, { level: 9 }));
    writeFileSync(join(folder, `${name}.br`), brotliCompressSync(bytes, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    }));
  }
  return build;
}

if (process.argv[1] && fileURLToPath(import.meta.url) === resolve(process.argv[1])) {
  const [folder, ...names] = process.argv.slice(2);
  publish(folder, names);
}
