#pragma once
// Which names count as disk images: for the file browsers (an image
// extension anywhere in the name, so "game.d64.bak" is a D64), for the
// directory batch (names ending in a lower-case image extension), and the
// browsers' "one folder up".

#include <QString>
#include <QStringList>
#include <optional>

namespace df {

// ".d64", ".g64", ".x64", ".d71", ".d80", ".d81", ".d82", in the order the
// browsers test them.
const QStringList& imageExtensions();

// The image type ("d64", ...) a browser reads from a file's own name: every
// extension the lower-cased name contains is tested in the order above and
// the last match wins. Only the name counts, never the folders above it.
std::optional<QString> imageTypeInName(const QString& fileName);

enum class BrowserKind {
    MainWindow,      // lists folders and images
    SpeedSelector,   // lists images, and folders without a "." or named like an image
};

// Whether a browser lists an entry of this display name.
bool browserListsEntry(BrowserKind kind, const QString& displayName, bool isFile);

// Whether the directory batch takes a file of this name: it ends in one of
// the image extensions, letter case significant.
bool isBatchImageName(const QString& fileName);

// The folder "one folder up" shows after `folder`; an empty text is the
// computer level (above every drive root). Stays at `browserRoot`.
QString folderAbove(const QString& folder, const QString& browserRoot);

}   // namespace df
