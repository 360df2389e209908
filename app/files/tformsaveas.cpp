#include "files/tformsaveas.h"

TFormSaveAs::TFormSaveAs(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSaveAs"));
    setWindowTitle(QStringLiteral(" Save as"));
}
