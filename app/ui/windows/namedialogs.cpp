#include "ui/windows/namedialogs.h"
#include "ui/support/centring.h"

#include "ui/support/cbmfont.h"
#include "model/cbmnames.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

namespace df::names {

void makeToolWindow(QDialog* dialog)
{
    dialog->setWindowFlag(Qt::Tool);
    dialog->setModal(true);
}

void centreOnMainWindow(QDialog* dialog, const QWidget* mainWindow)
{
    if (mainWindow)
        centreOn(*dialog, mainWindow);
}

void makeNameField(QLineEdit* edit)
{
    QFont font(kCbmFontFamily);
    font.setPixelSize(19);
    edit->setFont(font);
    attachNameFilter(edit);
}

QLineEdit* nameField(QWidget* parent, const QString& designText, const QRect& place)
{
    auto* edit = new QLineEdit(designText, parent);
    edit->setObjectName(QStringLiteral("Edit1"));
    edit->setGeometry(place);
    makeNameField(edit);
    return edit;
}

QToolButton* speedButton(QWidget* parent, const QString& name, const QString& caption, const QRect& place)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setGeometry(place);
    return button;
}

QStringList listLines(const QListWidget* list)
{
    QStringList lines;
    if (!list)
        return lines;
    lines.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

QString cancelCaption(const QString& language, const QString& current)
{
    if (language == QLatin1String("us"))
        return QStringLiteral("Cancel");
    if (language == QLatin1String("de"))
        return QStringLiteral("Abbrechen");
    return current;
}

} // namespace df::names
