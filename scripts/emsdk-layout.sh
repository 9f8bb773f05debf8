#!/usr/bin/env bash
# Qt for WebAssembly finds emscripten through an emscripten SDK folder (named by EMSDK): a
# file .emscripten that names upstream/emscripten, with emcc and the CMake files there. This
# makes such a folder around Debian's emscripten, at the path given, and prints that path.
set -euo pipefail
emsdk=${1:?usage: emsdk-layout.sh FOLDER}
root="$emsdk/upstream/emscripten"
mkdir -p "$root"
echo "EMSCRIPTEN_ROOT = 'upstream/emscripten'" >"$emsdk/.emscripten"
for tool in emcc em++ emar emranlib emcmake emconfigure emmake; do
    ln -sfn "/usr/bin/$tool" "$root/$tool"
done
ln -sfn /usr/share/emscripten/cmake "$root/cmake"
ln -sfn /usr/share/emscripten/emscripten-version.txt "$root/emscripten-version.txt"
echo "$emsdk"
