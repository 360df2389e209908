#include "core/tformcbm4wininfo.h"

TFormcbm4winInfo::TFormcbm4winInfo(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Formcbm4winInfo"));
    setWindowTitle(QStringLiteral(" CBM4Win Info"));
}
