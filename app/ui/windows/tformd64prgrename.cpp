#include "ui/windows/tformd64prgrename.h"


TFormD64PRGRename::TFormD64PRGRename(const df::WindowContext& context, QWidget* parent)
    : RenameDialog(QStringLiteral("FormD64PRGRename"), context, parent)
{
}

df::PaneSide TFormD64PRGRename::pane() const
{
    return df::PaneSide::Left;
}
