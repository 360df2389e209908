#include "core/tformcmdausgabe.h"

TFormCMDAusgabe::TFormCMDAusgabe(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormCMDAusgabe"));
    setWindowTitle(QStringLiteral(" CMD Output"));
}
