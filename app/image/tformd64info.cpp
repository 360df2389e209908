#include "image/tformd64info.h"

TFormD64Info::TFormD64Info(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormD64Info"));
    setWindowTitle(QStringLiteral(" D64 image Info"));
}
