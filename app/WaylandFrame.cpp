#include "WaylandFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

// In the compositor's logical pixels, as tall as the title bars of Qt and GNOME.
constexpr int kBarHeight = 32;
constexpr int kIconSize = 20;

// A title-bar button, drawn as a plain mark like the desktop's own; never takes the focus,
// so the keyboard stays in the window's controls.
class TitleButton final : public QAbstractButton {
public:
    enum class Mark { Minimise, Close };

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
        if (isDown() || underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette().color(isDown() ? QPalette::Mid : QPalette::Midlight));
            painter.drawEllipse(QRectF(rect()).adjusted(5, 5, -5, -5));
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

// The bar across the top of the frame: icon, title, minimise and close.
class TitleBar final : public QWidget {
public:
    explicit TitleBar(QWidget* frame) : QWidget(frame) {
        setFixedHeight(kBarHeight);
        setAccessibleName(QStringLiteral("Titelleiste"));
        auto* minimise =
            new TitleButton(TitleButton::Mark::Minimise, QStringLiteral("Minimieren"), this);
        auto* close = new TitleButton(TitleButton::Mark::Close, QStringLiteral("Schließen"), this);
        connect(minimise, &QAbstractButton::clicked, frame, &QWidget::showMinimized);
        connect(close, &QAbstractButton::clicked, frame, &QWidget::close);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 4, 0);
        layout->setSpacing(0);
        layout->addStretch();
        layout->addWidget(minimise);
        layout->addWidget(close);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, height() - 1, width(), height() - 1);

        const QIcon icon = window()->windowIcon();
        const QRect iconRect(8, (height() - kIconSize) / 2, kIconSize, kIconSize);
        icon.paint(&painter, iconRect);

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
};

class WaylandFrame final : public QWidget {
public:
    explicit WaylandFrame(QWidget& window)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), window_(window) {
        setWindowTitle(window.windowTitle());
        setPalette(window.palette());
        QFont barFont = window.font();
        barFont.setPixelSize(14);
        bar_ = new TitleBar(this);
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
    }

    ~WaylandFrame() override {
        window_.hide();
        window_.setParent(nullptr); // the window belongs to whoever made it
    }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::ActivationChange) {
            bar_->update(); // the title is dimmed while another window is active
        }
        QWidget::changeEvent(event);
    }

private:
    QWidget& window_;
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
