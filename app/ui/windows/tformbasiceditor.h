#pragma once
// The BASIC editor: the program text of a PRG of the left image, coloured line
// by line with the keywords of tokens.dat; Save and Save as write it back into
// the image, Import and Export read and write text files, RUN starts it in an
// emulator. The conversions are jobs of operations/editors.

#include "ui/windows/windowcontext.h"
#include "model/bilingual.h"
#include "runner/scriptrunner.h"
#include <QByteArray>
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;
namespace df::editors { class BasicHighlighter; }

// Caption: the program's CBM name.
class TFormBASICEditor : public QDialog, public df::LinkedWindow {
    Q_OBJECT
public:
    explicit TFormBASICEditor(const df::WindowContext& context, QWidget* parent = nullptr);

    QPlainTextEdit* RichEdit1 = nullptr;   // one program line per line, no word wrap
    QToolButton* SpeedButton4 = nullptr;   // import a text file
    QToolButton* SpeedButton5 = nullptr;   // export as a text file
    QLabel* StaticTextImpEx = nullptr;
    QLabel* StaticText3 = nullptr;         // "Spalte"
    QLabel* StaticText1 = nullptr;         // caret column
    QLabel* StaticText4 = nullptr;         // "Zeile"
    QLabel* StaticText2 = nullptr;         // caret line
    QComboBox* ComboBox1 = nullptr;        // C64, Plus4, C128: the machine of RUN
    QToolButton* SpeedButton6 = nullptr;   // RUN
    QToolButton* SpeedButton2 = nullptr;   // Close
    QCheckBox* CheckBoxSyntax = nullptr;
    QLabel* StaticTextSave = nullptr;
    QToolButton* SpeedButton3 = nullptr;   // Save as...
    QToolButton* SpeedButton1 = nullptr;   // Save
    QMenu* PopupMenu1 = nullptr;

    // The program text, one line per program line.
    void setProgram(const QStringList& lines);
    QStringList programLines() const;
    // True while a file of SelectedName holds this program in the image, so
    // that Save replaces it.
    bool ProgramInImage = false;
    // What the program's PRG held after the program's end (machine code or
    // data) and where it loaded; Save and RUN put it back behind the program.
    QByteArray TrailingBytes;
    int TrailingAddress = 0;

    // The keywords the colouring marks (tokens.dat, in file order).
    void setKeywords(const QStringList& keywords);

    void FormShow();
    void SpeedButton1Click();   // Save
    void SpeedButton2Click();   // Close
    void SpeedButton3Click();   // Save as
    void SpeedButton4Click();   // Import text
    void SpeedButton5Click();   // Export text
    void SpeedButton6Click();   // RUN
    void ComboBox1Click();
    void CheckBoxSyntaxClick();
    void RichEdit1Change();     // caret display
    void Kopieren1Click();
    void Einfgen1Click();

    // The only way out is Close.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString language() const { return state().Language; }
    // The command window as the main window's options say.
    df::ConsoleOptions console() const;
    // A warning in the chosen language, with the tool's words below.
    void tell(const df::Bilingual& text, const QString& detail = {}) const;
    // Tells the user when the bytes after the program load elsewhere now.
    void noteMovedTrailingBytes(int address);
    df::editors::BasicHighlighter* highlighter_ = nullptr;
};
