#pragma once
// Puts the texts of one language on a window's controls. Every window calls
// this from its show handler (the main window from its language switch), so a
// language change reaches a secondary window the next time it is shown.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string_view>

class QWidget;

namespace df {

// For each text row "<windowClass>.<name>" (caption) and
// "<windowClass>.<name>.Hint" (hint), sets that text on every child of
// `window` whose object name is <name>; "<windowClass>.Caption" is the
// window's title. A list (combo box) takes its items, one a line. With a language other than "us" or "de" nothing changes.
// Returns the ids whose control the window does not have.
QStringList applyWindowTexts(QWidget& window, std::string_view windowClass, const QString& language);

// Gives every secondary window its texts each time it is shown: a window of
// class TFormXyz takes the rows "TFormXyz.*" in the language of the moment,
// before its own show handler runs. The owner (the main window) is left to its
// language switch. Installed once on the application.
class WindowTextsOnShow final : public QObject {
public:
    using LanguageSource = std::function<QString()>;
    using ClassOf = std::function<QByteArray(const QWidget&)>;

    WindowTextsOnShow(QObject* owner, LanguageSource language, ClassOf classOf = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LanguageSource language_;
    ClassOf classOf_;
};

} // namespace df
