#pragma once
// The image information window: what the image tool says about the left
// working copy, below its messages.
#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

// Caption " D64 image Info".
class TFormD64Info : public QDialog {
    Q_OBJECT
public:
    explicit TFormD64Info(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;   // "Close" / "Schließen"
    QPushButton* ButtonDiskmap = nullptr;   // "Disk map" / "Blockkarte": closes, then the map opens

    // The info text of the tool's output: its first 27 lines are messages.
    static QStringList infoLines(const QStringList& toolOutput);
    void showToolOutput(const QStringList& toolOutput);

    void Button1Click();
    void ButtonDiskmapClick();

signals:
    void diskMapRequested();

private:
    void fitToText(const QStringList& lines);
};
