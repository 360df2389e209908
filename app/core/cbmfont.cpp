#include "core/cbmfont.h"

#include <QFontDatabase>
#include <QStringList>

namespace df {

bool registerCbmFont(const QString& fontFile)
{
    const int id = QFontDatabase::addApplicationFont(fontFile);
    if (id < 0)
        return false;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return false;
    if (families.first() != kCbmFontFamily)
        QFont::insertSubstitution(kCbmFontFamily, families.first());
    return true;
}

QFont cbmFont()
{
    QFont font(kCbmFontFamily);
    font.setPixelSize(15);
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace df
