// The page's guard over its start, written inline into index.html after the status line
// (PageMarkup), below the start script's tag (<script type="module" src="quintaro-start.js">),
// as a classic script that every browser runs as soon as the page arrives. Where the start script never runs, it says so in
// #status, in German, with a button that loads the page anew: at once where the browser cannot
// run it (no modules) or could not load it (the server refused it, a security policy blocked
// it), and after a few seconds where it never arrived or never ran. The start script marks
// the root element with data-boot once it runs, which ends the guard's watch; if it runs
// after all, it takes the line back.
(function () {
    var root = document.documentElement;
    var advice = "Bitte lade die Seite neu. Hilft das nicht, öffne sie in einem aktuellen " +
        "Browser wie Chrome, Edge, Firefox oder Safari.";

    // `text`: what went wrong; `network`: whether an offline device is the likelier cause.
    function fail(text, network) {
        var status = document.getElementById("status");
        if (root.getAttribute("data-boot") || !status) return;
        if (network && navigator.onLine === false) {
            text = "Quintaro konnte nicht geladen werden: Dieses Gerät ist nicht mit dem " +
                "Internet verbunden. Bitte stelle die Verbindung her und lade die Seite neu.";
        }
        root.setAttribute("data-state", "failed");
        status.hidden = false;
        status.textContent = text + " ";
        var again = document.createElement("button");
        again.type = "button";
        again.textContent = "Seite neu laden";
        again.onclick = function () { location.reload(); };
        status.appendChild(again);
        again.focus();
    }

    if (!("noModule" in document.createElement("script"))) {
        fail("Quintaro kann in diesem Browser nicht starten: Er ist zu alt. Bitte öffne die " +
             "Seite in einem aktuellen Browser wie Chrome, Edge, Firefox oder Safari.");
        return;
    }
    var scripts = document.getElementsByTagName("script");
    for (var i = 0; i < scripts.length; ++i) {
        if (/(^|\/)quintaro-start\.js$/.test(scripts[i].getAttribute("src") || "")) {
            scripts[i].addEventListener("error", function () {
                fail("Quintaro konnte nicht geladen werden: Das Startprogramm der Seite kam " +
                     "nicht an. " + advice, true);
            });
        }
    }
    setTimeout(function () {
        fail("Quintaro konnte nicht geladen werden: Das Startprogramm der Seite kam nicht an " +
             "oder läuft nicht. " + advice, true);
    }, 8000);
})();
