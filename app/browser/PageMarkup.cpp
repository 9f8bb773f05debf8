// Writes the browser page, index.html: the whole window as HTML elements with their style, made
// from the layout table at build time, so that the browser paints the window at its first frame,
// before any script runs. Every control stands at its table rectangle mapped from 120 to 96
// pixels per inch (a CSS pixel is 1/96 inch), relative to its parent's element, with the
// table's texts, fonts and colours; the elements of a page follow each other in its tab order.
// GUARD.js, the page's guard over its start (boot-watch.js), goes inline after the status line,
// so that it runs wherever the page itself arrived.
//
//   PageMarkup OUTPUT.html GUARD.js

#include "quintaro/window/Scaling.h"
#include "quintaro/window/Table.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quintaro::window;
using quintaro::ExerciseKind;

constexpr int kPageResolution = 96;

int Scaled(int value) { return ScaleValue(value, kPageResolution, kTablePixelsPerInch); }

// A rectangle at 96: edges are mapped, sizes follow from them.
struct Box {
    int left;
    int top;
    int width;
    int height;
};

Box ScaledBox(const ControlRow& row) {
    return {Scaled(row.left), Scaled(row.top), Scaled(row.left + row.width) - Scaled(row.left),
            Scaled(row.top + row.height) - Scaled(row.top)};
}

// The look of the window, after the desktop's: faces in the button face grey, the pages and the
// page frame a shade lighter, frames and borders in a middle grey.
constexpr std::string_view kButtonFace = "#efefef";
constexpr std::string_view kPageFace = "#fbfbfb";
constexpr std::string_view kFrameLine = "#ababab";
// The page around the window, and what an installed app's frame takes on.
constexpr std::string_view kSurround = "#dfe3e8";

// The page's tab strip above the pages, and the pages' client area inside the page frame.
constexpr int kTabStripHeight = 23;
constexpr int kPageFrame = 1;

std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string_view FontClass(FontRole role) {
    switch (role) {
    case FontRole::Window:
        return "f-window";
    case FontRole::Heading:
        return "f-heading";
    case FontRole::GreenCounter:
        return "f-green";
    case FontRole::RedCounter:
        return "f-red";
    case FontRole::Task:
        return "f-task";
    case FontRole::Entry:
        return "f-entry";
    case FontRole::Result:
        return "f-result";
    }
    return "f-window";
}

constexpr FontRole kFontRoles[] = {FontRole::Window,     FontRole::Heading, FontRole::GreenCounter,
                                   FontRole::RedCounter, FontRole::Task,    FontRole::Entry,
                                   FontRole::Result};

std::string FontFamilies() {
    return "\"" + std::string(kFontFamily) + "\", " + std::string(kStandInFontFamily) +
           ", sans-serif";
}

std::string Css(Colour colour) {
    return "rgb(" + std::to_string(colour.red) + ", " + std::to_string(colour.green) + ", " +
           std::to_string(colour.blue) + ")";
}

std::string Style() {
    std::ostringstream css;
    const std::string families = FontFamilies();
    css << R"(@font-face { font-family: Lato; font-weight: 400; font-display: swap;
  src: url(lato-regular.woff2) format("woff2"); }
@font-face { font-family: Lato; font-weight: 700; font-display: swap;
  src: url(lato-bold.woff2) format("woff2"); }
html, body { margin: 0; height: 100%; }
body { overflow: hidden; background: )"
        << kSurround << R"(; color: #1f2328; font: 16px/1.5 sans-serif; }
[hidden] { display: none !important; }
/* The window at its 96 layout; the script below the window centres it and, where the page
   has less room, shows all of it smaller. */
.window { position: absolute; left: 0; top: 0; width: )"
        << Scaled(kTableClientWidth) << "px; height: " << Scaled(kTableClientHeight)
        << R"(px; transform-origin: 0 0;
  background: )"
        << kButtonFace << R"(; color: #000; box-shadow: 0 2px 12px rgba(0, 0, 0, 0.25);
  font: )"
        << Scaled(FontPixelHeight(FontRole::Window)) << "px " << families
        << R"(; cursor: default; user-select: none; }
