#pragma once
// Puts the texts of one language on a window's controls. Every window calls
// this from its show handler (the main window from its language switch), so a
// language change reaches a secondary window the next time it is shown.

#include <QString>
#include <QStringList>

#include <string_view>

class QWidget;

namespace df {

// For each text row "<windowClass>.<name>" (caption) and
// "<windowClass>.<name>.Hint" (hint), sets that text on every child of
// `window` whose object name is <name>; "<windowClass>.Caption" is the
// window's title. With a language other than "us" or "de" nothing changes.
// Returns the ids whose control the window does not have.
QStringList applyWindowTexts(QWidget& window, std::string_view windowClass, const QString& language);

} // namespace df
