#pragma once
// " CBM4Win Info": what "OpenCBM Info" of the settings window found out, the
// installation check and the versions of cbmcopy, cbmformat and d64copy.

#include "ui/windows/windowcontext.h"
#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFormcbm4winInfo : public QDialog, public df::LinkedWindow {
    Q_OBJECT
public:
    explicit TFormcbm4winInfo(const df::WindowContext& context, QWidget* parent = nullptr);

    QLabel* StaticText1 = nullptr;       // "Components" / "Komponenten"
    QPlainTextEdit* Memo1 = nullptr;     // installation check
    QPlainTextEdit* Memo2 = nullptr;     // cbmcopy
    QPlainTextEdit* Memo3 = nullptr;     // cbmformat
    QPlainTextEdit* Memo4 = nullptr;     // d64copy
    QPushButton* Button1 = nullptr;      // OK

    // Fills the four boxes and shows the window modally.
    void showInfo(const QStringList& check, const QStringList& cbmcopy, const QStringList& cbmformat,
                  const QStringList& d64copy);

    void FormShow();
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;
};
