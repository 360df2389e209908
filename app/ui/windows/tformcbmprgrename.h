#pragma once
// Renaming a file on the floppy: the new name must not be in the right list,
// and the drive's command must be able to carry it as one literal name.

#include "ui/windows/renamedialog.h"

// Caption " Rename".
class TFormCBMPRGRename : public RenameDialog {
    Q_OBJECT
public:
    explicit TFormCBMPRGRename(const df::WindowContext& context, QWidget* parent = nullptr);

protected:
    df::PaneSide pane() const override;
    QString refusal(const QString& name) const override;
};
