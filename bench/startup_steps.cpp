// Quintaro's start, step by step: the same steps as the program's main, with the time since
// main began and the resident memory after each, printed as one JSON object. The program
// ends once the window has been painted for the first time. With --stock it takes the same
// steps with the stock shape (StockWindow.h) in place of Quintaro's window, so the two tables
// show where the starts part; run under Xvfb (or callgrind) as docs/performance.md shows.

#include "Fonts.h"
#include "Startup.h"
#include "StockWindow.h"
#include "Unit1.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

std::chrono::steady_clock::time_point started; // set as main begins

struct Step {
    const char* name;
    double milliseconds;
    double processorMilliseconds; // the time all threads have run, which load inflates less
    double residentMiB;
};
std::vector<Step> steps;

double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0; // the value is in kB
        }
    }
    return 0.0;
}

double ProcessorMilliseconds() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

void Mark(const char* name) {
    const std::chrono::duration<double, std::milli> since =
        std::chrono::steady_clock::now() - started;
    steps.push_back({name, since.count(), ProcessorMilliseconds(), ResidentMiB()});
}

// Ends the program once the window's first paint event has been handled.
class FirstPaint final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [] {
                Mark("first paint of the window");
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

} // namespace

int main(int argc, char* argv[]) {
    started = std::chrono::steady_clock::now();
    const bool stock = argc > 1 && std::strcmp(argv[1], "--stock") == 0;
    PrepareEnvironment();
    QApplication application(argc, argv);
    Mark("QApplication made");
    std::unique_ptr<QWidget> window;
    if (stock) {
        window = std::make_unique<QWidget>();
        BuildStockWindow(*window);
        Mark("stock window built");
    } else {
        PresentApplication();
        Mark("PresentApplication");
        TranslateQt();
        Mark("TranslateQt");
        InstallFonts();
        Mark("InstallFonts");
        window = std::make_unique<TForm1>();
        Mark("TForm1 built");
    }
    FirstPaint watcher;
    window->installEventFilter(&watcher);
    window->show();
    Mark("shown");
    if (!stock) {
        SetApplicationIcon();
        Mark("SetApplicationIcon");
    }
    const int code = application.exec();

    std::printf("{\"steps\": [");
    for (std::size_t index = 0; index < steps.size(); ++index) {
        std::printf("%s{\"step\": \"%s\", \"ms\": %.2f, \"cpu_ms\": %.2f, \"rss_mib\": %.2f}",
                    index > 0 ? ", " : "", steps[index].name, steps[index].milliseconds,
                    steps[index].processorMilliseconds, steps[index].residentMiB);
    }
    std::printf("]}\n");
    return code;
}
