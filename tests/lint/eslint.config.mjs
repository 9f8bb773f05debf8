// ESLint's recommended rules over the checkout's JavaScript (tests/lint/eslint.sh). The page
// scripts run in the browser beside Qt's loader; everything else runs in Node: the site's build
// tools and web server, the browser tests and the browser benchmark.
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
        languageOptions: {
            sourceType: "script",
            globals: { ...globals.browser, QtLoader: "readonly" },
        },
    },
    {
        // The page's start script is a module (<script type="module">).
        files: ["**/app/browser/quintaro-start.js"],
        languageOptions: { sourceType: "module" },
    },
];
