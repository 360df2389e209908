#pragma once
// The shapes of listing lines, written out for tests: what the image tool
// prints for a file, and the 27-character line a pane shows for it.

#include <QString>

namespace df::test {

// Block count in columns 1-5, the quoted name from column 7 in a field of 19,
// a blank or "*" in column 26, the type in columns 27-29, "<" when locked.
inline QString toolLine(int blocks, const QString& name, const QString& type, QChar open = ' ',
                        const QString& lock = {})
{
    return QString::number(blocks).leftJustified(6) + ('"' + name + '"').leftJustified(19) + open + type + lock;
}

// Count in 4, a blank, the quoted name in 18, the open mark and the type.
inline QString paneLine(int blocks, const QString& name, const QString& type, QChar open = ' ')
{
    return QString::number(blocks).leftJustified(4) + ' ' + ('"' + name + '"').leftJustified(18) + open + type;
}

} // namespace df::test
