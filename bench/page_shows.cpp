// The first and the second show of every page, and the first verdict, in process: shows the
// window, then each page in turn and the first page again, each followed by a repaint, then
// all of them once more, then a wrong answer on "Addition". Prints the time of each of the
// three. Its point is the instruction count under callgrind, which the machine's load does
// not blur: with --dump-after='Mark(char const*, double)' each part is a file of its own.
//
//   valgrind --tool=callgrind --dump-after='Mark(char const*, double)' bench/page_shows

#include "Containers.h"
#include "Fonts.h"
#include "Startup.h"
#include "Unit1.h"

#include <QApplication>
#include <QTest>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Where callgrind cuts the count; not inlined, so that it can find it by name.
__attribute__((noinline)) void Mark(const char* part, double milliseconds) {
    std::printf("%s: %.2f ms\n", part, milliseconds);
}

// Every page but the first in turn, then the first again, each drawn at once.
double ShowEveryPage(TForm1& window) {
    const auto start = Clock::now();
    for (int index = 1; index <= window.PageControl1()->count(); ++index) {
        window.PageControl1()->setCurrentIndex(index % window.PageControl1()->count());
        window.repaint();
    }
    return MillisecondsSince(start);
}

} // namespace

int main(int argc, char* argv[]) {
    PrepareEnvironment();
    QApplication application(argc, argv);
    PresentApplication();
    InstallFonts();
    TForm1 window;
    window.show();
    SetApplicationIcon();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return 1;
    }
    QTest::qWait(200); // the first paint and whatever follows it
    Mark("shown", 0);
    Mark("first show of every page", ShowEveryPage(window));
    Mark("second show of every page", ShowEveryPage(window));
    const auto start = Clock::now();
    window.Button1Click(&window); // the field is empty: a wrong answer, and its verdict
    window.repaint();
    Mark("first verdict", MillisecondsSince(start));
    return 0;
}
