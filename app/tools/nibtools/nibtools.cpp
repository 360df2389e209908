#include "tools/nibtools/nibtools.h"

#include "tools/drivetools/dialect.h"

namespace df::nibtools {

QString nibFileInUse(const QString& nibFile)
{
    return drivetools::speaksLinux() ? kOwnNibFile : nibFile;
}

QString nibread(const QString& nibOptions, const QString& nibFile)
{
    return QStringLiteral("nibread") + nibOptions + QLatin1Char(' ') + nibFileInUse(nibFile);
}

QString nibconv(const QString& nibFile, const QString& image)
{
    return QStringLiteral("nibconv ") + nibFileInUse(nibFile) + QLatin1Char(' ') + image;
}

}   // namespace df::nibtools
