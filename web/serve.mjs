// A small static server for build/web on 127.0.0.1, for playing and for the browser tests. It
// sends the headers that suit the game on any host: the brotli or gzip copy that make web wrote
// beside a file when the browser accepts it, an ETag from the content so that a reload with
// nothing new costs a 304, and no-cache, so that a new build is seen at the next load.
// Its own failures (out of file descriptors, a read that fails) are a 500 or 503 and one line on
// standard error; without the folder it says so in one line and ends with status 1.
//     node web/serve.mjs [PORT [FOLDER]]   (any free port without one, build/web without a
//                                          folder; the address is printed)
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, realpath, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { compressible } from './publish.mjs';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.map': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};
// Preferred first; each is a copy beside the file with this suffix.
const encodings = [['br', '.br'], ['gzip', '.gz']];

export const webRoot = resolve(fileURLToPath(new URL('../build/web', import.meta.url)));

// The encodings the request's Accept-Encoding allows (a q of 0 refuses one).
function accepted(header = '') {
  const allowed = new Set();
  for (const part of header.toLowerCase().split(',')) {
    const [name, ...params] = part.trim().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && (q === undefined || Number(q.slice(2)) > 0)) allowed.add(name);
  }
  return allowed;
}

// What a path that names nothing servable fails with; anything else is the server's own failure.
const notFound = new Set(['ENOENT', 'ENOTDIR', 'ELOOP', 'ENAMETOOLONG', 'EACCES', 'EPERM']);
// Failures that pass once the machine has room again.
const busy = new Set(['EMFILE', 'ENFILE', 'EAGAIN', 'ENOMEM']);

// The file at `file` if it is a plain file whose real path stays inside the folder: a symlink
// placed in the folder never leads out of it.
async function inside(realRoot, file) {
  try {
    const real = await realpath(file);
    if (!real.startsWith(realRoot + sep)) return null;
    const info = await stat(real);
    return info.isFile() ? { path: real, info } : null;
  } catch (error) {
    if (notFound.has(error.code)) return null;
    throw error;
  }
}

// A request the client spelt wrongly (a bad %-escape), as against a failure of the server.
function badRequest(error) {
  return error instanceof URIError || error?.code === 'ERR_INVALID_URL';
}

function matches(ifNoneMatch, etag) {
  if (ifNoneMatch === undefined) return false;
  return ifNoneMatch.split(',').some((tag) => {
    const trimmed = tag.trim();
    return trimmed === '*' || trimmed.replace(/^W\//, '') === etag;
  });
}

// The request handler for the folder `root`.
export function handler(root = webRoot) {
  const realRoot = realpath(root);
  realRoot.catch(() => {});  // told at each request that needs it
  return async (request, response) => {
    try {
      if (request.method !== 'GET' && request.method !== 'HEAD') {
        response.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
      }
      const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
      const file = normalize(join(root, path.endsWith('/') ? `${path}index.html` : path));
      // Nothing outside the folder, whatever the path says.
      if (!file.startsWith(root + sep) || path.includes('\0')) {
        response.writeHead(403).end();
        return;
      }
      const base = await realRoot;
      const found = await inside(base, file);
      if (!found) {
        response.writeHead(404).end();
        return;
      }
      const headers = {
        'Content-Type': types[extname(file)] ?? 'application/octet-stream',
        'Cache-Control': 'no-cache',
      };
      let sent = found;
      if (compressible(file)) {
        headers.Vary = 'Accept-Encoding';
        const allowed = accepted(request.headers['accept-encoding']);
        for (const [encoding, suffix] of encodings) {
          if (!allowed.has(encoding)) continue;
          const copy = await inside(base, file + suffix);
          // A copy older than its file is left over from an earlier build.
          if (copy && copy.info.mtimeMs >= found.info.mtimeMs) {
            headers['Content-Encoding'] = encoding;
            sent = copy;
            break;
          }
        }
      }
      const body = await readFile(sent.path);
      // From the bytes sent, so that each encoding of each content has its own.
      headers.ETag = `"${createHash('sha256').update(body).digest('base64url').slice(0, 27)}"`;
      if (matches(request.headers['if-none-match'], headers.ETag)) {
        delete headers['Content-Type'];
        response.writeHead(304, headers).end();
        return;
      }
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch (error) {
      if (badRequest(error)) {
        response.writeHead(400).end();
        return;
      }
      const cause = String(error?.message ?? error).replace(/\s+/g, ' ');
      console.error(`serve.mjs: ${request.method} ${request.url}: ${cause}`);
      if (response.headersSent) {
        response.destroy();
        return;
      }
      response.writeHead(busy.has(error?.code) ? 503 : 500).end();
    }
  };
}

// Resolves with the server and its address once it listens; rejects, before listening, when the
// folder is missing.
export async function serve(root = webRoot, port = 0) {
  const info = await stat(root).catch(() => null);
  if (!info?.isDirectory()) throw new Error(`${root} is not there: make web builds it`);
  const server = createServer(handler(root));
  return new Promise((resolveListening, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolveListening({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const root = process.argv[3] === undefined ? webRoot : resolve(process.argv[3]);
  try {
    const { url } = await serve(root, Number(process.argv[2] ?? 0));
    console.log(`Serving ${root} at ${url} (Ctrl-C stops it)`);
  } catch (error) {
    console.error(`serve.mjs: ${error.message}`);
    process.exit(1);
  }
}