.window * { box-sizing: border-box; }
.c { position: absolute; margin: 0; }
)";
    for (FontRole role : kFontRoles) {
        css << '.' << FontClass(role) << " { font: " << (IsBold(role) ? "700 " : "")
            << Scaled(FontPixelHeight(role)) << "px " << families
            << "; color: " << Css(TextColourOf(role)) << "; }\n";
    }
    css << R"(.label { white-space: nowrap; line-height: normal; }
.pagecontrol::before { content: ""; position: absolute; left: 0; right: 0; top: )"
        << kTabStripHeight - 1 << R"(px; bottom: 0;
  border: 1px solid )"
        << kFrameLine << "; background: " << kPageFace << R"(; }
.tabs { position: absolute; left: 0; top: 0; display: flex; align-items: flex-end; height: )"
        << kTabStripHeight << R"(px; }
.tab { font: inherit; color: inherit; height: )"
        << kTabStripHeight - 2 << R"(px; margin: 0 -1px 1px 0; padding: 0 12px;
  border: 1px solid )"
        << kFrameLine << R"(; border-bottom: 0; border-radius: 2px 2px 0 0; background: #e6e6e6; }
.tab[aria-selected="true"] { position: relative; height: )"
        << kTabStripHeight << "px; margin-bottom: 0; background: " << kPageFace << R"(; }
.page { position: absolute; left: )"
        << kPageFrame << "px; right: " << kPageFrame << "px; top: " << kTabStripHeight
        << "px; bottom: " << kPageFrame << R"(px; }
.frame { padding: 0; border: 0; min-width: 0; }
.frame::before { content: ""; position: absolute; left: 0; right: 0; top: 17px; bottom: 0;
  border: 1px solid #c5c5c5; border-radius: 2px; background: #f4f4f4; }
.frame legend { position: absolute; left: 1px; top: 0; padding: 0; line-height: 16px;
  white-space: nowrap; }
.radio { display: flex; align-items: center; gap: 4px; white-space: nowrap; }
.radio input { flex: none; width: 13px; height: 13px; margin: 0 0 0 1px; accent-color: #3c3c3c; }
.panel { box-shadow: inset 1px 1px #fff, inset -1px -1px #9f9f9f; }
.button { font: inherit; color: #000; padding: 0; border: 1px solid #a4a4a4; border-radius: 2px;
  background: linear-gradient(#fafafa, #e9e9e9); }
.button:active { background: #dadada; }
.edit { padding: 0 3px; border: 1px solid #a4a4a4; border-radius: 2px; background: #fff;
  user-select: text; }
.edit:focus { outline: none; border-color: #308cc6; box-shadow: inset 0 0 0 1px #308cc6; }
#status { position: fixed; left: 0; right: 0; bottom: 0; margin: 0; padding: 0.5em 1em;
  text-align: center; }
html[data-state="failed"] #status { font-weight: 700; }
/* What a screen reader hears of the window: on the page, not drawn. Once the window is
   ready, the status line stays there too, so that a screen reader reading it is not lost. */
#said, .sr, html[data-state="ready"] #status { position: absolute; width: 1px; height: 1px; margin: -1px; padding: 0; border: 0;
  overflow: hidden; clip-path: inset(50%); white-space: nowrap; }
)";
    return css.str();
}

// The window centred in the page, and all of it smaller where the page is smaller than it, on
// whole CSS pixels so that its text stays sharp; again whenever the page changes size.
constexpr std::string_view kFitScript = R"(<script>
(() => {
  const window_ = document.getElementById("Form1");
  const fit = () => {
    const page = document.documentElement;
    const scale = Math.min(1, page.clientWidth / window_.offsetWidth,
                           page.clientHeight / window_.offsetHeight);
    window_.style.transform = scale < 1 ? `scale(${scale})` : "";
    window_.style.left = Math.round((page.clientWidth - window_.offsetWidth * scale) / 2) + "px";
    window_.style.top = Math.round((page.clientHeight - window_.offsetHeight * scale) / 2) + "px";
  };
  fit();
  addEventListener("resize", fit);
})();
</script>
)";

class Markup {
public:
    // `guard`: the text of a classic script, written inline after the status line.
    std::string Write(std::string_view guard) {
        std::ostringstream html;
        html << R"(<!doctype html>
<html lang="de" translate="no" data-state="loading">
<head>
<meta charset="utf-8">
<meta name="google" content="notranslate">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Quintaro</title>
<link rel="icon" href="icon.svg" type="image/svg+xml">
<link rel="icon" href="icon-32.png" type="image/png" sizes="32x32">
<link rel="apple-touch-icon" href="icon-256.png">
<link rel="manifest" href="manifest.webmanifest">
<meta name="theme-color" content=")"
             << kSurround << R"(">
<link rel="preload" href="lato-regular.woff2" as="font" type="font/woff2" crossorigin>
<link rel="preload" href="lato-bold.woff2" as="font" type="font/woff2" crossorigin>
<link rel="modulepreload" href="quintaro.js">
<style>
)" << Style() << R"(</style>
<noscript><style>#status { display: none; }</style></noscript>
<script type="module" src="quintaro-start.js"></script>
</head>
<body>
)";
        const ControlRow& window = *RowNamed("PageControl1");
        html << R"(<main id="Form1" class="window" inert aria-busy="true" aria-label="Quintaro">
<h1 class="sr">Quintaro</h1>
)";
        WritePageControl(html, window);
        html << "</main>\n" << kFitScript;
        html << R"(<div id="said" aria-live="polite"></div>
<p id="status" role="status">Quintaro wird geladen, einen Moment bitte …</p>
<noscript><p>Quintaro braucht JavaScript. Bitte schalte JavaScript in diesem Browser ein und lade die Seite neu.</p></noscript>
<script>
)" << guard << R"(</script>
</body>
</html>
)";
        return html.str();
    }

