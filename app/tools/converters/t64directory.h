#pragma once
// What a T64 archive's directory lists, read before an import: the archive
// converter takes only the first file, so the user is told which files an
// import leaves out. No files touched.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace df::converters {

// The names of the archive's files in directory order, in the listed
// spelling of CBM names ("{xx}" for a byte that has no letter); empty for
// what is no T64 archive or holds no file.
QStringList t64EntryNames(const QByteArray& archive);

// The question before a T64 import of an archive that holds more than one
// file: its entries after the first, named (at most `shown` of them), in the
// interface language. Empty for an archive of one file or none.
QString leftOutEntriesText(const QString& archiveName, const QStringList& entryNames, const QString& language,
                           int shown = 20);

} // namespace df::converters
