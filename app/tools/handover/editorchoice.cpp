/*
 * Keeps the set of editors the user emptied as one line of a small file in the tools folder.
 * Reading collects the comma-separated keys of every "emptied =" line. Writing reads that set,
 * adds or removes one key, and replaces the whole file through QSaveFile, so a failed write leaves
 * the old file as it was.
 */
#include "tools/handover/editorchoice.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace df::handover {
namespace {

// One line "emptied = hex, text" naming the editors emptied.
const QString kEmptiedKey = QStringLiteral("emptied");

QString keyOf(Editor editor)
{
    return editor == Editor::Hex ? QStringLiteral("hex") : QStringLiteral("text");
}

QString choicePath(const QString& toolsFolder)
{
    return toolsFolder + QLatin1Char('/') + kEditorChoiceFile;
}

// A missing or unreadable file reads as nothing emptied; keys from several "emptied" lines are
// joined, with duplicates kept.
QStringList emptiedEditors(const QString& toolsFolder)
{
    QFile file(choicePath(toolsFolder));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList emptied;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).trimmed() != kEmptiedKey)
            continue;
        for (const QString& key : line.mid(eq + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            emptied << key.trimmed();
    }
    return emptied;
}

}   // namespace

bool userEmptied(const QString& toolsFolder, Editor editor)
{
    return emptiedEditors(toolsFolder).contains(keyOf(editor));
}

bool setUserEmptied(const QString& toolsFolder, Editor editor, bool emptied)
{
    QStringList keys = emptiedEditors(toolsFolder);
    const QString key = keyOf(editor);
    // Already in the wanted state: nothing is written, so a missing file stays missing and this
    // still counts as success.
    if (keys.contains(key) == emptied)
        return true;
    if (emptied)
        keys << key;
    else
        keys.removeAll(key);
    QSaveFile file(choicePath(toolsFolder));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Only this one line is written, so any other line the file had is dropped.
    file.write((kEmptiedKey + QStringLiteral(" = ") + keys.join(QStringLiteral(", ")) + QLatin1Char('\n')).toUtf8());
    return file.commit();
}

}   // namespace df::handover