private:
    static std::vector<const ControlRow*> ChildrenOf(std::string_view parent) {
        std::vector<const ControlRow*> children;
        for (const ControlRow& row : Rows()) {
            if (row.parent == parent) {
                children.push_back(&row);
            }
        }
        return children;
    }

    // The page on show when the window opens: the first.
    static bool OnShowAtStart(const ControlRow& page) {
        return page.page == quintaro::ExerciseKind::Add;
    }

    static std::string Place(const Box& box) {
        return "left: " + std::to_string(box.left) + "px; top: " + std::to_string(box.top) +
               "px; width: " + std::to_string(box.width) +
               "px; height: " + std::to_string(box.height) + "px";
    }

    void WritePageControl(std::ostringstream& html, const ControlRow& control) {
        html << "<div id=\"" << control.name << "\" class=\"c pagecontrol\" style=\""
             << Place(ScaledBox(control)) << "\">\n<div class=\"tabs\" role=\"tablist\">";
        const auto pages = ChildrenOf(control.name);
        for (const ControlRow* page : pages) {
            const bool shown = OnShowAtStart(*page);
            html << "<button type=\"button\" class=\"tab\" role=\"tab\" id=\"" << page->name
                 << "-tab\" aria-controls=\"" << page->name << "\" aria-selected=\""
                 << (shown ? "true" : "false") << "\" tabindex=\"" << (shown ? 0 : -1) << "\">"
                 << Escaped(page->text) << "</button>";
        }
        html << "</div>\n";
        for (const ControlRow* page : pages) {
            html << "<div id=\"" << page->name << "\" class=\"page\" role=\"tabpanel\" "
                 << "aria-labelledby=\"" << page->name << "-tab\""
                 << (OnShowAtStart(*page) ? "" : " hidden") << ">\n";
            WriteChildren(html, page->name, Box{0, 0, 0, 0});
            html << "</div>\n";
        }
        html << "</div>\n";
    }

    // The children of `parent`: first the labels, which lie beneath the rest, then the others
    // in the parent's tab order. `origin` is the parent element's corner in the coordinates of
    // the table's parent (a level frame holds level buttons that the table puts on the page).
    void WriteChildren(std::ostringstream& html, std::string_view parent, Box origin) {
        auto children = ChildrenOf(parent);
        std::stable_partition(children.begin(), children.end(), [](const ControlRow* row) {
            return row->kind == ControlKind::Label;
        });
        const auto others =
            std::find_if(children.begin(), children.end(),
                         [](const ControlRow* row) { return row->kind != ControlKind::Label; });
        std::stable_sort(others, children.end(), [](const ControlRow* a, const ControlRow* b) {
            return a->tabOrder < b->tabOrder;
        });
        for (const ControlRow* row : children) {
            if (row->kind == ControlKind::RadioButton) {
                continue; // inside its page's level frame
            }
            WriteControl(html, *row, origin);
        }
    }

    void WriteControl(std::ostringstream& html, const ControlRow& row, Box origin) {
        Box box = ScaledBox(row);
        box.left -= origin.left;
        box.top -= origin.top;
        const std::string place = Place(box);
        switch (row.kind) {
        case ControlKind::Label:
            WriteLabel(html, row, box);
            break;
        case ControlKind::RadioGroup:
            html << "<fieldset id=\"" << row.name << "\" class=\"c frame\" style=\"" << place
                 << "\"><legend>" << Escaped(row.text) << "</legend>\n";
            WriteLevels(html, row, ScaledBox(row));
            html << "</fieldset>\n";
            break;
        case ControlKind::RadioButton:
            html << "<label id=\"" << row.name << "\" class=\"c radio\" style=\"" << place
                 << "\"><input type=\"radio\" name=\"levels-" << row.parent << "\""
                 << (row.checked ? " checked" : "");
            if (!row.spoken.empty()) {
                html << " aria-label=\"" << Escaped(row.spoken) << "\"";
            }
            html << ">" << Escaped(row.text) << "</label>\n";
            break;
        case ControlKind::Panel:
            html << "<div id=\"" << row.name << "\" class=\"c panel\" role=\"group\" aria-label=\""
                 << Escaped(row.spoken) << "\" style=\"" << place << "\">\n";
            WriteChildren(html, row.name, Box{0, 0, 0, 0});
            html << "</div>\n";
            break;
        case ControlKind::Button:
            html << "<button type=\"button\" id=\"" << row.name << "\" class=\"c button\" style=\""
                 << place << "\"";
            if (!row.spoken.empty()) {
                html << " aria-label=\"" << Escaped(row.spoken) << "\"";
            }
            if (AnsweredWith(row)) {
                html << " aria-describedby=\"" << row.name << "-task\"";
            }
            html << ">" << Escaped(row.text) << "</button>\n";
            WriteDescription(html, row);
            break;
        case ControlKind::Edit:
            html << "<input id=\"" << row.name << "\" class=\"c edit " << FontClass(row.font)
                 << "\" style=\"" << place << "\" type=\"text\" inputmode=\"numeric\" "
                 << "autocomplete=\"off\" spellcheck=\"false\" aria-label=\"" << Escaped(row.spoken)
                 << "\" aria-describedby=\"" << row.name << "-task\">\n";
            WriteDescription(html, row);
            break;
        case ControlKind::PageControl:
        case ControlKind::TabSheet:
            break; // written by WritePageControl
        }
    }

    static bool AnsweredWith(const ControlRow& row) {
        return row.role == ControlRole::EntryField || row.role == ControlRole::Yes ||
               row.role == ControlRole::No;
    }

    // The task that a screen reader reads with an answer control, filled in by the program.
    static void WriteDescription(std::ostringstream& html, const ControlRow& row) {
        if (AnsweredWith(row)) {
            html << "<span id=\"" << row.name << "-task\" hidden></span>\n";
        }
    }

    // A label grows from its anchor: rightwards from its left edge, leftwards from its right
    // edge. Its height is the table's, its text set on one line at its top, as the desktop
    // draws it.
    static void WriteLabel(std::ostringstream& html, const ControlRow& row, const Box& box) {
        const bool number =
            row.role == ControlRole::TaskNumber || row.role == ControlRole::SecondNumber;
        const bool verdict = row.role == ControlRole::Verdict;
        html << "<span id=\"" << row.name << "\" class=\"c label " << FontClass(row.font)
             << "\" style=\"";
        if (row.anchor == Anchor::Right) {
            html << "right: calc(100% - " << box.left + box.width << "px)";
        } else {
            html << "left: " << box.left << "px";
        }
        const std::string spoken = SpokenInstead(row);
        html << "; top: " << box.top << "px; height: " << box.height << "px\""
             << (verdict ? " hidden" : "") << (spoken.empty() ? "" : " aria-hidden=\"true\"")
             << ">";
        // The numbers come with the first tasks, the verdicts with the first answer.
        if (!number && !verdict) {
            if (spoken.empty()) {
                WriteCaption(html, row.text);
            } else {
                html << Escaped(row.text);
            }
        }
        html << "</span>\n";
        if (!spoken.empty()) {
            html << "<span class=\"sr\">" << Escaped(spoken) << "</span>\n";
        }
    }

    // A label's text with a closing colon hidden from a screen reader, which would read it out
    // as a word. The caption keeps its own text on its own line: words kept beside it, out of
    // sight, stand apart from that line, and Orca 48 reads them on the lines of other captions.
    static void WriteCaption(std::ostringstream& html, std::string_view text) {
        if (text.ends_with(':')) {
            text.remove_suffix(1);
            html << Escaped(text) << "<span aria-hidden=\"true\">:</span>";
        } else {
            html << Escaped(text);
        }
    }

    // What a screen reader reads in place of a label's text where speech would misread it: a
    // sign in words ("plus", "ist gleich"). Empty where the text is read as it stands.
    static std::string SpokenInstead(const ControlRow& row) {
        switch (row.role) {
        case ControlRole::Sign:
            return std::string(row.spoken);
        case ControlRole::TaskHeading:
        case ControlRole::RightCaption:
        case ControlRole::WrongCaption:
        case ControlRole::Frame:
        case ControlRole::TaskNumber:
        case ControlRole::SecondNumber:
        case ControlRole::Question:
        case ControlRole::Verdict:
        case ControlRole::LevelFrame:
        case ControlRole::Level:
        case ControlRole::PanelHeading:
        case ControlRole::RightCount:
        case ControlRole::WrongCount:
        case ControlRole::Reset:
        case ControlRole::Check:
        case ControlRole::EntryField:
        case ControlRole::Yes:
        case ControlRole::No:
            break;
        }
        return {};
    }

    // The level buttons of the page of `frame`, level 1 first, in the frame's coordinates.
    static void WriteLevels(std::ostringstream& html, const ControlRow& frame, Box origin) {
        std::vector<const ControlRow*> levels;
        for (const ControlRow& row : Rows()) {
            if (row.kind == ControlKind::RadioButton && row.parent == frame.parent) {
                levels.push_back(&row);
            }
        }
        std::stable_sort(
            levels.begin(), levels.end(),
            [](const ControlRow* a, const ControlRow* b) { return a->level < b->level; });
        Markup markup;
        for (const ControlRow* level : levels) {
            markup.WriteControl(html, *level, origin);
        }
    }
};

} // namespace

