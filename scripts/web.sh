#!/usr/bin/env bash
# Dotweave in the browser.
#   scripts/web.sh build          builds the page into build-web/site/: index.html, dotweave.js,
#                                 dotweave.wasm and dotweave.data (the samples), and the studio:
#                                 studio.html and what it loads
#   scripts/web.sh serve [PORT]   builds it and serves it on http://127.0.0.1:PORT/ (default 8098)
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
"$root/scripts/deps.sh" emscripten node-acorn python3
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target dotweave
[ "$command" = build ] && exit 0

echo "Dotweave: http://127.0.0.1:$port/, the studio: http://127.0.0.1:$port/studio.html (Ctrl-C stops the server)"
exec python3 - "$build/site" "$port" <<'PY'
import functools, http.server, sys
# Cross-origin isolated, so that the studio may share memory between its engine's threads.
class Handler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()
handler = Handler
handler.extensions_map[".wasm"] = "application/wasm"
serve = functools.partial(handler, directory=sys.argv[1])
http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])), serve).serve_forever()
PY
