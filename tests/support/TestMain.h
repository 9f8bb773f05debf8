/*
 * Supplies a macro that expands to a complete main(), so a test program uses it once, at global
 * scope, with a default-constructible test class.
 */
#pragma once
// The main() of every window test: the same environment and fonts as the program, then
// QtTest runs the test object.

#include "Fonts.h"
#include "Startup.h"

#include <QApplication>
#include <QTest>

// PrepareEnvironment runs before QApplication is constructed, the other setup steps after it. The
// test object is declared last, so it is destroyed while the application still exists. The result
// of qExec becomes the exit code.
#define QUINTARO_WINDOW_TEST_MAIN(TestObject)                                                      \
    int main(int argc, char* argv[]) {                                                             \
        PrepareEnvironment();                                                                      \
        QApplication application(argc, argv);                                                      \
        PresentApplication();                                                                      \
        SetApplicationIcon();                                                                      \
        TranslateQt();                                                                             \
        InstallFonts();                                                                            \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
