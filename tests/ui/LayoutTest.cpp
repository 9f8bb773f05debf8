// The window's layout: every control by name with its kind, parent, text, font, colour,
// anchor, place and tab order; the scaling to the screen's resolution, at creation and when
// the resolution changes while the window is open; labels that keep their anchored edge as
// their text changes; and the stacking of labels beneath the windowed controls.
//
// The same executable runs on screens of 96, 120 and 144 pixels per inch. Every value of the
// layout is at 120 pixels per inch, mapped to the screen's resolution with this file's own
// rounding rule; its rectangles are the tests' facts of the window (window.json).

#include "Pages.h"
#include "TestMain.h"
#include "WindowFacts.h"
#include "WindowTesting.h"

#include "Containers.h"
#include "LevelFrameStyle.h"
#include "ScriptedRandom.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QRawFont>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTextLayout>
#include <QWindow>
#include <QtTest>
#include <qpa/qplatformnativeinterface.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

using namespace quintaro::testing;

namespace {

// ---------------------------------------------------------------------------------------
// The layout at 120 pixels per inch. The rectangles are the tests' facts of the window,
// which the scripted tests read too; the texts, fonts and anchored edges are written down
// here: "Addition" with its summary panel is the template, by part, and every other control
// looks like its part there but where it is named below. Which control plays which part on
// which page is the shared page description's.

enum class Face { Window, Heading, Green, Red, Task, Entry, Result };
enum class Edge { None, Left, Right };

// What a control shows: its text, its font, and for a label the edge that stays in place.
struct Look {
    QString text; // "xxxx": a task label whose number start-up fills in
    Face face = Face::Window;
    Edge edge = Edge::None;
};

constexpr auto L = Edge::Left;
constexpr auto R = Edge::Right;

// clang-format off
const std::map<QString, Look> kTemplate{
    {"page control", {"", Face::Window, Edge::None}},
    {"task heading", {"Deine Aufgabe lautet:", Face::Heading, L}},
    {"first task label", {"xxxx", Face::Task, L}},
    {"operator label", {"+", Face::Task, L}},
    {"second task label", {"xxxx", Face::Task, R}},
    {"equals label", {"=", Face::Task, L}},
    {"result label", {"ERGEBNIS", Face::Result, L}},
    {"level frame", {"Bitte wähle deinen Schwierigkeitsgrad!"}},
    {"level 1", {"0-10"}},
    {"level 2", {"0-20"}},
    {"level 3", {"0-50"}},
    {"level 4", {"0-100"}},
    {"level 5", {"ab 100"}},
    {"summary panel", {""}},
    {"check button", {"überprüfen"}},
    {"entry field", {"", Face::Entry}},
    {"panel heading", {"Zusammenfassung", Face::Heading, L}},
    {"upper counter caption", {"Anzahl der richtigen Antworten:", Face::Green, L}},
    {"upper counter", {"noch keine", Face::Green, L}},
    {"lower counter caption", {"Anzahl der falschen Antworten:", Face::Red, L}},
    {"lower counter", {"noch keine", Face::Red, L}},
    {"reset button", {"zurücksetzen"}},
};

// The controls that look otherwise, page by page, each given whole.
const Look kTimesTable1{"kleines Einmaleins"};
const Look kTimesTable2{"großes Einmaleins"};
const std::map<QString, Look> kDifferences{
    // "Subtraktion"
    {"Label19", {"-", Face::Task, L}},
    // "Multiplikation"
    {"Label30", {"x", Face::Task, L}},
    {"RadioButton11", kTimesTable1},
    {"RadioButton12", kTimesTable2},
    // "Division"
    {"Label41", {":", Face::Task, L}},
    {"RadioButton13", kTimesTable1},
    {"RadioButton14", kTimesTable2},
    // "Wurzeln"
    {"Label54", {"Wurzel aus", Face::Task, R}},
    {"Label51", {"xxxx", Face::Task, R}},
    {"RadioButton15", kTimesTable1},
    {"RadioButton16", kTimesTable2},
    // "Quadratzahlen"
    {"Label63", {"xxxx", Face::Task, R}},
    {"Label62", {"hoch 2", Face::Task, R}},
    {"RadioButton17", kTimesTable1},
    {"RadioButton18", kTimesTable2},
    // "Primzahlen"
    {"Label65", {"Ist diese Zahl eine Primzahl?", Face::Task, R}},
    {"Label71", {"xxxx", Face::Task, R}},
    {"Button14", {"JA"}},
    {"Button15", {"NEIN"}},
    {"RadioButton19", {"Primzahlen bis 50"}},
    {"RadioButton20", {"Primzahlen ab 50"}},
};

// Where the facts keep the rectangle of a part: its name there, and whether it lies in the
// summary panel. A level button's is its level's place in "levels".
struct FactName {
    const char* name;
    bool inPanel;
};
const std::map<QString, FactName> kFactNames{
    {"task heading", {"taskHeading", false}},
    {"first task label", {"firstNumber", false}},
    {"task label", {"number", false}},
    {"number asked about", {"number", false}},
    {"operator label", {"operator", false}},
    {"second task label", {"secondNumber", false}},
    {"equals label", {"equals", false}},
    {"question label", {"question", false}},
    {"result label", {"result", false}},
    {"level frame", {"levelFrame", false}},
    {"summary panel", {"panel", false}},
    {"check button", {"check", false}},
    {"entry field", {"entry", false}},
    {"answer button yes", {"yes", false}},
    {"answer button no", {"no", false}},
    {"panel heading", {"heading", true}},
    {"upper counter caption", {"rightCaption", true}},
    {"upper counter", {"rightCount", true}},
    {"lower counter caption", {"wrongCaption", true}},
    {"lower counter", {"wrongCount", true}},
    {"reset button", {"reset", true}},
};
// clang-format on

QJsonObject Rectangles() { return WindowFacts()[QStringLiteral("rectangles")].toObject(); }

QRect RectangleOf(const QJsonValue& value, const QString& control) {
    const QJsonArray edges = value.toArray();
    if (edges.size() != 4) {
        qFatal("window.json has no rectangle for %s", qPrintable(control));
    }
    return {edges[0].toInt(), edges[1].toInt(), edges[2].toInt(), edges[3].toInt()};
}

// The rectangle of a control at 120 pixels per inch: the one its page gives, else the one of
// its part on "Addition".
QRect DesignRectangle(const DescribedControl& control) {
    const QJsonObject rectangles = Rectangles();
    if (control.kind == Kind::PageControl) {
        return RectangleOf(rectangles[QStringLiteral("pageControl")], control.name);
    }
    QString caption;
    for (const PageControls& page : Pages()) {
        if (page.sheet == control.page) {
            caption = page.caption;
        }
    }
    const bool isLevel = control.kind == Kind::LevelButton;
    const auto known = kFactNames.find(control.part);
    if (!isLevel && known == kFactNames.end()) {
        qFatal("no name in window.json for the part %s", qPrintable(control.part));
    }
    const QString name =
        isLevel ? QStringLiteral("levels") : QString::fromLatin1(known->second.name);
    const bool inPanel = !isLevel && known->second.inPanel;
    const QJsonObject page = rectangles[caption.toLower()].toObject();
    const QJsonObject own = inPanel ? page[QStringLiteral("inPanel")].toObject() : page;
    const QJsonObject addition =
        rectangles[inPanel ? QStringLiteral("panel") : QStringLiteral("addition")].toObject();
    QJsonValue value = own.contains(name) ? own[name] : addition[name];
    if (isLevel) {
        // "level 2" is the second of the page's levels.
        value = value.toArray().at(control.part.section(u' ', 1).toInt() - 1);
    }
    return RectangleOf(value, control.name);
}

// One control with its figures.
struct Control {
    QByteArray name;
    Kind kind;
    QByteArray parent;
    QByteArray role;
    int left, top, width, height;
    QByteArray text;
    Face face;
    Edge edge;
    bool checked;
};

const std::vector<Control>& Controls() {
    static const std::vector<Control> controls = [] {
        std::vector<Control> all;
        for (const DescribedControl& described : DescribedControls()) {
            Look look;
            for (const PageControls& page : Pages()) {
                if (described.kind == Kind::Page && page.sheet == described.name) {
                    look.text = page.caption;
                }
            }
            if (const auto base = kTemplate.find(described.part); base != kTemplate.end()) {
                look = base->second;
            }
            if (const auto own = kDifferences.find(described.name); own != kDifferences.end()) {
                look = own->second;
            }
            // A page is laid out by the page control.
            const QRect rect = described.kind == Kind::Page ? QRect() : DesignRectangle(described);
            all.push_back({described.name.toUtf8(), described.kind, described.parent.toUtf8(),
                           described.part.toUtf8(), rect.x(), rect.y(), rect.width(), rect.height(),
                           look.text.toUtf8(), look.face, look.edge,
                           described.part == QLatin1String("level 1")});
        }
        return all;
    }();
    return controls;
}

// The client area at 120 pixels per inch.
QSize DesignClient() {
    const QJsonArray size =
        WindowFacts()[QStringLiteral("clientArea")][QStringLiteral("120")].toArray();
    return {size[0].toInt(), size[1].toInt()};
}

// Font heights at 120 pixels per inch, and which faces are bold.
int DesignPixels(Face face) {
    switch (face) {
    case Face::Task:
    case Face::Entry:
        return 33;
    case Face::Result:
        return 30;
    default:
        return 15;
    }
}
bool IsBold(Face face) {
    return face == Face::Heading || face == Face::Task || face == Face::Result;
}
constexpr Face kFaces[] = {Face::Window, Face::Heading, Face::Green, Face::Red,
                           Face::Task,   Face::Entry,   Face::Result};

// Tab order of every page, first to last, by part, as the page lists it: a level frame and a
// panel hold a place but take no focus; a panel's place goes to its reset button.
const QStringList kTabOrders[] = {
    {"level frame", "level 2", "level 3", "level 4", "level 5", "summary panel", "check button",
     "entry field", "level 1"},
    {"level frame", "level 1", "level 2", "level 3", "level 4", "level 5", "summary panel",
     "entry field", "check button"},
    {"level frame", "level 1", "level 2", "summary panel", "entry field", "check button"},
    {"level frame", "level 1", "level 2", "summary panel", "entry field", "check button"},
    {"summary panel", "entry field", "check button", "level frame", "level 1", "level 2"},
    {"level frame", "level 1", "level 2", "summary panel", "entry field", "check button"},
    {"summary panel", "answer button yes", "answer button no", "level frame", "level 1", "level 2"},
};

// The control that plays `part` on the page of tab `tab`.
QString Playing(int tab, const QString& part) {
    for (const DescribedControl& control : DescribedControls()) {
        if (control.page == PageAt(tab).sheet && control.part == part) {
            return control.name;
        }
    }
    return QStringLiteral("(no %1)").arg(part);
}

// The numbers start-up puts on show with the draws that Start() scripts, page by page.
const QStringList kStartNumbers[] = {{"3", "4"}, {"9", "2"}, {"6", "7"}, {"12", "3"},
                                     {"25"},     {"8"},      {"13"}};

QString Name(const Control& row) { return QString::fromUtf8(row.name); }
QString Utf8(const QByteArray& text) { return QString::fromUtf8(text); }

const Control* Row(const QString& name) {
    for (const Control& row : Controls()) {
        if (Name(row) == name) {
            return &row;
        }
    }
    return nullptr;
}

// The page a control stands on.
QString PageOf(const Control& row) {
    const Control* parent = Row(Utf8(row.parent));
    if (row.kind == Kind::Page || row.kind == Kind::PageControl || parent == nullptr) {
        return Name(row);
    }
    return parent->kind == Kind::Page ? Name(*parent) : PageOf(*parent);
}

QString Caption(const QString& page) {
    const Control* row = Row(page);
    return row != nullptr ? Utf8(row->text) : page;
}

bool IsResultLabel(const QString& name) {
    return std::any_of(Pages().begin(), Pages().end(),
                       [&](const PageControls& page) { return page.result == name; });
}

// What start-up leaves in a control's text.
QString StartText(const Control& row) {
    const QString text = Utf8(row.text);
    if (text == QLatin1String("xxxx")) {
        for (const PageControls& page : Pages()) {
            const QStringList numbers = kStartNumbers[page.index];
            if (Name(row) == page.first) {
                return numbers.value(0);
            }
            if (Name(row) == page.second) {
                return numbers.value(1);
            }
        }
        return QStringLiteral("?");
    }
    return text;
}

// ---------------------------------------------------------------------------------------
// Scaling: v * target / current, rounded to the nearest integer, halves away from zero.

int Scaled(int value, int target, int current) {
    // A quotient of two integers that lies exactly on a half is exact in a double too.
    return static_cast<int>(std::lround(static_cast<double>(value) * target / current));
}

// Where the window's controls stand at one resolution.
struct Layout {
    int dpi = 120;
    QSize client = DesignClient();
    std::map<QString, QRect> rects;    // every windowed control but the pages
    std::map<QString, QPoint> anchors; // labels: the x of the anchored edge, and the top
    std::map<Face, int> pixels;
};

Layout DesignLayout() {
    Layout layout;
    for (const Control& row : Controls()) {
        if (row.kind == Kind::Label) {
            const int edge = row.edge == Edge::Right ? row.left + row.width : row.left;
            layout.anchors[Name(row)] = QPoint(edge, row.top);
        } else if (row.kind != Kind::Page) {
            layout.rects[Name(row)] = QRect(row.left, row.top, row.width, row.height);
        }
    }
    for (Face face : kFaces) {
        layout.pixels[face] = DesignPixels(face);
    }
    return layout;
}

// The layout after the screen reports `target`: the edges mapped, sizes from mapped edges.
Layout Rescaled(const Layout& from, int target) {
    if (target == from.dpi || target < 96) {
        return from;
    }
    const auto s = [&](int value) { return Scaled(value, target, from.dpi); };
    Layout to;
    to.dpi = target;
    to.client = QSize(s(from.client.width()), s(from.client.height()));
    for (const auto& [name, r] : from.rects) {
        const int left = s(r.x());
        const int top = s(r.y());
        to.rects[name] = QRect(left, top, s(r.x() + r.width()) - left, s(r.y() + r.height()) - top);
    }
    for (const auto& [name, anchor] : from.anchors) {
        to.anchors[name] = QPoint(s(anchor.x()), s(anchor.y()));
    }
    for (const auto& [face, pixels] : from.pixels) {
        to.pixels[face] = s(pixels);
    }
    return to;
}

QString Describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString MeasuredText(const QLabel& label) {
    return label.text().isEmpty() ? QStringLiteral(" ") : label.text();
}

// A font file gives its advances in fractions of a pixel, which the toolkit rounds glyph by
// glyph where it hints; the label's measure may differ from the file's sum by that much.
constexpr int kMeasureSlack = 1;

// The advance width of `text` and the line height, read from the font file that `font`
// resolves to: the text shaped as one line (its glyphs' advances with the file's kerning,
// whether the file keeps that in a kern table or in GPOS), and its ascent plus descent.
QSize SizeInFontFile(const QFont& font, const QString& text) {
    QTextLayout shaped(text, font);
    shaped.beginLayout();
    const QTextLine line = shaped.createLine();
    shaped.endLayout();
    const QRawFont file = QRawFont::fromFont(font);
    return {qRound(line.naturalTextWidth()), qRound(file.ascent() + file.descent())};
}

// The box of the pixels in `image` that differ from `background`.
QRect InkOf(const QImage& image, QRgb background) {
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

// Where a label's text is not drawn in full: its ink as the label paints it, compared with
// the ink of a twin that has room to spare. Empty when nothing of the text is cut off.
QString Clipping(const QLabel& label) {
    const QRgb white = qRgb(255, 255, 255);
    const auto inkOf = [white](const QLabel& painter, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(white);
        const_cast<QLabel&>(painter).render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return InkOf(image, white);
    };
    QLabel twin;
    twin.setFont(label.font());
    twin.setPalette(label.palette());
    twin.setTextFormat(Qt::PlainText);
    twin.setAlignment(label.alignment());
    twin.setContentsMargins(0, 0, 0, 0);
    twin.setText(label.text());
    const int room = label.font().pixelSize() * 2;
    twin.resize(label.width() + room, label.height() + room);

    // The twin's room lies beyond the far side of the text, so both draw it at the same
    // fraction of a pixel.
    const int shift = (label.alignment() & Qt::AlignRight) != 0 ? room : 0;
    const QRect own = inkOf(label, label.size()).translated(shift, 0);
    const QRect whole = inkOf(twin, twin.size());
    // A glyph's smoothed edge may reach a pixel beyond its advance, which the label, as wide
    // as the advance, leaves out; anything more is text cut off.
    if (!own.contains(whole.adjusted(1, 0, -1, 0))) {
        return QStringLiteral("\"%1\" is cut off: ink at %2 of the text's %3")
            .arg(label.text(), Describe(own), Describe(whole));
    }
    return {};
}

// How a label differs from where the layout puts its anchored edge and top, and from the size
// of its text in its font; empty when it stands right and shows its whole text.
QStringList LabelDifferences(const QLabel& label, const Control& row, const Layout& layout) {
    const QString name = Name(row);
    QStringList out;
    const QPoint anchor = layout.anchors.at(name);
    const int edge = row.edge == Edge::Right ? label.x() + label.width() : label.x();
    if (edge != anchor.x() || label.y() != anchor.y()) {
        out << QStringLiteral("%1: %2 edge at %3, top %4; expected %5, %6")
                   .arg(name,
                        row.edge == Edge::Right ? QStringLiteral("right") : QStringLiteral("left"))
                   .arg(edge)
                   .arg(label.y())
                   .arg(anchor.x())
                   .arg(anchor.y());
    }
    const QSize measured = SizeInFontFile(label.font(), MeasuredText(label));
    if (std::abs(label.width() - measured.width()) > kMeasureSlack ||
        std::abs(label.height() - measured.height()) > kMeasureSlack) {
        out << QStringLiteral("%1 \"%2\": %3x%4, its text measures %5x%6 in its font")
                   .arg(name, label.text())
                   .arg(label.width())
                   .arg(label.height())
                   .arg(measured.width())
                   .arg(measured.height());
    }
    if (const QString clipped = Clipping(label); !clipped.isEmpty()) {
        out << name + QStringLiteral(": ") + clipped;
    }
    return out;
}

// How one control differs from where the layout puts it; empty when it stands right.
QStringList ControlDifferences(const TForm1& window, const Control& row, const Layout& layout) {
    const QString name = Name(row);
    QWidget* widget = window.Control(name);
    if (widget == nullptr) {
        return {name + QStringLiteral(" is missing")};
    }
    QStringList out;
    const int pixels = layout.pixels.at(row.face);
    if (widget->font().pixelSize() != pixels) {
        out << QStringLiteral("%1: font %2 px, expected %3")
                   .arg(name)
                   .arg(widget->font().pixelSize())
                   .arg(pixels);
    }
    switch (row.kind) {
    case Kind::Page: {
        // The page control lays its pages out itself, inside it and below the row of tabs,
        // each when it comes on show.
        TPageControl* pages = window.PageControl1();
        if (pages->currentWidget() != widget) {
            break;
        }
        const QRect inPages(widget->mapTo(pages, QPoint(0, 0)), widget->size());
        if (!pages->rect().contains(inPages)) {
            out << QStringLiteral("%1 at %2 sticks out of the page control (%3)")
                       .arg(name, Describe(inPages), Describe(pages->rect()));
        }
        // The style may let the tabs overlap the frame of the display area a little.
        const QRect tabs = pages->TabRow()->geometry();
        const int overlap =
            pages->style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, pages);
        if (inPages.top() < tabs.y() + tabs.height() - overlap) {
            out << QStringLiteral("%1 at %2 covers the row of tabs (%3)")
                       .arg(name, Describe(inPages), Describe(tabs));
        }
        break;
    }
    case Kind::Label:
        out << LabelDifferences(*qobject_cast<const QLabel*>(widget), row, layout);
        break;
    default: {
        const QRect expected = layout.rects.at(name);
        if (widget->geometry() != expected) {
            out << QStringLiteral("%1 at %2, expected %3")
                       .arg(name, Describe(widget->geometry()), Describe(expected));
        }
        break;
    }
    }
    return out;
}

// Everything that differs from the layout: the client area, the fonts and every control.
QStringList LayoutDifferences(const TForm1& window, const Layout& layout) {
    QStringList out;
    if (window.PixelsPerInch() != layout.dpi) {
        out << QStringLiteral("PixelsPerInch %1, expected %2")
                   .arg(window.PixelsPerInch())
                   .arg(layout.dpi);
    }
    if (window.size() != layout.client) {
        out << QStringLiteral("client area %1x%2, expected %3x%4")
                   .arg(window.width())
                   .arg(window.height())
                   .arg(layout.client.width())
                   .arg(layout.client.height());
    }
    const int windowPixels = layout.pixels.at(Face::Window);
    if (window.font().pixelSize() != windowPixels ||
        window.PageControl1()->TabRow()->font().pixelSize() != windowPixels) {
        out << QStringLiteral("window font %1 px, tabs %2 px, expected %3")
                   .arg(window.font().pixelSize())
                   .arg(window.PageControl1()->TabRow()->font().pixelSize())
                   .arg(windowPixels);
    }
    for (const Control& row : Controls()) {
        out << ControlDifferences(window, row, layout);
    }
    return out;
}

// Whether the page on show holds all of its controls, with the texts they show, and is at
// least `reach` large.
QStringList PageRoom(const TForm1& window, const QString& page, QSize reach) {
    QStringList out;
    const QWidget* sheet = window.Control(page);
    for (const Control& row : Controls()) {
        if (row.kind == Kind::Page || row.kind == Kind::PageControl || PageOf(row) != page) {
            continue;
        }
        const QWidget* widget = window.Control(Name(row));
        const QWidget* parent = widget->parentWidget();
        if (!parent->rect().contains(widget->geometry())) {
            out << QStringLiteral("%1 at %2 is not inside %3 (%4)")
                       .arg(Name(row), Describe(widget->geometry()), parent->objectName(),
                            Describe(parent->rect()));
        }
    }
    if (sheet->width() < reach.width() || sheet->height() < reach.height()) {
        out << QStringLiteral("%1 is only %2x%3")
                   .arg(page)
                   .arg(sheet->width())
                   .arg(sheet->height());
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// The offscreen platform's screens, changed at run time.

using SetConfigurationFunction = void (*)(const QJsonObject&, QPlatformNativeInterface*);
using ConfigurationFunction = QJsonObject (*)(QPlatformNativeInterface*);

QJsonObject ScreenConfiguration() {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto get = reinterpret_cast<ConfigurationFunction>(
        native->nativeResourceForIntegration("configuration"));
    return get != nullptr ? get(native) : QJsonObject();
}

bool SetScreenConfiguration(const QJsonObject& configuration) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto set = reinterpret_cast<SetConfigurationFunction>(
        native->nativeResourceForIntegration("setConfiguration"));
    if (set == nullptr) {
        return false;
    }
    set(configuration, native);
    return true;
}

// The configuration with the screen `name` at `dpi`.
QJsonObject WithScreenDpi(QJsonObject configuration, const QString& name, int dpi) {
    QJsonArray screens = configuration[QStringLiteral("screens")].toArray();
    for (qsizetype index = 0; index < screens.size(); ++index) {
        QJsonObject screen = screens[index].toObject();
        if (screen[QStringLiteral("name")].toString() == name) {
            screen[QStringLiteral("logicalDpi")] = dpi;
            screens[index] = screen;
        }
    }
    configuration[QStringLiteral("screens")] = screens;
    return configuration;
}

QScreen* ScreenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name) {
            return screen;
        }
    }
    return nullptr;
}

