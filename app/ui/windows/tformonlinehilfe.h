#pragma once
// The short help window: one option's help text from "doc/online_help/".
#include "ui/windows/windowcontext.h"
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// Caption " Online help".
class TFormOnlineHilfe : public QDialog, public df::LinkedWindow {
    Q_OBJECT
public:
    explicit TFormOnlineHilfe(const df::WindowContext& context, QWidget* parent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;   // "OK"

    // Loads "doc/online_help/<topicFile>" (e.g. "halftracks.txt") below the
    // program folder of `toolsFolder` into Memo1 and shows the window
    // modally. A file that cannot be read is reported and nothing is shown.
    bool showTopic(const QString& toolsFolder, const QString& topicFile);
    bool loadTopic(const QString& toolsFolder, const QString& topicFile);

    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;
};
