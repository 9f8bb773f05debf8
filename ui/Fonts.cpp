#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>

#ifndef QUINTARO_LATO_DIR
#define QUINTARO_LATO_DIR "/usr/share/fonts/truetype/lato"
#endif

int DesignPixelHeight(FontRole role) {
    switch (role) {
    case FontRole::Window:
    case FontRole::Heading:
    case FontRole::GreenCounter:
    case FontRole::RedCounter:
        return 15;
    case FontRole::Task:
    case FontRole::Entry:
        return 33;
    case FontRole::Result:
        return 30;
    }
    return 15;
}

bool IsBold(FontRole role) {
    switch (role) {
    case FontRole::Heading:
    case FontRole::Task:
    case FontRole::Result:
        return true;
    case FontRole::Window:
    case FontRole::GreenCounter:
    case FontRole::RedCounter:
    case FontRole::Entry:
        return false;
    }
    return false;
}

QFont MakeFont(FontRole role, int pixelHeight) {
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPixelSize(pixelHeight);
    font.setBold(IsBold(role));
    return font;
}

void InstallFonts() {
    const QString family = QString::fromLatin1(kFontFamily);
    if (QFontDatabase::hasFamily(family)) {
        return;
    }
    // Lato measures like the original family (209 px for the longest counter caption at
    // 15 px); the usual fallback, DejaVu Sans, is a seventh wider and overflows the panels.
    const QString folder = QStringLiteral(QUINTARO_LATO_DIR);
    int loaded = 0;
    for (const char* file : {"Lato-Regular.ttf", "Lato-Bold.ttf"}) {
        if (QFontDatabase::addApplicationFont(folder + u'/' + QLatin1String(file)) >= 0) {
            ++loaded;
        }
    }
    if (loaded > 0) {
        QFont::insertSubstitution(family, QStringLiteral("Lato"));
    }
}