int DpiOf(const QScreen* screen) { return qRound(screen->logicalDotsPerInch()); }

// ---------------------------------------------------------------------------------------

struct Started {
    std::unique_ptr<TForm1> window;
    ScriptedRandom* random; // owned by the window
};

// The window after start-up, with the draws of start-up scripted page by page:
//   Addition 3 + 4; Subtraktion 9 - 2; Multiplikation (5+1) x (6+1);
//   Division divisor 2+1, quotient 3+1, so 12 : 3; Wurzeln root 4+1, so 25;
//   Quadratzahlen 7+1; Primzahlen 2 + 11.
Started Start(std::initializer_list<std::int32_t> draws = {3, 4, 9, 2, 5, 6, 2, 3, 4, 7, 11}) {
    auto random = std::make_unique<ScriptedRandom>(draws);
    ScriptedRandom* script = random.get();
    return {ShowWindow(std::move(random)), script};
}

// The family the window's fonts name and its text is drawn in: "Segoe UI" where the system
// has it, else Lato, which the program puts in its place.
QString DrawnFamily() {
    return QFontDatabase::families().contains(QStringLiteral("Segoe UI"))
               ? QStringLiteral("Segoe UI")
               : QStringLiteral("Lato");
}

template <class T> qsizetype CountOf(const QObject& parent) {
    return parent.findChildren<T*>().size();
}

