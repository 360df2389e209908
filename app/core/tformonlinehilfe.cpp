#include "core/tformonlinehilfe.h"

TFormOnlineHilfe::TFormOnlineHilfe(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormOnlineHilfe"));
    setWindowTitle(QStringLiteral(" Online help"));
}
