#pragma once
// The about box: program name, version, date and the tools it drives.
#include "ui/windows/windowcontext.h"
#include <QDialog>

class QPushButton;

// Caption "About...".
class TFormueber : public QDialog, public df::LinkedWindow {
    Q_OBJECT
public:
    explicit TFormueber(const df::WindowContext& context, QWidget* parent = nullptr);

    QPushButton* OKButton = nullptr;

    // The outside tools named in the box, in their order.
    static const QStringList& toolNames();

    void OKButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
};