QString FocusName() {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) {
        return QStringLiteral("(nothing)");
    }
    if (qobject_cast<QTabBar*>(focus) != nullptr) {
        return QStringLiteral("(tabs)");
    }
    return focus->objectName();
}

bool IsKind(const QObject* object, Kind kind) {
    switch (kind) {
    case Kind::PageControl:
        return qobject_cast<const TPageControl*>(object) != nullptr;
    case Kind::Page:
        return qobject_cast<const TTabSheet*>(object) != nullptr;
    case Kind::Label:
        return qobject_cast<const TLabel*>(object) != nullptr;
    case Kind::Frame:
        return qobject_cast<const TRadioGroup*>(object) != nullptr;
    case Kind::LevelButton:
        return qobject_cast<const TRadioButton*>(object) != nullptr;
    case Kind::Panel:
        return qobject_cast<const TPanel*>(object) != nullptr;
    case Kind::Button:
        return qobject_cast<const TButton*>(object) != nullptr;
    case Kind::Entry:
        return qobject_cast<const TEdit*>(object) != nullptr;
    }
    return false;
}

// The text a control shows: a caption, a tab's caption or the entry field's text.
QString ShownText(const TForm1& window, const QWidget* widget, Kind kind) {
    switch (kind) {
    case Kind::Page: {
        const int index = window.PageControl1()->indexOf(const_cast<QWidget*>(widget));
        return window.PageControl1()->tabText(index);
    }
    case Kind::Label:
        return qobject_cast<const QLabel*>(widget)->text();
    case Kind::Frame:
        return qobject_cast<const QGroupBox*>(widget)->title();
    case Kind::LevelButton:
    case Kind::Button:
        return qobject_cast<const QAbstractButton*>(widget)->text();
    case Kind::Entry:
        return qobject_cast<const QLineEdit*>(widget)->text();
    case Kind::PageControl:
    case Kind::Panel:
        return QString();
    }
    return QString();
}

