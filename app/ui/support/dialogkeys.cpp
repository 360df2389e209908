#include "ui/support/dialogkeys.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPointer>
#include <QRadioButton>

namespace df {
namespace {

constexpr const char* kKeysName = "dialogKeys";

class DialogKeys final : public QObject {
public:
    DialogKeys(QWidget& dialog, QAbstractButton* accept, QAbstractButton* cancel)
        : QObject(&dialog), dialog_(&dialog), accept_(accept), cancel_(cancel)
    {
        setObjectName(QLatin1String(kKeysName));
        dialog.installEventFilter(this);
    }

    QPointer<QAbstractButton> accept() const { return accept_; }
    QPointer<QAbstractButton> cancel() const { return cancel_; }

protected:
    // Keys the focused control leaves alone reach the dialog itself.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != dialog_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods != Qt::NoModifier)
            return false;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return press(focusedButton() ? focusedButton() : accept_.data());
        if (key->key() == Qt::Key_Escape)
            return press(cancel_.data());
        return false;
    }

private:
    // A push or speed button with the focus answers Enter itself.
    QAbstractButton* focusedButton() const
    {
        auto* button = qobject_cast<QAbstractButton*>(dialog_->focusWidget());
        if (!button || qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
            return nullptr;
        return button->isVisibleTo(dialog_) && button->isEnabled() ? button : nullptr;
    }

    static bool press(QAbstractButton* button)
    {
        if (!button || !button->isVisible() || !button->isEnabled())
            return false;
        button->click();
        return true;
    }

    QWidget* dialog_;
    QPointer<QAbstractButton> accept_;
    QPointer<QAbstractButton> cancel_;
};

const DialogKeys* keysOf(const QWidget& dialog)
{
    return dialog.findChild<DialogKeys*>(QLatin1String(kKeysName), Qt::FindDirectChildrenOnly);
}

} // namespace

void setDialogKeys(QWidget& dialog, QAbstractButton* accept, QAbstractButton* cancel)
{
    delete dialog.findChild<DialogKeys*>(QLatin1String(kKeysName), Qt::FindDirectChildrenOnly);
    new DialogKeys(dialog, accept, cancel);
}

QAbstractButton* dialogDefaultButton(const QWidget& dialog)
{
    const DialogKeys* keys = keysOf(dialog);
    return keys ? keys->accept().data() : nullptr;
}

QAbstractButton* dialogCancelButton(const QWidget& dialog)
{
    const DialogKeys* keys = keysOf(dialog);
    return keys ? keys->cancel().data() : nullptr;
}

} // namespace df
