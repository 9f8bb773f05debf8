// The window as it first shows: the page it opens on, what every page holds before the
// first answer, where the first draws land, and how the program presents itself.

#include "Pages.h"
#include "TestMain.h"
#include "WindowTesting.h"

#include "Containers.h"
#include "PngImage.h"
#include "ScriptedRandom.h"

#include <QDir>
#include <QDirIterator>
#include <QLibraryInfo>
#include <QTabBar>
#include <QtTest>

#include <optional>

using namespace quintaro::testing;

namespace {

// The labels that show the numbers of the tasks, page by page.
QStringList TaskLabels() {
    QStringList labels;
    for (const PageControls& page : Pages()) {
        labels << page.first;
        if (!page.second.isEmpty()) {
            labels << page.second;
        }
    }
    return labels;
}

// The label's text read as a whole number, as a child reads it.
std::optional<int> NumberOn(const TForm1& window, const QString& label) {
    bool ok = false;
    const int value = Find<TLabel>(window, label)->text().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Whether the control shows once its page is the one on show.
bool ShownOnItsPage(const QWidget* control) {
    const QWidget* page = control->parentWidget();
    while (page != nullptr && qobject_cast<const TTabSheet*>(page) == nullptr) {
        page = page->parentWidget();
    }
    return page != nullptr && control->isVisibleTo(page);
}

QStringList TaskTexts(const TForm1& window) {
    QStringList texts;
    for (const QString& label : TaskLabels()) {
        texts << Find<TLabel>(window, label)->text();
    }
    return texts;
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void countersAreGreenAndRed() {
        auto window = ShowWindow();
        QCOMPARE(TextColour(Find<TLabel>(*window, PageAt(0).upperCaption)), QColor(0, 128, 0));
        QCOMPARE(TextColour(Find<TLabel>(*window, PageAt(0).lower)), QColor(255, 0, 0));
    }

    void opensOnAddition() {
        auto window = ShowWindow();
        TPageControl* pages = window->PageControl1();
        QCOMPARE(pages->currentWidget(), Find<TTabSheet>(*window, PageAt(0).sheet));
        QCOMPARE(pages->tabText(pages->currentIndex()), QStringLiteral("Addition"));
        QVERIFY(Find<TEdit>(*window, PageAt(0).entry)->isVisible());
        QVERIFY(!Find<TLabel>(*window, PageAt(6).first)->isVisible());
    }

    void presentsItselfAsQuintaro() {
        auto window = ShowWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral("Quintaro"));
        QCOMPARE(QApplication::applicationName(), QStringLiteral("Quintaro"));
        // The version is the build's: the CMake project's.
        QCOMPARE(QApplication::applicationVersion(), QStringLiteral(QUINTARO_PROJECT_VERSION));
    }

    // Its icons and the level frames' picture are PNG, which Qt reads itself: bringing up and
    // painting every page loads none of the image-format plugins (GIF, ICO, JPEG, ...).
    void loadsNoImageFormatPlugin() {
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly)) {
            QSKIP("this system does not list the libraries a process has loaded");
        }
        const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                           QStringLiteral("/imageformats"));
        if (plugins.isEmpty(QDir::Files)) {
            QSKIP("no image-format plugin is installed that could be loaded");
        }
        auto window = ShowWindow();
        for (int page = 0; page < window->PageControl1()->count(); ++page) {
            ClickTab(*window, page);
            (void)window->grab(); // draws the page now
        }
        QVERIFY(!QApplication::windowIcon().isNull());
        QStringList mapped;
        for (const QString& line : QString::fromLocal8Bit(maps.readAll()).split(u'\n')) {
            if (line.contains(QStringLiteral("/imageformats/"))) {
                mapped << line;
            }
        }
        QVERIFY2(mapped.isEmpty(), qPrintable(mapped.join(u'\n')));
    }

    // The window icon shows the desktop's icon (the PNG files installed for it) pixel for
    // pixel in every size, although the program reads its pixels from files of their own.
    void windowIconShowsEveryPictureOfTheDesktopIcon() {
        const QIcon icon = QApplication::windowIcon();
        QDirIterator files(QStringLiteral(QUINTARO_ICON_DIR), {QStringLiteral("*.png")},
                           QDir::Files, QDirIterator::Subdirectories);
        QStringList compared;
        while (files.hasNext()) {
            const QString file = files.next();
            const QImage expected = ReadPng(file).toImage();
            QVERIFY2(!expected.isNull(), qPrintable(file));
            QVERIFY2(icon.availableSizes().contains(expected.size()), qPrintable(file));
            const QImage shown = icon.pixmap(expected.size()).toImage();
            QVERIFY2(shown.convertToFormat(QImage::Format_ARGB32) ==
                         expected.convertToFormat(QImage::Format_ARGB32),
                     qPrintable(file));
            compared << file;
        }
        QVERIFY2(!compared.isEmpty(), "no PNG file of the icon in " QUINTARO_ICON_DIR);
    }

    void cannotBeResizedOrMaximised() {
        auto window = ShowWindow();
        QCOMPARE(window->minimumSize(), window->size());
        QCOMPARE(window->maximumSize(), window->size());
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    }

    void firstFocusIsTheRowOfTabs() {
        auto window = ShowWindow();
        QTRY_COMPARE(QApplication::focusWidget(),
                     static_cast<QWidget*>(window->PageControl1()->TabRow()));
    }

    // "ERGEBNIS" and "xxxx" are the texts the labels are built with; start-up replaces or
    // hides them before anyone can see them.
    void noPlaceholderAndNoVerdictOnShow() {
        auto window = ShowWindow();
        for (int number = 1; number <= 72; ++number) {
            const QString name = QStringLiteral("Label%1").arg(number);
            const TLabel* label = Find<TLabel>(*window, name);
            QVERIFY2(!label->text().contains(QStringLiteral("xxxx")), qPrintable(name));
            if (ShownOnItsPage(label)) {
                QVERIFY2(!label->text().contains(QStringLiteral("ERGEBNIS")), qPrintable(name));
            }
        }
    }

    void everyPageStartsAtLevelOneWithNoScore_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("levels"); // level 1 first
        QTest::addColumn<QString>("entry");      // none on the prime page
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("counters");
        QTest::newRow("Addition") << 0 << PageAt(0).levels << PageAt(0).entry << PageAt(0).result
                                  << QStringList{PageAt(0).upper, PageAt(0).lower};
        QTest::newRow("Subtraktion") << 1 << PageAt(1).levels << PageAt(1).entry << PageAt(1).result
                                     << QStringList{PageAt(1).upper, PageAt(1).lower};
        QTest::newRow("Multiplikation")
            << 2 << PageAt(2).levels << PageAt(2).entry << PageAt(2).result
            << QStringList{PageAt(2).upper, PageAt(2).lower};
        QTest::newRow("Division") << 3 << PageAt(3).levels << PageAt(3).entry << PageAt(3).result
                                  << QStringList{PageAt(3).upper, PageAt(3).lower};
        QTest::newRow("Wurzeln") << 4 << PageAt(4).levels << PageAt(4).entry << PageAt(4).result
                                 << QStringList{PageAt(4).upper, PageAt(4).lower};
        QTest::newRow("Quadratzahlen")
            << 5 << PageAt(5).levels << PageAt(5).entry << PageAt(5).result
            << QStringList{PageAt(5).upper, PageAt(5).lower};
        QTest::newRow("Primzahlen") << 6 << PageAt(6).levels << "" << PageAt(6).result
                                    << QStringList{PageAt(6).upper, PageAt(6).lower};
    }

    void everyPageStartsAtLevelOneWithNoScore() {
        QFETCH(int, tab);
        QFETCH(QStringList, levels);
        QFETCH(QString, entry);
        QFETCH(QString, result);
        QFETCH(QStringList, counters);

        auto window = ShowWindow();
        QVERIFY(Find<TRadioButton>(*window, levels.first())->isChecked());
        for (const QString& other : levels.mid(1)) {
            QVERIFY2(!Find<TRadioButton>(*window, other)->isChecked(), qPrintable(other));
        }
        for (const QString& counter : counters) {
            QCOMPARE(Find<TLabel>(*window, counter)->text(), QStringLiteral("noch keine"));
        }
        if (!entry.isEmpty()) {
            QCOMPARE(Find<TEdit>(*window, entry)->text(), QString());
        }
        QVERIFY(!ShownOnItsPage(Find<TLabel>(*window, result)));

        // Still nothing to see once the page is brought up.
        ClickTab(*window, tab);
        QCOMPARE(window->PageControl1()->currentIndex(), tab);
        QVERIFY(!Find<TLabel>(*window, result)->isVisible());
    }

    void verdictTimerIsStopped() {
        auto window = ShowWindow();
        QVERIFY(!window->Timer1()->Enabled());
        QCOMPARE(window->Timer1()->Interval(), 1000);
    }

    // Eleven draws, in page order; the prime page's number is drawn last. The spare draws
    // would only be taken by a level handler, which must not run at start.
    void firstDrawsLandInTheirLabels() {
        auto script = std::make_unique<ScriptedRandom>(
            std::initializer_list<std::int32_t>{3, 7, 9, 4, 5, 2, 6, 8, 4, 6, 35});
        for (int spare = 0; spare < 40; ++spare) {
            script->Push({0});
        }
        ScriptedRandom* draws = script.get();
        auto window = ShowWindow(std::move(script));
        QCoreApplication::processEvents();

        const std::vector<std::int32_t> startOrder{11, 11, 11, 10, 10, 10, 10, 10, 10, 10, 49};
        QCOMPARE(draws->Requested(), startOrder);

        const QStringList expected{
            "3",  "7", // 3 + 7
            "9",  "4", // 9 - 4: the subtrahend drawn below the minuend + 1
            "6",  "3", // 6 x 3
            "63", "7", // 63 : 7, built from divisor 7 and quotient 9
            "25",      // the square of 5
            "7",       // 7 hoch 2
            "37",      // 2 + 35
        };
        QCOMPARE(TaskTexts(*window), expected);
    }

    void firstTasksLieInTheirRanges() {
        QSet<QString> additions;
        for (std::uint64_t seed = 1; seed <= 30; ++seed) {
            TForm1 window(std::make_unique<quintaro::SeededRandom>(seed * 7919));
            const auto number = [&](const QString& label) { return NumberOn(window, label); };
            const QByteArray where = "seed " + QByteArray::number(seed * 7919);

            const auto a = number(PageAt(0).first), b = number(PageAt(0).second);
            QVERIFY2(a && b, where);
            QVERIFY2(*a >= 0 && *a <= 10 && *b >= 0 && *b <= 10, where);
            additions.insert(QStringLiteral("%1+%2").arg(*a).arg(*b));

            const auto minuend = number(PageAt(1).first), subtrahend = number(PageAt(1).second);
            QVERIFY2(minuend && subtrahend, where);
            QVERIFY2(*minuend >= 0 && *minuend <= 10, where);
            QVERIFY2(*subtrahend >= 0 && *subtrahend <= *minuend, where);

            const auto f1 = number(PageAt(2).first), f2 = number(PageAt(2).second);
            QVERIFY2(f1 && f2, where);
            QVERIFY2(*f1 >= 1 && *f1 <= 10 && *f2 >= 1 && *f2 <= 10, where);

            const auto dividend = number(PageAt(3).first), divisor = number(PageAt(3).second);
            QVERIFY2(dividend && divisor, where);
            QVERIFY2(*divisor >= 1 && *divisor <= 10, where);
            QVERIFY2(*dividend % *divisor == 0, where);
            QVERIFY2(*dividend / *divisor >= 1 && *dividend / *divisor <= 10, where);

            const auto square = number(PageAt(4).first);
            QVERIFY2(square, where);
            bool isSquare = false;
            for (int root = 1; root <= 10; ++root) {
                isSquare = isSquare || root * root == *square;
            }
            QVERIFY2(isSquare, where);

            const auto base = number(PageAt(5).first);
            QVERIFY2(base && *base >= 1 && *base <= 10, where);

            const auto candidate = number(PageAt(6).first);
            QVERIFY2(candidate && *candidate >= 2 && *candidate <= 50, where);
        }
        // The seed decides the tasks: thirty seeds do not all give one and the same sum.
        QVERIFY(additions.size() > 1);
    }

    // Without a source of its own the window seeds from the clock, so two starts in a row
    // show different first tasks (all eleven numbers alike would be a one-in-10^11 chance).
    void twoStartsShowDifferentTasks() {
        const TForm1 first;
        const TForm1 second;
        QVERIFY(TaskTexts(first) != TaskTexts(second));
    }
};

QUINTARO_WINDOW_TEST_MAIN(StartupTest)
#include "StartupTest.moc"
