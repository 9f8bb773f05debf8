#include "Accessibility.h"

#include "TLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QRegularExpression>

using quintaro::ExerciseKind;

namespace {

constexpr const char* kVerdictProperty = "quintaroVerdict";

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A verdict label reads like a label, but is an alert: screen readers speak an alert
// when it shows, wherever the focus is.
class VerdictAccessible final : public QAccessibleWidget {
public:
    explicit VerdictAccessible(QWidget* label)
        : QAccessibleWidget(label, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return static_cast<const TLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* VerdictFactory(const QString& className, QObject* object) {
    if (object != nullptr && object->isWidgetType() && object->property(kVerdictProperty).toBool()) {
        return new VerdictAccessible(static_cast<QWidget*>(object));
    }
    // A summary panel is a group of controls; as a plain frame it would be offered as a
    // window frame ("frame" is the role of top-level windows on the accessibility bus).
    if (className == QLatin1String("TPanel") && object != nullptr && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    }
    return nullptr;
}

} // namespace

QString TaskSentence(ExerciseKind kind, const quintaro::ShownTask& task) {
    const QString a = Q(task.first);
    const QString b = Q(task.second);
    switch (kind) {
    case ExerciseKind::Add:
        return QStringLiteral("%1 plus %2 ist gleich").arg(a, b);
    case ExerciseKind::Sub:
        return QStringLiteral("%1 minus %2 ist gleich").arg(a, b);
    case ExerciseKind::Mul:
        return QStringLiteral("%1 mal %2 ist gleich").arg(a, b);
    case ExerciseKind::Div:
        return QStringLiteral("%1 geteilt durch %2 ist gleich").arg(a, b);
    case ExerciseKind::Wurzel:
        return QStringLiteral("Wurzel aus %1 ist gleich").arg(a);
    case ExerciseKind::Quad:
        return QStringLiteral("%1 hoch 2 ist gleich").arg(a);
    case ExerciseKind::Prim:
        return QStringLiteral("Ist diese Zahl eine Primzahl? %1").arg(a);
    }
    return a;
}

QString SpokenCaption(const QString& caption) {
    static const QRegularExpression range(QStringLiteral("^(\\d+)-(\\d+)$"));
    if (const QRegularExpressionMatch match = range.match(caption); match.hasMatch()) {
        return QStringLiteral("%1 bis %2").arg(match.captured(1), match.captured(2));
    }
    static const QHash<QString, QString> signs{
        {QStringLiteral("+"), QStringLiteral("plus")},
        {QStringLiteral("-"), QStringLiteral("minus")},
        {QStringLiteral("x"), QStringLiteral("mal")},
        {QStringLiteral(":"), QStringLiteral("geteilt durch")},
        {QStringLiteral("="), QStringLiteral("ist gleich")},
    };
    return signs.value(caption);
}

void MarkAsVerdict(TLabel* label) {
    label->setProperty(kVerdictProperty, true);
    // With a screen reader running while the window is built, the label was given a plain
    // label's interface before it was known to be a verdict; drop that one, so that the
    // next look-up makes the alert.
    QAccessibleInterface* built = QAccessible::queryAccessibleInterface(label);
    if (built != nullptr && built->role() != QAccessible::AlertMessage) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(built));
    }
}

void AnnounceVerdict(TLabel* label) {
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent changed(label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent shown(label, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(VerdictFactory);
        return true;
    }();
    (void)installed;
}
