#pragma once
// Which editor paths the user emptied in the settings window. Start-up
// proposes an installed editor for an empty path, but not for one the user
// emptied on purpose. Kept in a small file of its own beside the settings
// file, which keeps its fixed lines.

#include <QString>

namespace df::handover {

inline const QString kEditorChoiceFile = QStringLiteral("editors.ini");

enum class Editor { Hex, Text };

// Whether the user emptied this editor's path (and has not chosen one since).
bool userEmptied(const QString& toolsFolder, Editor editor);
// Records that the user emptied the path (true) or chose one (false); false
// when the file cannot be written.
bool setUserEmptied(const QString& toolsFolder, Editor editor, bool emptied);

}   // namespace df::handover
