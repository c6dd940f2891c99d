// make serve-web's server: the compressed copy when accepted, ETags and 304, GET and HEAD only,
// and nothing from outside its folder, by path or by symlink. Then make web's compressed copies.
import assert from 'node:assert/strict';
import {
  existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync, utimesSync,
  writeFileSync,
} from 'node:fs';
import { spawn } from 'node:child_process';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { compressible } from '../../web/publish.mjs';
import { serve, webRoot } from '../../web/serve.mjs';

const script = 'console.log("the page");\n'.repeat(100);
let folder;
let root;
let server;
let port;

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'mudfangs-serve-'));
  root = join(folder, 'web');
  mkdirSync(join(folder, 'outside'));
  writeFileSync(join(folder, 'outside', 'secret.txt'), 'secret');
  writeFileSync(join(folder, 'secret.txt'), 'secret');
  mkdirSync(root);
  writeFileSync(join(root, 'index.html'), '<!DOCTYPE html><title>page</title>');
  writeFileSync(join(root, 'a.js'), script);
  writeFileSync(join(root, 'a.js.gz'), gzipSync(script));
  writeFileSync(join(root, 'a.js.br'), brotliCompressSync(script));
  // A copy left over from an earlier build: older than its file, never sent for it.
  writeFileSync(join(root, 'old.css'), 'body{}');
  writeFileSync(join(root, 'old.css.gz'), gzipSync('main{}'));
  utimesSync(join(root, 'old.css.gz'), 1000, 1000);
  symlinkSync(join(folder, 'outside', 'secret.txt'), join(root, 'out.txt'));
  symlinkSync(join(folder, 'outside'), join(root, 'out'));
  symlinkSync(join(root, 'a.js'), join(root, 'in.js'));
  ({ server } = await serve(root));
  port = server.address().port;
});
after(async () => {
  await new Promise((done) => { server?.close(done); });
  rmSync(folder, { recursive: true, force: true });
});

// One request with the path sent exactly as given.
function get(path, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port, path, method, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

describe('the server', () => {
  test('sends the copy the request accepts, brotli first, and says so', async () => {
    const cases = [
      ['gzip, deflate, br', 'br', (body) => brotliDecompressSync(body)],
      ['gzip', 'gzip', (body) => gunzipSync(body)],
      ['br;q=0, gzip;q=0.5', 'gzip', (body) => gunzipSync(body)],
      ['identity', undefined, (body) => body],
      [undefined, undefined, (body) => body],
    ];
    for (const [accept, encoding, decode] of cases) {
      const { status, headers, body } = await get('/a.js', accept === undefined ? {} : { 'Accept-Encoding': accept });
      assert.equal(status, 200, accept);
      assert.equal(headers['content-encoding'], encoding, accept);
      assert.equal(headers.vary, 'Accept-Encoding', accept);
      assert.equal(headers['content-type'], 'text/javascript; charset=utf-8', accept);
      assert.equal(Number(headers['content-length']), body.length, accept);
      assert.equal(decode(body).toString(), script, accept);
    }
    const stale = await get('/old.css', { 'Accept-Encoding': 'gzip' });
    assert.deepEqual([stale.headers['content-encoding'], stale.body.toString()], [undefined, 'body{}']);
  });

  test('an ETag for each content and encoding, a 304 when it still matches, no-cache', async () => {
    const plain = await get('/a.js');
    const gzip = await get('/a.js', { 'Accept-Encoding': 'gzip' });
    const page = await get('/');
    const tags = [plain, gzip, page].map((response) => response.headers.etag);
    assert.equal(new Set(tags).size, 3, tags.join(' '));
    for (const response of [plain, gzip, page]) assert.equal(response.headers['cache-control'], 'no-cache');
    const again = await get('/a.js', { 'Accept-Encoding': 'gzip', 'If-None-Match': `"other", ${gzip.headers.etag}` });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
    assert.equal(again.headers.etag, gzip.headers.etag);
    // The tag of another encoding is no match.
    assert.equal((await get('/a.js', { 'If-None-Match': gzip.headers.etag })).status, 200);
  });

  test('HEAD has the headers and no body; every other method gets 405 and Allow', async () => {
    const head = await get('/a.js', {}, 'HEAD');
    assert.equal(head.status, 200);
    assert.equal(Number(head.headers['content-length']), script.length);
    assert.equal(head.body.length, 0);
    for (const method of ['POST', 'PUT', 'DELETE', 'OPTIONS', 'TRACE', 'PATCH']) {
      const response = await get('/a.js', {}, method);
      assert.equal(response.status, 405, method);
      assert.equal(response.headers.allow, 'GET, HEAD', method);
      assert.equal(response.body.length, 0, method);
    }
  });

  test('nothing outside the folder, by a path or through a symlink; a symlink within is fine', async () => {
    const refused = ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/x/../../secret.txt',
      '/%2e%2e%5csecret.txt', '/out.txt', '/out/secret.txt', '/a.js%00', '/missing.js', '/out/'];
    for (const path of refused) {
      const { status, body } = await get(path);
      assert.ok(status === 403 || status === 404 || status === 400, `${path}: ${status}`);
      assert.doesNotMatch(body.toString(), /secret/, path);
    }
    const inside = await get('/in.js');
    assert.deepEqual([inside.status, inside.body.toString()], [200, script]);
  });
});

