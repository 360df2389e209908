#include "files/tformneudiskimage.h"

TFormNeuDiskImage::TFormNeuDiskImage(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormNeuDiskImage"));
    setWindowTitle(QStringLiteral(" new disk image"));
}
