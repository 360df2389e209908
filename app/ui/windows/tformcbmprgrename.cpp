#include "ui/windows/tformcbmprgrename.h"

#include "operations/files/direntryjobs.h"

TFormCBMPRGRename::TFormCBMPRGRename(const df::WindowContext& context, QWidget* parent)
    : RenameDialog(QStringLiteral("FormCBMPRGRename"), context, parent)
{
}

df::PaneSide TFormCBMPRGRename::pane() const
{
    return df::PaneSide::Right;
}

QString TFormCBMPRGRename::refusal(const QString& name) const
{
    return df::direntries::floppyNameRefusal(name, {}, state().Language);
}
