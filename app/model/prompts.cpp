#include "model/prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QSortFilterProxyModel>

namespace df {
namespace {

// Message texts use "\n\r" as their line break; Qt wants a plain "\n".
QString displayText(QString text)
{
    return text.replace(QLatin1String("\n\r"), QLatin1String("\n"));
}

// The window a box belongs to: the active one, unless that is a menu that
// opened it (the box would be centred on the menu and hang off the window).
QWidget* ownerWindow()
{
    QWidget* active = QApplication::activeModalWidget();
    if (!active)
        active = QApplication::activeWindow();
    while (active && active->windowType() == Qt::Popup)
        active = active->parentWidget() ? active->parentWidget()->window() : nullptr;
    return active;
}

QMessageBox::Icon toQt(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Error: return QMessageBox::Critical;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton toQt(PromptAnswer answer)
{
    switch (answer) {
    case PromptAnswer::Ok: return QMessageBox::Ok;
    case PromptAnswer::Cancel: return QMessageBox::Cancel;
    case PromptAnswer::Yes: return QMessageBox::Yes;
    case PromptAnswer::No: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

QMessageBox::StandardButtons toQt(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok: return QMessageBox::Ok;
    case PromptButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Folders and the files one may run. The file dialog's own permission filter
// cannot say this (it hides what is readable or writable as well), so the
// rows are filtered on the way to the view.
class ProgramsOnly final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // The file model sorts as the dialog always does (folders first, letter
    // case aside); the filter keeps its order.
    void sort(int column, Qt::SortOrder order) override
    {
        if (sourceModel())
            sourceModel()->sort(column, order);
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        return info.isDir() || info.isExecutable();
    }
};

class QtPrompter final : public Prompter {
public:
    PromptAnswer message(const MessageRequest& r) override
    {
        QMessageBox box(toQt(r.icon), r.caption, displayText(r.text), toQt(r.buttons), ownerWindow());
        box.setDefaultButton(toQt(r.defaultAnswer));
        switch (box.exec()) {
        case QMessageBox::Yes: return PromptAnswer::Yes;
        case QMessageBox::No: return PromptAnswer::No;
        case QMessageBox::Ok: return PromptAnswer::Ok;
        default: return PromptAnswer::Cancel;
        }
    }

    std::optional<QString> file(const FileRequest& r) override
    {
        QWidget* parent = ownerWindow();
        QString path;
        switch (r.kind) {
        case FileDialogKind::Open: {
            if (!r.executablesOnly) {
                path = QFileDialog::getOpenFileName(parent, r.caption, r.folder, r.filter);
                break;
            }
            // A program here carries no name of its own kind: what may be run counts.
            QFileDialog dialog(parent, r.caption, r.folder, r.filter);
            dialog.setFileMode(QFileDialog::ExistingFile);
            dialog.setOption(QFileDialog::DontUseNativeDialog);   // the filter works on Qt's own view
            dialog.setProxyModel(new ProgramsOnly(&dialog));
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                path = dialog.selectedFiles().constFirst();
            break;
        }
        case FileDialogKind::Save: {
            // A name without a folder starts in the current folder, never at "/".
            const QString start = r.proposedName.isEmpty() ? r.folder
                                  : r.folder.isEmpty()    ? r.proposedName
                                                          : r.folder + '/' + r.proposedName;
            if (r.defaultSuffix.isEmpty()) {
                path = QFileDialog::getSaveFileName(parent, r.caption, start, r.filter);
                break;
            }
            // The suffix is added before the dialog asks about overwriting.
            QFileDialog dialog(parent, r.caption, start, r.filter);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setDefaultSuffix(r.defaultSuffix);
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                path = dialog.selectedFiles().constFirst();
            break;
        }
        case FileDialogKind::Folder:
            path = QFileDialog::getExistingDirectory(parent, r.caption, r.folder);
            break;
        }
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }

    std::optional<QColor> colour(const QColor& initial, const QString& caption) override
    {
        const QColor chosen = QColorDialog::getColor(initial, ownerWindow(), caption);
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    }
};

Prompter* installed = nullptr;

} // namespace

Prompter& prompter()
{
    static QtPrompter qtPrompter;
    return installed ? *installed : qtPrompter;
}

void setPrompter(Prompter* p) { installed = p; }

PromptAnswer showMessage(const QString& caption, const QString& text, PromptIcon icon,
                         PromptButtons buttons, PromptAnswer defaultAnswer)
{
    return prompter().message({caption, text, icon, buttons, defaultAnswer});
}

} // namespace df
