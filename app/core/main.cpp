// Diskferry: the program takes the folder it is started in as its program folder.
#include "core/forms.h"
#include "core/tform1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Diskferry"));
    QApplication::setApplicationDisplayName(QStringLiteral("Diskferry"));

    df::FormSet forms;
    Form1->show();
    // The first show ends with the drive detection.
    Form1->CBMStatusButtonClick();
    return QApplication::exec();
}
