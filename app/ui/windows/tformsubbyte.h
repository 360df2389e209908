#pragma once
#include "ui/windows/windowcontext.h"
#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

// Caption " Import and cut header": how many leading bytes of a ROM dump to cut.
class TFormSubByte : public QDialog, public df::LinkedWindow {
    Q_OBJECT
public:
    explicit TFormSubByte(const df::WindowContext& context, QWidget* parent = nullptr);

    // Shows the dialog modally, starting at 2; the confirmed count (a whole
    // number from 1 to `fileBytes`), or nothing when it was cancelled.
    std::optional<int> askCount(const QString& language, qint64 fileBytes);

    QLabel* StaticText1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QToolButton* Button1 = nullptr;
    QToolButton* Button2 = nullptr;

private:
    void Button1Click();
    qint64 fileBytes_ = 0;
    QString language_;
    int count_ = 0;
};
