#include "core/tformeinstellungen.h"

TFormEinstellungen::TFormEinstellungen(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormEinstellungen"));
    setWindowTitle(QStringLiteral(" Settings"));
}

void TFormEinstellungen::Button1Click()
{
    // The settings file write lands with the settings window.
    close();
}
