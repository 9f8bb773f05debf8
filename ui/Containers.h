#pragma once
// The containers of the window: the page control with its pages, the titled level frame and
// the summary panel. None of them takes the focus but the page control's row of tabs.

#include <QFrame>
#include <QGroupBox>
#include <QTabWidget>

class QTabBar;

class TPageControl final : public QTabWidget {
    Q_OBJECT

public:
    explicit TPageControl(QWidget* parent);
    // The row of tabs, the page control's one Tab stop.
    QTabBar* TabRow() const { return tabBar(); }
};

class TTabSheet final : public QWidget {
    Q_OBJECT

public:
    explicit TTabSheet(QWidget* parent) : QWidget(parent) {}
};

// A titled frame drawn around a page's level buttons; it holds no buttons of its own.
class TRadioGroup final : public QGroupBox {
    Q_OBJECT

public:
    TRadioGroup(const QString& caption, QWidget* parent);
};

// A rectangle with a raised one-pixel bevel and no text of its own.
class TPanel final : public QFrame {
    Q_OBJECT

public:
    explicit TPanel(QWidget* parent);
};
