// Quintaro's start, step by step: the same steps as the program's main, with the time since
// main began and the resident memory after each, printed as one JSON object. The program
// ends once the window has been painted for the first time. run-benchmarks.sh runs it several
// times under Xvfb and reports the medians.

#include "Fonts.h"
#include "Startup.h"
#include "Unit1.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::chrono::steady_clock::time_point started; // set as main begins

struct Step {
    const char* name;
    double milliseconds;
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

void Mark(const char* name) {
    const std::chrono::duration<double, std::milli> since =
        std::chrono::steady_clock::now() - started;
    steps.push_back({name, since.count(), ResidentMiB()});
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
    PrepareEnvironment();
    QApplication application(argc, argv);
    Mark("QApplication made");
    PresentApplication();
    Mark("PresentApplication");
    InstallFonts();
    Mark("InstallFonts");
    TForm1 window;
    Mark("TForm1 built");
    FirstPaint watcher;
    window.installEventFilter(&watcher);
    window.show();
    Mark("shown");
    const int code = application.exec();

    std::printf("{\"steps\": [");
    for (std::size_t index = 0; index < steps.size(); ++index) {
        std::printf("%s{\"step\": \"%s\", \"ms\": %.2f, \"rss_mib\": %.2f}", index > 0 ? ", " : "",
                    steps[index].name, steps[index].milliseconds, steps[index].residentMiB);
    }
    std::printf("]}\n");
    return code;
}