// Debian 12's Node is 18, which has no import.meta.dirname.
const serveScript = fileURLToPath(new URL('../../web/serve.mjs', import.meta.url));

// A program run to its end: its status and what it wrote.
function run(command, args, env = {}) {
  return new Promise((resolve) => {
    const child = spawn(command, args, { env: { ...process.env, ...env } });
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (chunk) => { stdout += chunk; });
    child.stderr.on('data', (chunk) => { stderr += chunk; });
    child.on('close', (status) => resolve({ status, stdout, stderr }));
  });
}

describe('the server failing', () => {
  test('without its folder: one line naming make web, status 1, and no address', async () => {
    const { status, stdout, stderr } = await run(process.execPath, [serveScript, '0', join(folder, 'missing')]);
    assert.equal(status, 1);
    assert.equal(stdout, '');
    assert.match(stderr, /^serve\.mjs: .*missing.*make web[^\n]*\n$/);
  });

  test('out of file descriptors: 503 and one line on standard error naming the cause', async () => {
    // A server that has used up every descriptor it may open but the one a connection takes.
    const script = `
      import { closeSync, openSync } from 'node:fs';
      const { serve } = await import(process.env.SERVE);
      const { url } = await serve(process.env.ROOT);
      const held = [];
      try { for (;;) held.push(openSync('/dev/null', 'r')); } catch {}
      closeSync(held.pop());
      console.log(url);`;
    const child = spawn('bash', ['-c', 'ulimit -n 128 && exec "$0" --input-type=module -e "$1"',
      process.execPath, script], { env: { ...process.env, SERVE: serveScript, ROOT: root } });
    let stderr = '';
    child.stderr.on('data', (chunk) => { stderr += chunk; });
    const url = await new Promise((resolve) => { child.stdout.once('data', (chunk) => resolve(String(chunk).trim())); });
    const status = await new Promise((resolve, reject) => {
      request(`${url}a.js`, (response) => { response.resume(); resolve(response.statusCode); })
        .on('error', reject).end();
    });
    child.kill();
    await new Promise((done) => { child.once('close', done); });
    assert.equal(status, 503);
    assert.match(stderr, /^serve\.mjs: GET \/a\.js: EMFILE[^\n]*\n$/);
  });
});

test('make web wrote a gzip and a brotli copy of every text and WebAssembly file', () => {
  const names = readdirSync(webRoot).filter((name) => !/\.(gz|br)$/.test(name));
  assert.ok(names.includes('mudfangs.wasm') && names.includes('sw.js'), names.join(' '));
  for (const name of names) {
    const bytes = readFileSync(join(webRoot, name));
    if (!compressible(name)) {
      assert.equal(existsSync(join(webRoot, `${name}.gz`)), false, name);
      continue;
    }
    assert.deepEqual(gunzipSync(readFileSync(join(webRoot, `${name}.gz`))), bytes, name);
    assert.deepEqual(brotliDecompressSync(readFileSync(join(webRoot, `${name}.br`))), bytes, name);
  }
});
