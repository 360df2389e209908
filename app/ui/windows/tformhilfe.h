#pragma once
// The help window: the help file in a text browser, and the two cable plans
// opened with the desktop's document viewer.
#include "ui/windows/windowcontext.h"
#include <QDialog>

class QPushButton;
class QTextBrowser;

// Caption "Help".
class TFormHilfe : public QDialog, public df::LinkedWindow {
    Q_OBJECT
public:
    explicit TFormHilfe(const df::WindowContext& context, QWidget* parent = nullptr);

    QTextBrowser* HtmlViewer = nullptr;
    QPushButton* Button2 = nullptr;   // "XA-1541 Plan"
    QPushButton* Button3 = nullptr;   // "XP-1541  Plan"
    QPushButton* Button1 = nullptr;   // "Close" / "Schließen"

    // Loads the help file below `toolsFolder`'s program folder; a missing
    // file leaves the viewer empty.
    void FormCreate(const QString& toolsFolder);
    void Button1Click();
    void Button2Click();
    void Button3Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openCablePlan(const QString& relativePath);
    QString toolsFolder_;
    QString helpHtml_;   // both languages, as read at start
    void showHelpIn(const QString& language);
};
