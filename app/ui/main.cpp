// Diskferry: the program takes the folder it is started in as its program
// folder when that holds the tools folder, else the folder of the program file;
// an installed program uses a folder of the user's own (model/programfolder.h).
// An image named on the command line is loaded into the left pane.
#include "ui/mainwindow/formset.h"
#include "ui/mainwindow/tform1.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Diskferry"));
    // No display name: the desktop would add it to every window title.

    // Relative to the folder the program was started in, which start-up changes.
    const QStringList args = QApplication::arguments();
    const QString image = args.size() > 1 ? QFileInfo(args.at(1)).absoluteFilePath() : QString();

    df::FormSet forms;
    if (Form1->toolsFolderMissing())
        return 1;
    Form1->show();
    // The first show ends with the drive detection.
    Form1->CBMStatusButtonClick();
    if (!image.isEmpty())
        QTimer::singleShot(0, Form1, [image] { Form1->openImage(image); });
    return QApplication::exec();
}
