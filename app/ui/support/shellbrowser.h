#pragma once
// A folder browser that lists folders and disk images: a folder box linked
// to a list, in place of the shell's folder views. A folder is listed from
// its names and entry kinds alone (one read of the folder, no file opened,
// nothing asked per file), so a folder of thousands of images lists without a
// pause; the list follows changes to the folder while it is shown.
//
// The window owns the two controls and places them; the browser fills them,
// keeps them in step and reports the list's clicks, key releases and mouse
// releases to the window's handlers.

#include "model/imagenames.h"

#include <QObject>
#include <QString>

#include <optional>

class QComboBox;
class QFileSystemWatcher;
class QListView;

namespace df {

class FolderEntries;

class ShellBrowser : public QObject {
    Q_OBJECT
public:
    ShellBrowser(QComboBox* folderBox, QListView* list, BrowserKind kind, QObject* parent = nullptr);

    // The folder the list shows; an empty text is the computer level (the
    // drive roots).
    QString folder() const { return folder_; }
    void setFolder(const QString& folder);

    // The list's current item: its full path and display name, and whether it
    // is a file; empty when there is none.
    QString currentPath() const;
    QString currentName() const;
    bool currentIsFile() const;
    // Makes the entry of this name in the shown folder current; false while
    // it is not listed (yet).
    bool selectName(const QString& name);
    // The display names the list shows, in order (the entries read so far).
    QStringList listedNames() const;

    QListView* list() const { return list_; }

signals:
    void itemClicked();
    // The release of keys that moved the selection (and only then).
    void keyReleased();
    void mouseReleased();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillFolderBox();
    void openRow(int row);
    void reread();   // the shown folder changed on disk
    int currentRow() const;

    QComboBox* folderBox_;
    QListView* list_;
    FolderEntries* entries_;
    QFileSystemWatcher* watcher_;
    QString folder_;
    bool fillingBox_ = false;
    // The current row when the first key since the last release was pressed.
    std::optional<int> keyRowBefore_;
};

}   // namespace df
