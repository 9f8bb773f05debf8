/*
 * Sets the look and focus policy of the containers once, in their constructors.
 */
#include "Containers.h"

#include "LevelFrameStyle.h"

#include <QTabBar>

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {
    setUsesScrollButtons(false);
    setDocumentMode(false);
    tabBar()->setExpanding(false);
    tabBar()->setFocusPolicy(Qt::StrongFocus);
}

TRadioGroup::TRadioGroup(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    setFocusPolicy(Qt::NoFocus);
    // A widget does not own the style set on it, so the shared instance has to outlive the level
    // frames.
    setStyle(LevelFrameStyle::Instance());
}

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setFocusPolicy(Qt::NoFocus);
}
