#!/usr/bin/env bash
# Dotweave in the browser.
#   scripts/web.sh build          builds the page into build-web/site/: index.html, dotweave.js,
#                                 dotweave.wasm, dotweave.data (the samples) and jszip.js, and the
#                                 studio: studio.html and what it loads
#   scripts/web.sh serve [PORT]   builds it and serves it on http://127.0.0.1:PORT/ (default 8098),
#                                 compressed to browsers that take it, cross-origin isolated
# Both install what is missing from Debian first (Emscripten among it). DOTWEAVE_WEB_BUILD_DIR
# names another build folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${DOTWEAVE_WEB_BUILD_DIR:-$root/build-web}"
command=${1:-}
port=${2:-8098}

case $command in
  build | serve) ;;
  *) sed -n '2,9p' "$0" >&2; exit 2 ;;
esac

# Emscripten runs its JavaScript optimiser with the machine's node, which may not look in
# Debian's own folder for the acorn parser that Debian's emscripten needs.
"$root/scripts/deps.sh" emscripten node-acorn python3 node-jszip esbuild
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target dotweave
[ "$command" = build ] && exit 0

echo "Dotweave: http://127.0.0.1:$port/, the studio: http://127.0.0.1:$port/studio.html (Ctrl-C stops the server)"
exec python3 - "$build/site" "$port" <<'PY'
import gzip, http.server, io, os, sys
site, port = sys.argv[1], int(sys.argv[2])
packed = {}

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=site, **kwargs)

    # Cross-origin isolated, so that the studio may share memory between its engine's threads.
    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    # To a browser that takes it, a file goes compressed (the site is about a quarter as large),
    # compressed once for each version of it.
    def send_head(self):
        path = self.translate_path(self.path)
        if "gzip" not in self.headers.get("Accept-Encoding", "") or not os.path.isfile(path):
            return super().send_head()
        key = (path, os.stat(path).st_mtime_ns)
        if key not in packed:
            with open(path, "rb") as file:
                packed[key] = gzip.compress(file.read(), 9)
        body = packed[key]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)

http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler).serve_forever()
PY
