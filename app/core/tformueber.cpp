#include "core/tformueber.h"

TFormueber::TFormueber(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Formueber"));
    setWindowTitle(QStringLiteral("About..."));
}
