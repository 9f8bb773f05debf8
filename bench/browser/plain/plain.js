// The browser's own cost of a page with a script: this script runs, and nothing more.
"use strict";

performance.mark("page-script");
