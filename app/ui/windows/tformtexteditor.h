#pragma once
// A free-standing window that shows lines of text (tool logs, directory
// listings) and saves them as a text file. It knows nothing about what it
// shows: callers fill it through showLines().
#include "ui/windows/windowcontext.h"
#include <QDialog>
#include <QFont>
#include <QStringList>

class QPlainTextEdit;
class QToolButton;
class QPushButton;

namespace df {

// The file name the save dialog proposes: the caption up to its first ".",
// or nothing when the caption holds no ".".
QString proposedTextFileName(const QString& caption);
// The file the text goes to: the chosen file name cut before its first "."
// (the folder part stays whole), with ".txt" appended.
QString textFilePath(const QString& chosen);
// Writes `lines` with CR LF between them; false when the file cannot be written.
bool writeTextLines(const QString& path, const QStringList& lines, QString* error = nullptr);

// What a caller puts into the window.
struct TextWindowContent {
    QString caption;
    QStringList lines;
    int width = 0;                                  // outer width; 0 keeps the current one
    QString fontName = QStringLiteral("Courier New");
    int fontPixelSize = 16;
    bool bold = true;
};

} // namespace df

// Caption "Diskferry" until a caller sets its own.
class TFormTextEditor : public QDialog, public df::LinkedWindow {
    Q_OBJECT
public:
    explicit TFormTextEditor(const df::WindowContext& context, QWidget* parent = nullptr);

    QToolButton* SpeedButton1 = nullptr;  // save the text
    QToolButton* PrintButton = nullptr;   // print the text
    QPlainTextEdit* Memo1 = nullptr;

    // Clears the memo, puts the lines in, applies caption, width and font,
    // and shows the window without making it modal.
    void showLines(const df::TextWindowContent& content);
    QStringList lines() const;

    void FormShow();
    void SpeedButton1Click();
    void PrintButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
};
