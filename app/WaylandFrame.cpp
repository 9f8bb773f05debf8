#include "WaylandFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QWindow>

namespace {

// In the compositor's logical pixels, as tall as the title bars of Qt and GNOME.
constexpr int kBarHeight = 32;
constexpr int kIconSize = 20;

// A title-bar button, drawn as a plain mark like the desktop's own, or as the window's icon
// for the button that opens the window menu; never takes the focus, so the keyboard stays in
// the window's controls.
class TitleButton final : public QAbstractButton {
public:
    enum class Mark { Menu, Minimise, Close };

    TitleButton(Mark mark, const QString& name, QWidget* parent)
        : QAbstractButton(parent), mark_(mark) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover); // repainted as the pointer comes and goes
        setFixedSize(kBarHeight, kBarHeight);
        setAccessibleName(name);
        setToolTip(name);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The icon shows no hover, as elsewhere: the open menu keeps the pointer from
        // telling it when the pointer has gone, and it would stay lit after the menu.
        if (isDown() || (underMouse() && mark_ != Mark::Menu)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette().color(isDown() ? QPalette::Mid : QPalette::Midlight));
            painter.drawEllipse(QRectF(rect()).adjusted(5, 5, -5, -5));
        }
        if (mark_ == Mark::Menu) {
            const int inset = (kBarHeight - kIconSize) / 2;
            window()->windowIcon().paint(&painter, rect().adjusted(inset, inset, -inset, -inset));
            return;
        }
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1.6));
        const QRectF mark = QRectF(rect()).adjusted(11, 11, -11, -11);
        if (mark_ == Mark::Close) {
            painter.drawLine(mark.topLeft(), mark.bottomRight());
            painter.drawLine(mark.bottomLeft(), mark.topRight());
        } else {
            painter.drawLine(mark.bottomLeft(), mark.bottomRight());
        }
    }

private:
    Mark mark_;
};

// The bar across the top of the frame: the window menu's button (the icon), the title,
// minimise and close. A right click anywhere on it opens the window menu as well.
class TitleBar final : public QWidget {
public:
    TitleBar(QWidget* frame, QMenu* menu) : QWidget(frame), menu_(menu) {
        setFixedHeight(kBarHeight);
        setAccessibleName(QStringLiteral("Titelleiste"));
        menuButton_ = new TitleButton(TitleButton::Mark::Menu, menu->title(), this);
        auto* minimise =
            new TitleButton(TitleButton::Mark::Minimise, QStringLiteral("Minimieren"), this);
        auto* close = new TitleButton(TitleButton::Mark::Close, QStringLiteral("Schließen"), this);
        // The menu opens as the button goes down, as the icon's menu does elsewhere; a screen
        // reader's "press" goes down too.
        connect(menuButton_, &QAbstractButton::pressed, this, [this] { OpenMenuBelowIcon(false); });
        connect(menu, &QMenu::aboutToHide, menuButton_, [this] { menuButton_->setDown(false); });
        connect(minimise, &QAbstractButton::clicked, frame, &QWidget::showMinimized);
        connect(close, &QAbstractButton::clicked, frame, &QWidget::close);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(2, 0, 4, 0);
        layout->setSpacing(0);
        layout->addWidget(menuButton_);
        layout->addStretch();
        layout->addWidget(minimise);
        layout->addWidget(close);
    }

    // Opens the window menu below the icon; from the keyboard with its first entry chosen, so
    // that the arrow keys start there and a screen reader announces it.
    void OpenMenuBelowIcon(bool fromKeyboard) {
        menu_->popup(menuButton_->mapToGlobal(QPoint(0, menuButton_->height())));
        if (fromKeyboard && !menu_->actions().isEmpty()) {
            menu_->setActiveAction(menu_->actions().constFirst());
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, height() - 1, width(), height() - 1);

        const bool active = window()->isActiveWindow();
        painter.setPen(
            palette().color(active ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        QFont title = font();
        title.setBold(true);
        painter.setFont(title);
        painter.drawText(rect(), Qt::AlignCenter, window()->windowTitle());
    }

    // Dragging the bar moves the window; the compositor does the moving.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && window()->windowHandle() != nullptr) {
            window()->windowHandle()->startSystemMove();
        }
    }

    // A double click maximises elsewhere; this window keeps its size.
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

    // The buttons leave their right clicks to the bar, so the menu opens from all of it.
    void contextMenuEvent(QContextMenuEvent* event) override {
        if (event->reason() == QContextMenuEvent::Mouse) {
            menu_->popup(event->globalPos());
        } else {
            OpenMenuBelowIcon(true);
        }
    }

private:
    QMenu* menu_;
    TitleButton* menuButton_ = nullptr;
};

class WaylandFrame final : public QWidget {
public:
    explicit WaylandFrame(QWidget& window)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), window_(window) {
        setWindowTitle(window.windowTitle());
        setPalette(window.palette());
        QFont barFont = window.font();
        barFont.setPixelSize(14);
        // The window menu, as the desktops offer it on their own title bars: only what this
        // window can do. The marked letters choose an entry once the menu is open.
        menu_ = new QMenu(this);
        menu_->setTitle(QStringLiteral("Fenstermenü"));
        menu_->addAction(QStringLiteral("Mi&nimieren"), this, &QWidget::showMinimized);
        menu_->addAction(QStringLiteral("&Schließen"), this, &QWidget::close);
        menu_->installEventFilter(this);
        bar_ = new TitleBar(this, menu_);
        bar_->setFont(barFont);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // The frame takes the size of bar and window, and follows the window when it
        // rescales itself.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addWidget(bar_);
        // Inside the frame the window has no screen of its own to follow; on Wayland Qt
        // reports 96 dpi on every screen, so there is no change of resolution to miss.
        window.setParent(this, Qt::Widget);
        layout->addWidget(&window);
        window.show();
        // The keys that open the window menu on the desktops that draw their own title bars.
        auto* openMenu = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
        connect(openMenu, &QShortcut::activated, bar_, [this] { bar_->OpenMenuBelowIcon(true); });
    }

    ~WaylandFrame() override {
        window_.hide();
        window_.setParent(nullptr); // the window belongs to whoever made it
    }

protected:
    // Alt alone leaves the window menu open. Qt handles Alt+Space as a shortcut while the
    // press of its Alt may still wait in the queue; delivered to the menu once open, that
    // press would close it again at once.
    // FIXME(Qt unknown, check with each upgrade): drop the filter once a menu opened by an
    // Alt+Space shortcut stays open without it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == menu_ && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) {
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::ActivationChange) {
            bar_->update(); // the title is dimmed while another window is active
        }
        QWidget::changeEvent(event);
    }

private:
    QWidget& window_;
    QMenu* menu_ = nullptr;
    TitleBar* bar_ = nullptr;
};

} // namespace

std::unique_ptr<QWidget> ShowMainWindow(QWidget& window) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        window.show();
        return nullptr;
    }
    auto frame = std::make_unique<WaylandFrame>(window);
    frame->show();
    return frame;
}
