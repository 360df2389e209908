#include "ui/support/shellbrowser.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QStyle>

#include <vector>

namespace df {

// The entries of one folder that a browser lists, folders first, each group
// by name. The computer level lists the drive roots.
class FolderEntries final : public QAbstractListModel {
public:
    struct Entry {
        QString name;
        QString path;
        bool isDir = false;
    };

    FolderEntries(BrowserKind kind, QObject* parent) : QAbstractListModel(parent), kind_(kind)
    {
        folderIcon_ = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
        fileIcon_ = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
        driveIcon_ = QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon);
    }

    void read(const QString& folder)
    {
        beginResetModel();
        entries_.clear();
        if (folder.isEmpty()) {
            for (const QFileInfo& drive : QDir::drives())
                entries_.push_back({drive.absoluteFilePath(), drive.absoluteFilePath(), true});
        } else {
            // One read of the folder: names and entry kinds as the folder
            // gives them, sorted by QDir; no file is opened.
            const QDir dir(folder);
            const QFileInfoList all =
                dir.entryInfoList(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name | QDir::IgnoreCase | QDir::DirsFirst);
            entries_.reserve(all.size());
            for (const QFileInfo& info : all)
                if (browserListsEntry(kind_, info.fileName(), !info.isDir()))
                    entries_.push_back({info.fileName(), info.absoluteFilePath(), info.isDir()});
        }
        endResetModel();
    }

    const Entry* at(int row) const { return row >= 0 && row < int(entries_.size()) ? &entries_[row] : nullptr; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(entries_.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const Entry* entry = at(index.row());
        if (!entry)
            return {};
        if (role == Qt::DisplayRole)
            return entry->name;
        if (role == Qt::DecorationRole)
            return entry->name == entry->path ? driveIcon_ : entry->isDir ? folderIcon_ : fileIcon_;
        return {};
    }

private:
    BrowserKind kind_;
    std::vector<Entry> entries_;
    QIcon folderIcon_, fileIcon_, driveIcon_;
};

namespace {

const QString kComputerLevel = QStringLiteral("Computer");

// The folders from the drive root down to `folder`.
QStringList foldersDownTo(const QString& folder)
{
    QStringList chain;
    for (QString f = QDir::cleanPath(folder); !f.isEmpty();) {
        chain.prepend(f);
        const QString parent = QFileInfo(f).path();
        if (parent == f || QFileInfo(f).isRoot())
            break;
        f = parent;
    }
    return chain;
}

}   // namespace

ShellBrowser::ShellBrowser(QComboBox* folderBox, QListView* list, BrowserKind kind, QObject* parent)
    : QObject(parent), folderBox_(folderBox), list_(list), entries_(new FolderEntries(kind, this)),
      watcher_(new QFileSystemWatcher(this))
{
    list_->setModel(entries_);
    list_->setViewMode(QListView::ListMode);
    list_->setFlow(QListView::TopToBottom);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Adjust);
    list_->setUniformItemSizes(false);   // each name shown whole: a column is as wide as its longest name
    list_->setLayoutMode(QListView::Batched);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setContextMenuPolicy(Qt::NoContextMenu);
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
    connect(list_, &QListView::clicked, this, [this] { emit itemClicked(); });
    connect(list_, &QListView::activated, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { reread(); });

    folderBox_->setEditable(true);
    folderBox_->setInsertPolicy(QComboBox::NoInsert);
    connect(folderBox_, &QComboBox::activated, this, [this](int index) {
        if (!fillingBox_)
            setFolder(folderBox_->itemData(index).toString());
    });
    connect(folderBox_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        const QString typed = folderBox_->lineEdit()->text().trimmed();
        if (QFileInfo(typed).isDir())
            setFolder(QFileInfo(typed).absoluteFilePath());
        else
            fillFolderBox();   // back to the folder shown
    });
    setFolder(QString());
}

void ShellBrowser::setFolder(const QString& folder)
{
    if (!folder_.isEmpty())
        watcher_->removePath(folder_);
    folder_ = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    entries_->read(folder_);
    if (!folder_.isEmpty())
        watcher_->addPath(folder_);
    list_->setCurrentIndex(QModelIndex());
    keyRowBefore_.reset();
    fillFolderBox();
}

void ShellBrowser::reread()
{
    const QString current = currentName();
    entries_->read(folder_);
    if (!current.isEmpty())
        selectName(current);
}

void ShellBrowser::fillFolderBox()
{
    fillingBox_ = true;
    folderBox_->clear();
    folderBox_->addItem(kComputerLevel, QString());
    for (const QString& f : foldersDownTo(folder_))
        folderBox_->addItem(QDir::toNativeSeparators(f), f);
    folderBox_->setCurrentIndex(folderBox_->count() - 1);
    fillingBox_ = false;
}

int ShellBrowser::currentRow() const
{
    const QModelIndex current = list_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QString ShellBrowser::currentPath() const
{
    const FolderEntries::Entry* entry = entries_->at(currentRow());
    return entry ? entry->path : QString();
}

QString ShellBrowser::currentName() const
{
    const FolderEntries::Entry* entry = entries_->at(currentRow());
    return entry ? entry->name : QString();
}

bool ShellBrowser::currentIsFile() const
{
    const FolderEntries::Entry* entry = entries_->at(currentRow());
    return entry && !entry->isDir && QFileInfo(entry->path).isFile();
}

bool ShellBrowser::selectName(const QString& name)
{
    for (int row = 0; row < entries_->rowCount(); ++row)
        if (entries_->at(row)->name == name) {
            list_->setCurrentIndex(entries_->index(row));
            return true;
        }
    return false;
}

QStringList ShellBrowser::listedNames() const
{
    QStringList names;
    for (int row = 0; row < entries_->rowCount(); ++row)
        names << entries_->at(row)->name;
    return names;
}

void ShellBrowser::openRow(int row)
{
    if (const FolderEntries::Entry* entry = entries_->at(row); entry && entry->isDir)
        setFolder(entry->path);
}

bool ShellBrowser::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested first: while the list is being destroyed its
    // filter still sees events, and list_ is no longer a whole scroll area.
    if (event->type() == QEvent::MouseButtonRelease && watched == list_->viewport())
        emit mouseReleased();
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && watched == list_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool modifierOnly = key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control
                                  || key->key() == Qt::Key_Alt || key->key() == Qt::Key_Meta;
        // A held key repeats its press and release; only the last release
        // counts, and only when the keys pressed since the last release moved
        // the selection. A release without a press here (the shortcut that
        // opened the window, a key pressed in another window) moves nothing.
        if (!key->isAutoRepeat() && !modifierOnly) {
            if (event->type() == QEvent::KeyPress) {
                if (!keyRowBefore_)
                    keyRowBefore_ = currentRow();   // seen before the list moves
            } else {
                const bool moved = keyRowBefore_ && *keyRowBefore_ != currentRow();
                keyRowBefore_.reset();
                if (moved)
                    emit keyReleased();
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}   // namespace df
