#include "core/tformhilfe.h"

TFormHilfe::TFormHilfe(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormHilfe"));
    setWindowTitle(QStringLiteral("Help"));
}
