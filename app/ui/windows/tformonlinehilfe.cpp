/*
 * Shows one help topic from a text file in a modal tool window. showTopic calls loadTopic, which
 * opens the file under the tools folder, keeps only the text for the current language and puts it
 * in the read-only memo; only when that succeeds does showTopic run the window modally. When the
 * file cannot be opened, an error message appears and the window stays hidden. Each time it is
 * shown, the window centres on the main window's widget.
 */
#include "ui/windows/tformonlinehilfe.h"
#include "ui/support/dialogkeys.h"

#include "ui/support/centring.h"
#include "ui/windows/forms.h"
#include "ui/support/helpfiles.h"
#include "model/prompts.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

TFormOnlineHilfe::TFormOnlineHilfe(const df::WindowContext& context, QWidget* parent)
    : QDialog(parent), df::LinkedWindow(context)
{
    setObjectName(QStringLiteral("FormOnlineHilfe"));
    setWindowTitle(QStringLiteral(" Online help"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    resize(484, 142);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 8, 465, 97);
    Memo1->setReadOnly(true);   // a help text: Enter closes the window

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(202, 112, 81, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TFormOnlineHilfe::Button1Click);
    // The same button is passed for both key roles, so Enter and Escape both end the window the
    // way OK does.
    df::setDialogKeys(*this, Button1, Button1);
}

bool TFormOnlineHilfe::loadTopic(const QString& toolsFolder, const QString& topicFile)
{
    // The topic name is appended to the online-help folder and resolved against the tools folder,
    // so "halftracks.txt" names a file in that folder.
    const QString path = df::helpFilePath(toolsFolder, df::kOnlineHelpFolder + topicFile);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // The message carries the path with native separators and Qt's reason. Returning false
        // lets showTopic skip exec.
        df::showMessage(QStringLiteral("Diskferry"),
                        QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), file.errorString()),
                        df::PromptIcon::Error);
        return false;
    }
    // The file holds both languages: the window shows the one of the moment.
    Memo1->setPlainText(df::shortHelpIn(QString::fromUtf8(file.readAll()), state().Language));
    return true;
}

bool TFormOnlineHilfe::showTopic(const QString& toolsFolder, const QString& topicFile)
{
    if (!loadTopic(toolsFolder, topicFile))
        return false;
    // exec blocks until OK or the close button. The result is true whether the window was accepted
    // or closed.
    exec();
    return true;
}

void TFormOnlineHilfe::Button1Click()
{
    accept();
}

void TFormOnlineHilfe::showEvent(QShowEvent* event)
{
    // Centring runs before the base showEvent, so the window first appears already in place.
    df::centreOn(*this, mainWindow().mainWidget());
    QDialog::showEvent(event);
}
