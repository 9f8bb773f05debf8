// The page's half of the program (an emscripten JavaScript library): what BrowserScreen.cpp
// does to the page's elements, and the events of the page that reach the window's behaviour
// (the program's exports in BrowserMain.cpp). Texts come from the program as UTF-8 bytes with
// their length, and go to it through its buffer; every control is named by its element's id,
// which is the layout table's name for it.

mergeInto(LibraryManager.library, {
    $quintaroPage: {
        text: function (pointer, length) {
            return new TextDecoder().decode(HEAPU8.subarray(pointer, pointer + length));
        },
        element: function (pointer, length) {
            return document.getElementById(quintaroPage.text(pointer, length));
        },
        // The control that takes the keys: a level button's radio, else the control itself.
        focusable: function (element) {
            return element.querySelector("input") || element;
        },
        timer: 0,
        // The same words twice in a row are still heard: each announcement is a new line of
        // the live region. Only the newest stays, for a screen reader that walks the page: a
        // screen reader that reads the whole region when it grows (Orca 48) would read the
        // older ones again.
        say: function (message) {
            const said = document.getElementById("said");
            const line = document.createElement("p");
            line.textContent = message;
            said.append(line);
            while (said.childElementCount > 1) said.firstElementChild.remove();
        },
        // The tab of page `id` selected and its page on show, every other tab and page not.
        showPage: function (id) {
            for (const tab of document.querySelectorAll('[role="tab"]')) {
                const selected = tab.getAttribute("aria-controls") === id;
                tab.setAttribute("aria-selected", String(selected));
                tab.tabIndex = selected ? 0 : -1;
                document.getElementById(tab.getAttribute("aria-controls")).hidden = !selected;
            }
        },
        // Only the digits of `text`, as the window's fields take them (DigitsOf).
        digitsOf: function (text) {
            const units = _quintaroUnits(text.length) >> 1;
            for (let i = 0; i < text.length; ++i) HEAPU16[units + i] = text.charCodeAt(i);
            const kept = _quintaroKeepDigits(text.length);
            return String.fromCharCode(...HEAPU16.subarray(units, units + kept));
        },
    },

    quintaro_bind_click__deps: ["$quintaroPage"],
    quintaro_bind_click: function (id, length, row) {
        const element = quintaroPage.element(id, length);
        if (element.matches(".radio")) {
            // A level button counts once it becomes checked: by a click, or by the arrow keys.
            element.querySelector("input").addEventListener("change", () => _quintaroClicked(row));
        } else {
            element.addEventListener("click", () => _quintaroClicked(row));
        }
    },

    quintaro_bind_field__deps: ["$quintaroPage"],
    quintaro_bind_field: function (id, length, page) {
        const field = quintaroPage.element(id, length);
        field.addEventListener("keydown", (event) => {
            if (event.key !== "Enter" || event.isComposing || event.ctrlKey || event.altKey ||
                event.metaKey) return;
            if (_quintaroKeyTyped(page, 13)) event.preventDefault();
        });
        // Typed, pasted or dropped text: only its digits go into the field.
        field.addEventListener("beforeinput", (event) => {
            const text = event.data !== null ? event.data
                : event.dataTransfer && event.dataTransfer.getData("text/plain");
            if (!text || !event.cancelable || !event.inputType.startsWith("insert")) return;
            const digits = quintaroPage.digitsOf(text);
            if (digits === text) return;
            event.preventDefault();
            if (digits) field.setRangeText(digits, field.selectionStart, field.selectionEnd, "end");
        });
        // What a keyboard composed (not to be refused beforehand): its digits, once composed.
        const keepDigits = () => {
            const digits = quintaroPage.digitsOf(field.value);
            if (digits === field.value) return;
            const caret = quintaroPage.digitsOf(field.value.slice(0, field.selectionEnd)).length;
            field.value = digits;
            field.setSelectionRange(caret, caret);
        };
        field.addEventListener("input", (event) => { if (!event.isComposing) keepDigits(); });
        field.addEventListener("compositionend", keepDigits);
    },

    // The tabs of the page control: a click, or the arrow keys, Home and End on the row of
    // tabs, show a page (the focus moves with them).
    quintaro_bind_tabs__deps: ["$quintaroPage"],
    quintaro_bind_tabs: function () {
        const tabs = [...document.querySelectorAll('[role="tab"]')];
        const show = (index) => {
            const tab = tabs[index];
            if (tab.getAttribute("aria-selected") !== "true") {
                quintaroPage.showPage(tab.getAttribute("aria-controls"));
                _quintaroPageShown(index);
            }
        };
        tabs.forEach((tab, index) => tab.addEventListener("click", () => show(index)));
        tabs[0].parentElement.addEventListener("keydown", (event) => {
            const at = tabs.indexOf(event.target);
            if (at < 0 || event.ctrlKey || event.altKey || event.metaKey) return;
            const to = { ArrowLeft: at - 1, ArrowRight: at + 1, Home: 0, End: tabs.length - 1 }[event.key];
            if (to === undefined) return;
            event.preventDefault();
            const index = (to + tabs.length) % tabs.length;
            tabs[index].focus();
            show(index);
        });
    },

    quintaro_set_caption__deps: ["$quintaroPage"],
    quintaro_set_caption: function (id, length, text, textLength) {
        quintaroPage.element(id, length).textContent = quintaroPage.text(text, textLength);
    },

    quintaro_set_visible__deps: ["$quintaroPage"],
    quintaro_set_visible: function (id, length, visible) {
        quintaroPage.element(id, length).hidden = !visible;
    },

    quintaro_set_colour__deps: ["$quintaroPage"],
    quintaro_set_colour: function (id, length, red, green, blue) {
        quintaroPage.element(id, length).style.color = "rgb(" + red + ", " + green + ", " + blue + ")";
    },

    quintaro_set_description__deps: ["$quintaroPage"],
    quintaro_set_description: function (id, length, text, textLength) {
        const control = quintaroPage.text(id, length);
        document.getElementById(control + "-task").textContent = quintaroPage.text(text, textLength);
    },

    quintaro_set_checked__deps: ["$quintaroPage"],
    quintaro_set_checked: function (id, length, checked) {
        quintaroPage.focusable(quintaroPage.element(id, length)).checked = !!checked;
    },

    quintaro_show_page__deps: ["$quintaroPage"],
    quintaro_show_page: function (id, length) {
        quintaroPage.showPage(quintaroPage.text(id, length));
    },

    // The field's text into the program's buffer; returns its length in bytes.
    quintaro_field_text__deps: ["$quintaroPage"],
    quintaro_field_text: function (id, length) {
        const bytes = new TextEncoder().encode(quintaroPage.element(id, length).value);
        const buffer = _quintaroBuffer(bytes.length);
        HEAPU8.set(bytes, buffer);
        return bytes.length;
    },

    quintaro_empty_field__deps: ["$quintaroPage"],
    quintaro_empty_field: function (id, length) {
        quintaroPage.element(id, length).value = "";
    },

    // Only a control on show takes the focus.
    quintaro_focus__deps: ["$quintaroPage"],
    quintaro_focus: function (id, length) {
        const control = quintaroPage.focusable(quintaroPage.element(id, length));
        if (control.getClientRects().length > 0) control.focus();
    },

    quintaro_start_timer__deps: ["$quintaroPage"],
    quintaro_start_timer: function (milliseconds) {
        const tick = () => {
            quintaroPage.timer = setTimeout(tick, milliseconds);
            _quintaroTimerTicked();
        };
        quintaroPage.timer = setTimeout(tick, milliseconds);
    },

    quintaro_stop_timer__deps: ["$quintaroPage"],
    quintaro_stop_timer: function () {
        clearTimeout(quintaroPage.timer);
        quintaroPage.timer = 0;
    },

    quintaro_announce__deps: ["$quintaroPage"],
    quintaro_announce: function (text, length) {
        quintaroPage.say(quintaroPage.text(text, length));
    },
});
