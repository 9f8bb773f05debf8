#include "Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The family the fonts name: "Segoe UI", or Lato once InstallFonts has put it in its place.
// Naming the family that draws the text spares the toolkit looking for "Segoe UI" anew, and
// asking the system for its fallbacks, for every font.
QString& NamedFamily() {
    static QString family = FromUtf8(quintaro::window::kFontFamily);
    return family;
}

} // namespace

QFont MakeFont(FontRole role, int pixelHeight) {
    QFont font(NamedFamily());
    font.setPixelSize(pixelHeight);
    font.setBold(IsBold(role));
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // A line as high as the font's size, its text where the layout expects it: Lato's files
    // up to 2.0 ask for their typographic line metrics, the 2.015 files (Debian 13) no longer
    // do, and Qt would take lines a fifth higher from them and draw every text lower.
    font.setStyleStrategy(QFont::PreferTypoLineMetrics);
#endif
    return font;
}

namespace {

// Whether the system's font configuration offers Lato in regular and bold.
bool SystemHasLato(const QString& lato) {
    const QStringList styles = QFontDatabase::styles(lato); // none for a family not there
    return styles.contains(QStringLiteral("Regular"), Qt::CaseInsensitive) &&
           styles.contains(QStringLiteral("Bold"), Qt::CaseInsensitive);
}

// Where the program carries Lato: the Windows and browser builds compile it in as resources.
const QString kCompiledInLato = QStringLiteral(":/fonts");
// Where Debian's fonts-lato puts it.
const QString kSystemLato = QStringLiteral("/usr/share/fonts/truetype/lato");

bool CarriesLato() { return QFile::exists(kCompiledInLato + QStringLiteral("/Lato-Regular.ttf")); }

// Loads Lato regular and bold from `folder`; true if at least one was loaded.
bool LoadLatoFiles(const QString& folder) {
    int loaded = 0;
    for (const char* file : {"Lato-Regular.ttf", "Lato-Bold.ttf"}) {
        if (QFontDatabase::addApplicationFont(folder + u'/' + QLatin1String(file)) >= 0) {
            ++loaded;
        }
    }
    return loaded > 0;
}

} // namespace

void InstallFonts() {
    const QString family = FromUtf8(quintaro::window::kFontFamily);
    if (QFontDatabase::hasFamily(family)) {
        return;
    }
    // Lato measures like the original family (209 px for the longest counter caption at
    // 15 px); the usual fallback, DejaVu Sans, is a seventh wider and overflows the panels.
    // The copy compiled into the program is the one its layout was checked with; elsewhere
    // the Lato that the system already knows is taken as it is, which spares reading the
    // files again, and the files are read only where the system does not list them.
    const QString lato = QStringLiteral("Lato");
    const bool loaded = CarriesLato() ? LoadLatoFiles(kCompiledInLato)
                                      : SystemHasLato(lato) || LoadLatoFiles(kSystemLato);
    if (loaded) {
        QFont::insertSubstitution(family, lato); // for any font that still names "Segoe UI"
        NamedFamily() = lato;
    }
}