// Every letter the window draws in bold (`bold`) or regular type: the table's texts in their
// font, the verdicts, and the digits of tasks, tallies and answers. The fonts of the page
// carry these and no others.
std::string LettersOf(bool bold) {
    std::string letters = "0123456789";
    for (const ControlRow& row : Rows()) {
        const FontRole font = row.kind == ControlKind::Label || row.kind == ControlKind::Edit
                                  ? row.font
                                  : FontRole::Window;
        if (IsBold(font) == bold) {
            letters += row.text;
        }
    }
    if (IsBold(FontRole::Result) == bold) {
        for (ExerciseKind kind : quintaro::kAllExercises) {
            letters += VerdictsOf(kind).right;
            letters += VerdictsOf(kind).wrong;
        }
    }
    return letters;
}

bool WriteFile(const char* path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "PageMarkup: cannot write " << path << '\n';
    }
    return static_cast<bool>(out);
}

// The guard that `path` holds, to be written into the page as an inline script; empty where it
// cannot be (unreadable, empty, or with a "</script" that would end it early, in any case).
std::string InlineGuard(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream guard;
    guard << in.rdbuf();
    std::string lower = guard.str();
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!in || lower.find("</script") != std::string::npos) {
        return {};
    }
    return guard.str();
}

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: PageMarkup OUTPUT.html GUARD.js REGULAR_LETTERS BOLD_LETTERS\n";
        return 2;
    }
    const std::string guard = InlineGuard(argv[2]);
    if (guard.empty()) {
        std::cerr << "PageMarkup: cannot take " << argv[2] << " inline\n";
        return 1;
    }
    bool written = WriteFile(argv[1], Markup().Write(guard));
    written = WriteFile(argv[3], LettersOf(false)) && written;
    written = WriteFile(argv[4], LettersOf(true)) && written;
    return written ? 0 : 1;
}
