#pragma once
// Every message box and file dialog of the program goes through one Prompter.
// The program installs the Qt one; tests install a scripted one.

#include <QString>
#include <QColor>
#include <optional>

namespace df {

enum class PromptIcon { None, Information, Warning, Error, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
    QString caption;
    QString text;                       // may hold the program's "\n\r" line breaks
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButtons::Ok;
    PromptAnswer defaultAnswer = PromptAnswer::Ok;
};

enum class FileDialogKind { Open, Save, Folder };

struct FileRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString caption;
    QString folder;        // start folder
    QString filter;        // Qt filter string, e.g. "D64 image (*.d64);;All files (*)"
    QString proposedName;  // Save: proposed file name
    QString defaultSuffix; // Save: extension added to a name typed without one
    bool executablesOnly = false; // Open: list programs (files one may run) and folders only
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual PromptAnswer message(const MessageRequest& request) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> file(const FileRequest& request) = 0;
    // The chosen colour, or nothing when the user cancelled.
    virtual std::optional<QColor> colour(const QColor& initial, const QString& caption) = 0;
};

// The prompter in use; the Qt one unless a test installed another.
Prompter& prompter();
// Installs `p` (not owned); nullptr goes back to the Qt prompter.
void setPrompter(Prompter* p);

// Short forms for the common shapes.
PromptAnswer showMessage(const QString& caption, const QString& text,
                         PromptIcon icon = PromptIcon::None,
                         PromptButtons buttons = PromptButtons::Ok,
                         PromptAnswer defaultAnswer = PromptAnswer::Ok);

} // namespace df
