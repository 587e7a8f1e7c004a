// A static file server on a free local port, in the test's own process, as any static host
// serves the page: files as they are, no special headers.
import {createServer} from "node:http";
import {readFile} from "node:fs/promises";
import {extname, join, normalize} from "node:path";

const kTypes = {".html": "text/html", ".js": "text/javascript", ".css": "text/css",
                ".wasm": "application/wasm"};

export async function Serve(root) {
  const server = createServer(async (request, response) => {
    let path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    if (path.endsWith("/")) path += "index.html";
    try {
      const body = await readFile(join(root, path));
      const type = kTypes[extname(path)] ?? "application/octet-stream";
      response.writeHead(200, {"Content-Type": type});
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise(resolve => server.listen(0, "127.0.0.1", resolve));
  return {url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close()};
}
