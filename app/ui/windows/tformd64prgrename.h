#pragma once
// Renaming a file of the left image: the new name must not be in the left list.

#include "ui/windows/renamedialog.h"

// Caption " Rename".
class TFormD64PRGRename : public RenameDialog {
    Q_OBJECT
public:
    explicit TFormD64PRGRename(const df::WindowContext& context, QWidget* parent = nullptr);

protected:
    df::PaneSide pane() const override;
};
