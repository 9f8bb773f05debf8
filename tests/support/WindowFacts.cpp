/*
 * Loads the window's facts from a JSON file once and builds the expected spoken sentences by
 * filling values into its templates.
 */
#include "WindowFacts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace quintaro::testing {

const QJsonObject& WindowFacts() {
    static const QJsonObject facts = [] {
        QFile file(QStringLiteral(QUINTARO_WINDOW_JSON));
        if (!file.open(QIODevice::ReadOnly)) {
            qFatal("cannot read %s: %s", QUINTARO_WINDOW_JSON, qPrintable(file.errorString()));
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        // A parse error leaves a null document, so this one check catches broken JSON as well as a
        // root that is an array.
        if (!document.isObject()) {
            qFatal("%s is no JSON object: %s", QUINTARO_WINDOW_JSON,
                   qPrintable(error.errorString()));
        }
        return document.object();
    }();
    return facts;
}

// Replaces {0}, then {1} and so on: "{0} und {1}" with "3", "4" gives "3 und 4". Values without a
// placeholder are ignored; a value must not itself contain a later placeholder.
QString Filled(QString sentence, const QStringList& values) {
    for (qsizetype index = 0; index < values.size(); ++index) {
        sentence.replace(QStringLiteral("{%1}").arg(index), values[index]);
    }
    return sentence;
}

QString SpokenTask(const QString& caption, const QStringList& numbers) {
    for (const QJsonValue& page : WindowFacts()[QStringLiteral("pages")].toArray()) {
        if (page[QStringLiteral("caption")].toString() == caption) {
            return Filled(page[QStringLiteral("spokenTask")].toString(), numbers);
        }
    }
    qFatal("window.json has no page captioned %s", qPrintable(caption));
}

QString SpokenTally(const QString& right, const QString& wrong) {
    const QJsonValue accessibility = WindowFacts()[QStringLiteral("accessibility")];
    return Filled(accessibility[QStringLiteral("tally")].toString(), {right, wrong});
}

} // namespace quintaro::testing
