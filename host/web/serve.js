// Serves the built page from one folder on the loopback address only, with the types a
// browser needs to compile the program while it downloads, and each file's gzip copy (the
// build writes NAME.gz beside NAME) to a browser that takes gzip.
//   node host/web/serve.js PAGE_DIR [PORT]      (PORT 0 or none: any free port)
'use strict';

const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Whether the request's Accept-Encoding takes gzip (listed, and not with q=0).
function takesGzip(request) {
  return (request.headers['accept-encoding'] || '').split(',').some((entry) => {
    const [coding, ...parameters] = entry.split(';').map((part) => part.trim().toLowerCase());
    if (coding !== 'gzip') return false;
    const q = parameters.find((p) => p.startsWith('q='));
    return q === undefined || Number(q.slice(2)) > 0;
  });
}

// Starts the server; resolves to {server, url} once it listens.
function serve(root, port = 0) {
  const folder = path.resolve(root);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : name);
    // Nothing outside the page's folder is served.
    if (file !== folder && !file.startsWith(folder + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'Vary': 'Accept-Encoding',
    };
    const send = (error, data) => {
      if (error) {
        response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
        return;
      }
      response.writeHead(200, headers);
      response.end(data);
    };
    if (!takesGzip(request)) {
      fs.readFile(file, send);
      return;
    }
    fs.readFile(file + '.gz', (error, data) => {
      if (error) {
        fs.readFile(file, send);
        return;
      }
      headers['Content-Encoding'] = 'gzip';
      send(null, data);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({server, url: `http://127.0.0.1:${server.address().port}/`});
    });
  });
}

module.exports = {serve};

if (require.main === module) {
  const [root, port] = process.argv.slice(2);
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error('serve: usage: node serve.js PAGE_DIR [PORT] (the folder holds index.html)');
    process.exit(2);
  }
  serve(root, Number(port || 0)).then(({url}) => {
    console.log(`Daubster is at ${url}  (Ctrl+C stops it)`);
  }, (error) => {
    console.error(`serve: ${error.message}`);
    process.exit(1);
  });
}
