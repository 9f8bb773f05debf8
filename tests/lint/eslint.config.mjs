// ESLint's recommended rules over the checkout's JavaScript (tests/lint/eslint.sh). The page's
// boot is a module in the browser; the page's half of the program (an emscripten library and
// the program's post-script) runs inside emscripten's loader, among its names; everything else
// runs in Node: the site's build tools and web server, the browser tests and the benchmark.
import js from "@eslint/js";
import globals from "globals";

export default [
    js.configs.recommended,
    {
        files: ["**/*.mjs", "**/*.cjs"],
        languageOptions: { globals: globals.node },
    },
    {
        files: ["**/*.js"],
        languageOptions: { sourceType: "script", globals: globals.browser },
    },
    {
        files: ["app/browser/quintaro-start.js"],
        languageOptions: { sourceType: "module" },
    },
    {
        // Emscripten's names, and the program's exports (_name) in the loader's scope.
        files: ["app/browser/page-library.js", "app/browser/page-post.js"],
        languageOptions: {
            globals: {
                mergeInto: "readonly", LibraryManager: "readonly", Module: "readonly",
                HEAPU8: "readonly", HEAPU16: "readonly", quintaroPage: "readonly",
                _startWindow: "readonly", _quintaroClicked: "readonly",
                _quintaroKeyTyped: "readonly", _quintaroPageShown: "readonly",
                _quintaroTimerTicked: "readonly", _quintaroBuffer: "readonly",
                _quintaroUnits: "readonly", _quintaroKeepDigits: "readonly",
            },
        },
    },
];