// Every control's place and font, to see that nothing moved.
struct Snapshot {
    QSize client;
    int windowPixels = 0;
    std::map<QString, std::pair<QRect, QFont>> controls;
};

Snapshot Take(const TForm1& window) {
    Snapshot snapshot{window.size(), window.font().pixelSize(), {}};
    for (const Control& row : Controls()) {
        const QWidget* widget = window.Control(Name(row));
        snapshot.controls[Name(row)] = {widget->geometry(), widget->font()};
    }
    return snapshot;
}

// Every resize of the fixed-size window makes the offscreen platform say that it cannot
// pass size hints on; that says nothing about the window.
QtMessageHandler forwardMessage = nullptr;
void PassMessageOn(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message == QLatin1String("This plugin does not support propagateSizeHints()")) {
        return;
    }
    forwardMessage(type, context, message);
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

    int dpi_ = 0; // the resolution of this run's screen
    QJsonObject configuration_;

private Q_SLOTS:
    void initTestCase() {
        forwardMessage = qInstallMessageHandler(PassMessageOn);
        dpi_ = DpiOf(QGuiApplication::primaryScreen());
        configuration_ = ScreenConfiguration();
        QVERIFY2(!configuration_.isEmpty(), "the offscreen platform gives no configuration");
        qInfo("screen: %d pixels per inch", dpi_);
    }

    // A test that changed the screens puts them back, even when it failed half-way.
    void cleanup() {
        if (ScreenConfiguration() != configuration_) {
            QVERIFY(SetScreenConfiguration(configuration_));
            QTRY_COMPARE(QGuiApplication::screens().size(), 1);
            QTRY_COMPARE(DpiOf(QGuiApplication::primaryScreen()), dpi_);
        }
    }

    // -----------------------------------------------------------------------------------
    // Inventory

    void windowHoldsItsComponents() {
        auto started = Start();
        const TForm1& window = *started.window;

        QCOMPARE(CountOf<TLabel>(window), 72);
        QCOMPARE(CountOf<TRadioButton>(window), 20);
        QCOMPARE(CountOf<TButton>(window), 15);
        QCOMPARE(CountOf<TPanel>(window), 7);
        QCOMPARE(CountOf<TRadioGroup>(window), 7);
        QCOMPARE(CountOf<TTabSheet>(window), 7);
        QCOMPARE(CountOf<TEdit>(window), 6);
        QCOMPARE(CountOf<TPageControl>(window), 1);
        QCOMPARE(CountOf<TTimer>(window), 1);

        // Each of those is a control of the list, under its own name, once.
        QStringList found;
        for (QObject* child : window.findChildren<QObject*>()) {
            bool ours = false;
            for (Kind kind : {Kind::PageControl, Kind::Page, Kind::Label, Kind::Frame,
                              Kind::LevelButton, Kind::Panel, Kind::Button, Kind::Entry}) {
                ours = ours || IsKind(child, kind);
            }
            if (ours) {
                found << child->objectName();
                const Control* row = Row(child->objectName());
                QVERIFY2(row != nullptr && IsKind(child, row->kind),
                         qPrintable(child->objectName() +
                                    QStringLiteral(" is not in the list as that kind")));
            }
        }
        found.removeDuplicates();
        QCOMPARE(found.size(), qsizetype(Controls().size()));

        // 136 components in all, each under one of the names of the layout, none twice.
        static const QRegularExpression componentName(QStringLiteral(
            "^(PageControl1|TabSheet[1-7]|Label([1-9]|[1-6][0-9]|7[0-2])|RadioGroup[1-7]|"
            "RadioButton([1-9]|1[0-9]|20)|Panel[1-7]|Button([1-9]|1[0-5])|Edit[1-6]|Timer1)$"));
        QStringList components;
        for (const QObject* child : window.findChildren<QObject*>()) {
            if (componentName.match(child->objectName()).hasMatch()) {
                components << child->objectName();
            }
        }
        QCOMPARE(components.size(), 136);
        components.removeDuplicates();
        QCOMPARE(components.size(), 136);

        // The window's own children: the page control and the timer.
        const QList<QWidget*> widgets = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(widgets.size(), 1);
        QCOMPARE(widgets.first(), window.PageControl1());
        QCOMPARE(window.PageControl1()->objectName(), QStringLiteral("PageControl1"));
        auto* timer =
            window.findChild<TTimer*>(QStringLiteral("Timer1"), Qt::FindDirectChildrenOnly);
        QVERIFY(timer != nullptr);
        QCOMPARE(timer, window.Timer1());
        QCOMPARE(timer->Interval(), 1000);
        QVERIFY(!timer->Enabled());
    }

    void control_data() {
        QTest::addColumn<int>("index");
        for (int index = 0; index < int(Controls().size()); ++index) {
            const Control& row = Controls()[static_cast<std::size_t>(index)];
            if (row.kind == Kind::PageControl || row.kind == Kind::Page) {
                QTest::addRow("%s, %s", row.name.constData(),
                              (row.kind == Kind::Page ? row.text : row.role).constData())
                    << index;
            } else {
                QTest::addRow("%s, %s: %s", row.name.constData(), qPrintable(Caption(PageOf(row))),
                              row.role.constData())
                    << index;
            }
        }
    }

    // Kind, parent, text, font, colour, anchor, focus and state after start-up.
    void control() {
        QFETCH(int, index);
        const Control& row = Controls()[static_cast<std::size_t>(index)];
        auto started = Start();
        const TForm1& window = *started.window;
        const QString name = Name(row);

        QWidget* widget = window.Control(name);
        QVERIFY2(widget != nullptr, "no control of that name");
        QCOMPARE(widget->objectName(), name);
        QVERIFY2(IsKind(widget, row.kind), widget->metaObject()->className());
        QCOMPARE(window.findChildren<QWidget*>(name).size(), 1);

        // Parent; a page's place is its order in the page control.
        if (row.kind == Kind::Page) {
            int order = 0;
            for (int before = 0; before < index; ++before) {
                order += Controls()[static_cast<std::size_t>(before)].kind == Kind::Page ? 1 : 0;
            }
            QCOMPARE(window.PageControl1()->indexOf(widget), order);
        } else {
            QVERIFY(widget->parentWidget() != nullptr);
            QCOMPARE(widget->parentWidget()->objectName(), Utf8(row.parent));
        }

        QCOMPARE(ShownText(window, widget, row.kind), StartText(row));

        // Font: one family, the height of its face at this resolution, bold or not; as asked
        // for and as drawn.
        const QFont font = widget->font();
        QCOMPARE(font.family(), DrawnFamily());
        QCOMPARE(font.pixelSize(), Scaled(DesignPixels(row.face), dpi_, 120));
        QCOMPARE(font.bold(), IsBold(row.face));
        const QFontInfo drawn(font);
        QCOMPARE(drawn.family(), DrawnFamily());
        QCOMPARE(drawn.pixelSize(), font.pixelSize());
        QCOMPARE(drawn.bold(), IsBold(row.face));

        if (row.kind == Kind::Label) {
            const auto* label = qobject_cast<TLabel*>(widget);
            QColor colour =
                QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
            if (row.face == Face::Green) {
                colour = QColor(0, 128, 0);
            } else if (row.face == Face::Red) {
                colour = QColor(255, 0, 0);
            }
            QCOMPARE(TextColour(label), colour);
            const bool right = row.edge == Edge::Right;
            QCOMPARE(Qt::Alignment(label->alignment() & Qt::AlignHorizontal_Mask),
                     Qt::Alignment(right ? Qt::AlignRight : Qt::AlignLeft));
            QCOMPARE(label->anchor(), right ? TLabel::Anchor::Right : TLabel::Anchor::Left);
            QVERIFY(!label->wordWrap());
        }

        // Only the page control (its row of tabs), push buttons, entry fields and the checked
        // level button are Tab stops.
        const bool tabStop = row.kind == Kind::PageControl || row.kind == Kind::Button ||
                             row.kind == Kind::Entry ||
                             (row.kind == Kind::LevelButton && row.checked);
        QCOMPARE((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus, tabStop);

        // State after start-up: "Addition" on show, the verdicts hidden, everything else there
        // and enabled.
        if (row.kind == Kind::Page) {
            QCOMPARE(widget->isHidden(), name != QLatin1String("TabSheet1"));
        } else {
            QCOMPARE(widget->isHidden(), IsResultLabel(name));
        }
        QVERIFY(widget->isEnabled());
        if (row.kind == Kind::LevelButton) {
            QCOMPARE(qobject_cast<QRadioButton*>(widget)->isChecked(), row.checked);
        }
        if (row.kind == Kind::Entry) {
            QVERIFY(qobject_cast<TEdit*>(widget)->NumbersOnly());
        }
    }

    void windowItself() {
        auto started = Start();
        const TForm1& window = *started.window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Quintaro"));
        QCOMPARE(window.font().family(), DrawnFamily());
        QCOMPARE(QFontInfo(window.font()).family(), DrawnFamily());
        QVERIFY(!window.font().bold());
        QCOMPARE(window.PageControl1()->TabRow()->font().pixelSize(), window.font().pixelSize());
        QCOMPARE(window.PageControl1()->currentWidget(), window.Control("TabSheet1"));
        // A fixed size: the client area cannot be dragged larger or smaller.
        QCOMPARE(window.minimumSize(), window.size());
        QCOMPARE(window.maximumSize(), window.size());
        const Qt::WindowFlags flags = window.windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    }

    // -----------------------------------------------------------------------------------
    // Geometry at this run's resolution

    void geometry_data() { control_data(); }

    void geometry() {
        QFETCH(int, index);
        auto started = Start();
        const Control& row = Controls()[static_cast<std::size_t>(index)];
        const QString page = PageOf(row);
        if (page.startsWith(QLatin1String("TabSheet"))) {
            ClickTab(*started.window,
                     started.window->PageControl1()->indexOf(started.window->Control(page)));
            QCOMPARE(started.window->PageControl1()->currentWidget(),
                     started.window->Control(page));
        }
        const Layout expected = Rescaled(DesignLayout(), dpi_);
        const QStringList differences = ControlDifferences(*started.window, row, expected);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
    }

    // The values worked out by hand for the three resolutions the program is tried at.
    void valuesAtThisResolution() {
        struct Fixed {
            int dpi;
            QSize client;
            QRect pageControl;
            QRect edit1;
            int small, large, result; // window, heading, counters | task, entry | result
        };
        const Fixed fixed[] = {
            {96, {678, 365}, {10, 7, 660, 342}, {318, 221, 120, 35}, 12, 26, 24},
            {120, {847, 456}, {12, 9, 826, 427}, {398, 276, 150, 44}, 15, 33, 30},
            {144, {1016, 547}, {14, 11, 992, 512}, {478, 331, 180, 53}, 18, 40, 36},
        };
        const Fixed* here = nullptr;
        for (const Fixed& candidate : fixed) {
            if (candidate.dpi == dpi_) {
                here = &candidate;
            }
        }
        if (here == nullptr) {
            QFAIL(qPrintable(QStringLiteral("no values worked out for %1 dpi").arg(dpi_)));
        }
        auto started = Start();
        const TForm1& window = *started.window;
        QCOMPARE(window.PixelsPerInch(), here->dpi);
        QCOMPARE(window.size(), here->client);
        QCOMPARE(window.PageControl1()->geometry(), here->pageControl);
        QCOMPARE(Find<TEdit>(window, "Edit1")->geometry(), here->edit1);
        QCOMPARE(window.font().pixelSize(), here->small);
        for (const Control& row : Controls()) {
            const int pixels = row.face == Face::Result                            ? here->result
                               : row.face == Face::Task || row.face == Face::Entry ? here->large
                                                                                   : here->small;
            QVERIFY2(window.Control(Name(row))->font().pixelSize() == pixels, row.name.constData());
        }
    }

    void pageHoldsItsControls_data() {
        QTest::addColumn<QString>("page");
        for (const Control& row : Controls()) {
            if (row.kind == Kind::Page) {
                QTest::addRow("%s", row.text.constData()) << Name(row);
            }
        }
    }

    // The display area leaves room for every control of the page, with the texts on show.
    void pageHoldsItsControls() {
        QFETCH(QString, page);
        auto started = Start();
        TForm1& window = *started.window;
        ClickTab(window, window.PageControl1()->indexOf(window.Control(page)));
        QCOMPARE(window.PageControl1()->currentWidget(), window.Control(page));
        // The controls reach right to 808 and down to 388.
        const QSize reach(Scaled(808, dpi_, 120), Scaled(388, dpi_, 120));
        const QStringList differences = PageRoom(window, page, reach);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
    }

    void labelsStandRightWhenTheirPageFirstShows_data() { pageHoldsItsControls_data(); }

    // The labels of a page stand and are sized as the layout says the first time the page
    // comes on show, and its verdict the first time it comes up: read straight from the page,
    // not looked up through the window, which would measure a label on the spot.
    void labelsStandRightWhenTheirPageFirstShows() {
        QFETCH(QString, page);
        auto started = Start();
        TForm1& window = *started.window;
        const Layout expected = Rescaled(DesignLayout(), dpi_);
        QWidget* sheet = window.Control(page);
        const PageControls& parts = *std::find_if(
            Pages().begin(), Pages().end(), [&](const PageControls& p) { return p.sheet == page; });
        ClickTab(window, parts.index);
        QCOMPARE(window.PageControl1()->currentWidget(), sheet);
        // An empty answer is wrong; on the prime page either answer brings a verdict.
        QTest::mouseClick(sheet->findChild<QWidget*>(parts.IsPrime() ? parts.no : parts.check),
                          Qt::LeftButton);
        QVERIFY(sheet->findChild<QLabel*>(parts.result)->isVisible());

        // Every label of the page is on show now.
        QStringList labels;
        for (const Control& row : Controls()) {
            if (row.kind == Kind::Label && PageOf(row) == page) {
                labels << Name(row);
            }
        }
        QStringList differences;
        for (const QLabel* label : sheet->findChildren<QLabel*>()) {
            QVERIFY2(label->isVisible(), qPrintable(label->objectName()));
            labels.removeOne(label->objectName());
            differences << LabelDifferences(*label, *Row(label->objectName()), expected);
        }
        QVERIFY2(labels.isEmpty(), qPrintable(labels.join(u' ') + QStringLiteral(" not found")));
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
    }

    // -----------------------------------------------------------------------------------
    // Scaling

    void resolutionBelowNinetySixChangesNothing_data() {
        QTest::addColumn<int>("target");
        QTest::newRow("72 dpi") << 72;
        QTest::newRow("95 dpi") << 95;
        QTest::newRow("0 dpi") << 0;
        QTest::newRow("the resolution it has") << -1;
    }

    void resolutionBelowNinetySixChangesNothing() {
        QFETCH(int, target);
        auto started = Start();
        TForm1& window = *started.window;
        const Snapshot before = Take(window);
        window.ChangeResolution(target < 0 ? dpi_ : target);
        QCoreApplication::processEvents();
        QCOMPARE(window.PixelsPerInch(), dpi_);
        const Snapshot after = Take(window);
        QCOMPARE(after.client, before.client);
        QCOMPARE(after.windowPixels, before.windowPixels);
        for (const auto& [name, place] : before.controls) {
            QVERIFY2(after.controls.at(name) == place,
                     qPrintable(name + QStringLiteral(" changed")));
        }
    }

    // A window that opens on a screen below 96 pixels per inch keeps the values of the table.
    void opensAtTheDesignValuesBelowNinetySix_data() {
        QTest::addColumn<int>("screenDpi");
        QTest::newRow("72 dpi") << 72;
        QTest::newRow("95 dpi") << 95;
    }

    void opensAtTheDesignValuesBelowNinetySix() {
        QFETCH(int, screenDpi);
        QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(SetScreenConfiguration(
            WithScreenDpi(ScreenConfiguration(), screen->name(), screenDpi)));
        QTRY_COMPARE(DpiOf(screen), screenDpi);

        auto started = Start();
        TForm1& window = *started.window;
        QCOMPARE(window.PixelsPerInch(), 120);
        QCOMPARE(window.size(), QSize(847, 456));
        const QStringList differences = LayoutDifferences(window, DesignLayout());
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
    }

    // The screen's resolution changes while the window is open; each change maps the values
    // as they are then. A change below 96 leaves everything where it was.
    void followsResolutionChangesOfItsScreen() {
        auto started = Start();
        TForm1& window = *started.window;
        QScreen* screen = window.windowHandle()->screen();
        QCOMPARE(DpiOf(screen), dpi_);

        // Values worked out by hand for the steps from 120, to catch a mapping that starts
        // from the 120-dpi layout values again instead of the current ones.
        struct Spot {
            QSize client;
            QRect pageControl;
            QRect edit1;
            int small, large, result;
        };
        const std::map<int, Spot> fromDesign = {
            {144, {{1016, 547}, {14, 11, 992, 512}, {478, 331, 180, 53}, 18, 40, 36}},
            {96, {{677, 365}, {9, 7, 662, 342}, {319, 221, 120, 35}, 12, 27, 24}},
            {72, {{677, 365}, {9, 7, 662, 342}, {319, 221, 120, 35}, 12, 27, 24}},
            {120, {{846, 456}, {11, 9, 828, 427}, {399, 276, 150, 44}, 15, 34, 30}},
        };
        const Spot lastStep{{1015, 547}, {13, 11, 994, 512}, {479, 331, 180, 53}, 18, 41, 36};

        Layout expected = Rescaled(DesignLayout(), dpi_);
        const int targets[] = {144, 96, 72, 120, 144};
        for (std::size_t step = 0; step < std::size(targets); ++step) {
            const int target = targets[step];
            if (target != DpiOf(screen)) {
                QVERIFY(SetScreenConfiguration(
                    WithScreenDpi(ScreenConfiguration(), screen->name(), target)));
                QTRY_COMPARE(DpiOf(screen), target);
            }
            expected = Rescaled(expected, target);
            QStringList differences = LayoutDifferences(window, expected);
            for (int page = 0; page < window.PageControl1()->count(); ++page) {
                ClickTab(window, page);
                const QString name = window.PageControl1()->widget(page)->objectName();
                differences << PageRoom(window, name, QSize());
                differences << ControlDifferences(window, *Row(name), expected);
            }
            QVERIFY2(differences.isEmpty(), qPrintable(QStringLiteral("at %1 dpi: ").arg(target) +
                                                       differences.join(QStringLiteral("; "))));

            if (dpi_ == 120) {
                const Spot& spot =
                    step + 1 == std::size(targets) ? lastStep : fromDesign.at(target);
                QCOMPARE(window.size(), spot.client);
                QCOMPARE(window.PageControl1()->geometry(), spot.pageControl);
                QCOMPARE(Find<TEdit>(window, "Edit1")->geometry(), spot.edit1);
                QCOMPARE(window.font().pixelSize(), spot.small);
                QCOMPARE(Find<TLabel>(window, "Label6")->font().pixelSize(), spot.small);
                QCOMPARE(Find<TLabel>(window, "Label3")->font().pixelSize(), spot.small);
                QCOMPARE(Find<TLabel>(window, "Label7")->font().pixelSize(), spot.large);
                QCOMPARE(Find<TEdit>(window, "Edit1")->font().pixelSize(), spot.large);
                QCOMPARE(Find<TLabel>(window, "Label11")->font().pixelSize(), spot.result);
            }
        }
    }

    // Moved to a screen of another resolution, the window takes that resolution and from
    // then on follows the new screen, not the old one.
    void followsTheWindowToAnotherScreen() {
        const int other = dpi_ == 144 ? 96 : 144;
        QJsonObject configuration = ScreenConfiguration();
        QJsonArray screens = configuration[QStringLiteral("screens")].toArray();
        QJsonObject second = screens.first().toObject();
        second[QStringLiteral("name")] = QStringLiteral("second");
        second[QStringLiteral("x")] = second[QStringLiteral("width")].toInt();
        second[QStringLiteral("logicalDpi")] = other;
        screens.append(second);
        configuration[QStringLiteral("screens")] = screens;
        QVERIFY(SetScreenConfiguration(configuration));
        QTRY_VERIFY(ScreenNamed(QStringLiteral("second")) != nullptr);
        QScreen* target = ScreenNamed(QStringLiteral("second"));
        QScreen* first = QGuiApplication::primaryScreen();

        auto started = Start();
        TForm1& window = *started.window;
        QCOMPARE(window.windowHandle()->screen(), first);
        window.windowHandle()->setScreen(target);
        QTRY_COMPARE(window.windowHandle()->screen(), target);

        Layout expected = Rescaled(Rescaled(DesignLayout(), dpi_), other);
        QTRY_COMPARE(window.PixelsPerInch(), other);
        QStringList differences = LayoutDifferences(window, expected);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));

        // A change on the screen it left passes it by.
        QVERIFY(SetScreenConfiguration(WithScreenDpi(ScreenConfiguration(), first->name(), 192)));
        QTRY_COMPARE(DpiOf(first), 192);
        QCoreApplication::processEvents();
        QCOMPARE(window.PixelsPerInch(), other);

        // A change on the screen it is on now rescales it.
        QVERIFY(SetScreenConfiguration(
            WithScreenDpi(ScreenConfiguration(), QStringLiteral("second"), 120)));
        QTRY_COMPARE(DpiOf(target), 120);
        expected = Rescaled(expected, 120);
        differences = LayoutDifferences(window, expected);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
    }

    // -----------------------------------------------------------------------------------
    // Labels keep their anchored edge

    // The first number starts at 121 and the second ends at 323 however many digits they
    // have: tasks put on show by start-up, by a level change and by right answers.
    void taskLabelsKeepTheirAnchoredEdge() {
        auto started = Start({7, 7, 9, 2, 5, 6, 2, 3, 4, 7, 11}); // 7 + 7 on "Addition"
        ScriptedRandom* draws = started.random;
        TForm1* window = started.window.get();
        auto* first = Find<TLabel>(*window, "Label7");
        auto* second = Find<TLabel>(*window, "Label9");
        const int firstLeft = Scaled(121, dpi_, 120);
        const int secondRight = Scaled(323, dpi_, 120);

        struct Seen {
            int firstRight;
            int secondLeft;
        };
        std::vector<Seen> seen;
        const auto check = [&](const char* firstText, const char* secondText) {
            QCOMPARE(first->text(), QString::fromLatin1(firstText));
            QCOMPARE(second->text(), QString::fromLatin1(secondText));
            QCOMPARE(first->x(), firstLeft);
            QCOMPARE(second->x() + second->width(), secondRight);
            for (const TLabel* label : {first, second}) {
                const int measured = SizeInFontFile(label->font(), label->text()).width();
                QVERIFY2(std::abs(label->width() - measured) <= kMeasureSlack,
                         qPrintable(QStringLiteral("%1 is %2 wide, its text measures %3")
                                        .arg(label->text())
                                        .arg(label->width())
                                        .arg(measured)));
                const QString clipped = Clipping(*label);
                QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
            }
            seen.push_back({first->x() + first->width(), second->x()});
        };
        check("7", "7");
        if (QTest::currentTestFailed()) {
            return;
        }

        // Level "ab 100": two draws up to 200.
        draws->Push({200, 200});
        auto* level5 = Find<TRadioButton>(*window, "RadioButton5");
        QTest::mouseClick(level5, Qt::LeftButton);
        QVERIFY(level5->isChecked());
        check("200", "200");
        if (QTest::currentTestFailed()) {
            return;
        }
        // Three digits: the first label grew to the right, the second to the left.
        QVERIFY(seen[1].firstRight > seen[0].firstRight);
        QVERIFY(seen[1].secondLeft < seen[0].secondLeft);

        // Right answers bring the next tasks.
        auto* entry = Find<TEdit>(*window, "Edit1");
        const auto answer = [&](const char* text) {
            QTest::mouseClick(entry, Qt::LeftButton);
            QTRY_COMPARE(QApplication::focusWidget(), entry);
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        draws->Push({7, 200});
        answer("400");
        check("7", "200");
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(seen[2].firstRight < seen[1].firstRight);
        QCOMPARE(seen[2].secondLeft, seen[1].secondLeft);

        draws->Push({200, 7});
        answer("207");
        check("200", "7");
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(seen[3].firstRight > seen[2].firstRight);
        QCOMPARE(seen[3].secondLeft, seen[0].secondLeft);
        QVERIFY(draws->Exhausted());
    }

    // -----------------------------------------------------------------------------------
    // Tab order

    void tabOrder_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("level");
        for (int page = 0; page < int(std::size(kTabOrders)); ++page) {
            const QString pageName = PageAt(page).sheet;
            for (const Control& row : Controls()) {
                if (row.kind == Kind::LevelButton && Utf8(row.parent) == pageName) {
                    QTest::addRow("%s, %s checked", qPrintable(Caption(pageName)),
                                  row.text.constData())
                        << page << Name(row);
                }
            }
        }
    }

    // From the row of tabs, Tab visits the page's stops in order and comes back to the tabs;
    // of the level buttons only the checked one is a stop. Shift+Tab goes the other way.
    void tabOrder() {
        QFETCH(int, page);
        QFETCH(QString, level);
        auto started = Start();
        started.random->Push({0, 0}); // a level change draws at most two numbers
        TForm1& window = *started.window;
        ClickTab(window, page);
        QCOMPARE(window.PageControl1()->currentIndex(), page);

        auto* button = Find<TRadioButton>(window, level);
        if (!button->isChecked()) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QVERIFY(button->isChecked());

        QStringList expected;
        for (const QString& part : kTabOrders[page]) {
            const Control* row = Row(Playing(page, part));
            QVERIFY2(row != nullptr, qPrintable(Playing(page, part)));
            if (row->kind == Kind::Panel) {
                expected << PageAt(page).reset;
            } else if (row->kind == Kind::Frame) {
                continue;
            } else if (row->kind != Kind::LevelButton || Name(*row) == level) {
                expected << Name(*row);
            }
        }
        expected << QStringLiteral("(tabs)");

        ClickTab(window, page);
        QTRY_COMPARE(FocusName(), QStringLiteral("(tabs)"));
        QStringList visited;
        for (qsizetype step = 0; step < expected.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << FocusName();
        }
        QCOMPARE(visited, expected);
        QVERIFY(button->isChecked());

        std::reverse(expected.begin(), expected.end() - 1);
        visited.clear();
        for (qsizetype step = 0; step < expected.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            visited << FocusName();
        }
        QCOMPARE(visited, expected);
        QVERIFY(button->isChecked());
    }

    // -----------------------------------------------------------------------------------
    // Level frames

    // Every level frame shows its caption as the style draws a group box's caption, and below
    // it a frame: a faint line all round, clear of the caption and at most a pixel from where
    // the style's own group box has its line, around an inside that is the page's colour or a
    // shade darker. So does a frame without a title, which the window has none of.
    void levelFramesShowCaptionAndFrame() {
        QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
        auto started = Start();
        QList<TRadioGroup*> frames = started.window->findChildren<TRadioGroup*>();
        QCOMPARE(frames.size(), 7);
        TRadioGroup untitled(QString(), nullptr);
        untitled.resize(frames.first()->size());
        frames << &untitled;
        for (TRadioGroup* frame : std::as_const(frames)) {
            const auto* style = qobject_cast<const LevelFrameStyle*>(frame->style());
            QVERIFY(style != nullptr);
            QVERIFY(style->DrawsFrameItself());
            QGroupBox twin(frame->title());
            twin.setFont(frame->font());
            twin.setPalette(frame->palette());
            twin.resize(frame->size());
            const QImage own = frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage styles = twin.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QString what = QStringLiteral("the frame titled \"%1\"").arg(frame->title());
            const int page = qGray(frame->palette().color(QPalette::Window).rgb());
            const auto darkness = [&](const QImage& image, int x, int y) {
                return page - qGray(image.pixel(x, y));
            };
            const int width = own.width();
            const int height = own.height();
            // A line is a row dark along its whole length, but for the rounded corners.
            const auto lineRow = [&](const QImage& image) {
                for (int y = 0; y < image.height(); ++y) {
                    bool dark = true;
                    for (int x = 4; x < width - 4 && dark; ++x) {
                        dark = darkness(image, x, y) >= 12;
                    }
                    if (dark) {
                        return y;
                    }
                }
                return -1;
            };
            const int line = lineRow(own);
            const int stylesLine = lineRow(styles);
            QVERIFY2(line >= 0, qPrintable(what + QStringLiteral(" has no line at its top")));
            QVERIFY2(
                std::abs(line - stylesLine) <= 1,
                qPrintable(
                    what +
                    QStringLiteral(": line at %1, the style's at %2").arg(line).arg(stylesLine)));

            // The caption: what lies above the line is the style's own caption, pixel for pixel.
            for (int y = 0; y < std::min(line, stylesLine) - 1; ++y) {
                for (int x = 0; x < width; ++x) {
                    QVERIFY2(
                        own.pixel(x, y) == styles.pixel(x, y),
                        qPrintable(what +
                                   QStringLiteral(": caption differs at %1,%2").arg(x).arg(y)));
                }
            }
            if (!frame->title().isEmpty()) {
                int captionPixels = 0;
                for (int y = 0; y < line; ++y) {
                    for (int x = 0; x < width; ++x) {
                        captionPixels += darkness(own, x, y) >= 100 ? 1 : 0;
                    }
                }
                QVERIFY2(captionPixels > 100, qPrintable(what + QStringLiteral(": no caption")));
            }

            // The frame: the bottom row and the side columns carry the line, the inside is
            // clear, and nothing is drawn between caption and line or left of the line.
            for (int x = 4; x < width - 4; ++x) {
                QVERIFY2(darkness(own, x, height - 1) >= 12,
                         qPrintable(what + QStringLiteral(": bottom line missing at %1").arg(x)));
            }
            for (int y = line + 3; y < height - 3; ++y) {
                QVERIFY2(darkness(own, 1, y) >= 12 && darkness(own, width - 1, y) >= 12,
                         qPrintable(what + QStringLiteral(": side line missing at %1").arg(y)));
                QVERIFY2(
                    darkness(own, 0, y) == 0,
                    qPrintable(what + QStringLiteral(": drawn left of the line at %1").arg(y)));
                for (int x = 4; x < width - 4; ++x) {
                    const int shade = darkness(own, x, y);
                    QVERIFY2(
                        shade >= 0 && shade <= 8,
                        qPrintable(what +
                                   QStringLiteral(": inside not clear at %1,%2").arg(x).arg(y)));
                }
            }
            for (int x = 4; x < width - 4; ++x) {
                QVERIFY2(darkness(own, x, line - 1) <= 8,
                         qPrintable(what + QStringLiteral(": caption touches the line")));
            }
        }
    }

    // -----------------------------------------------------------------------------------
    // Stacking

    void stacking_data() {
        QTest::addColumn<QString>("parent");
        for (const Control& row : Controls()) {
            if (row.kind == Kind::Page || row.kind == Kind::Panel) {
                QTest::addRow("%s (%s)", row.name.constData(), qPrintable(Caption(PageOf(row))))
                    << Name(row);
            }
        }
    }

    // Labels lie beneath the windowed controls of their page or panel; level buttons lie
    // above their level frame; the prime page's verdict is the front-most of its labels.
    void stacking() {
        QFETCH(QString, parent);
        auto started = Start();
        const QWidget* container = started.window->Control(parent);
        QList<const QWidget*> order; // back to front
        for (const QObject* child : container->children()) {
            if (const auto* widget = qobject_cast<const QWidget*>(child); widget != nullptr) {
                order << widget;
            }
        }
        qsizetype frontLabel = -1;
        qsizetype backControl = order.size();
        qsizetype frame = -1;
        qsizetype backLevelButton = order.size();
        for (qsizetype index = 0; index < order.size(); ++index) {
            if (qobject_cast<const TLabel*>(order[index]) != nullptr) {
                frontLabel = index;
            } else {
                backControl = std::min(backControl, index);
            }
            if (qobject_cast<const TRadioGroup*>(order[index]) != nullptr) {
                frame = index;
            }
            if (qobject_cast<const TRadioButton*>(order[index]) != nullptr) {
                backLevelButton = std::min(backLevelButton, index);
            }
        }
        QVERIFY(frontLabel >= 0);
        QVERIFY2(frontLabel < backControl,
                 qPrintable(order[frontLabel]->objectName() + QStringLiteral(" lies above ") +
                            order[backControl]->objectName()));
        QVERIFY(frame < backLevelButton);
        if (parent == QLatin1String("TabSheet7")) {
            QCOMPARE(order[frontLabel]->objectName(), QStringLiteral("Label72"));
        }
    }

    void noControlsOverlap_data() { stacking_data(); }

    // No two controls of a page or panel overlap with the texts start-up puts on show, but
    // the level buttons that lie on their frame.
    void noControlsOverlap() {
        QFETCH(QString, parent);
        auto started = Start();
        const TForm1& window = *started.window;
        std::vector<const Control*> rows;
        for (const Control& row : Controls()) {
            if (Utf8(row.parent) == parent) {
                rows.push_back(&row);
            }
        }
        for (std::size_t a = 0; a < rows.size(); ++a) {
            for (std::size_t b = a + 1; b < rows.size(); ++b) {
                const Kind ka = rows[a]->kind;
                const Kind kb = rows[b]->kind;
                if ((ka == Kind::Frame && kb == Kind::LevelButton) ||
                    (ka == Kind::LevelButton && kb == Kind::Frame)) {
                    continue;
                }
                const QRect ra = window.Control(Name(*rows[a]))->geometry();
                const QRect rb = window.Control(Name(*rows[b]))->geometry();
                QVERIFY2(!ra.intersects(rb), qPrintable(QStringLiteral("%1 at %2 overlaps %3 at %4")
                                                            .arg(Name(*rows[a]), Describe(ra),
                                                                 Name(*rows[b]), Describe(rb))));
            }
        }
    }
};

QUINTARO_WINDOW_TEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
