#include "ui/windows/tformd64info.h"
#include "ui/support/dialogkeys.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>

namespace {
constexpr int kToolMessageLines = 27;
// The designed places: the memo at 8,8 145 x 73, the button 11 px below it,
// 7 px from the bottom, in a client area of 162 x 124.
constexpr int kMargin = 8;
constexpr QSize kDesignMemo(145, 73);
constexpr int kButtonGap = 11;
constexpr int kBottomGap = 7;
}

TFormD64Info::TFormD64Info(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormD64Info"));
    setWindowTitle(QStringLiteral(" D64 image Info"));
    // A small tool window without title-bar buttons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(162, 124);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 8, 145, 73);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);

    Button1 = new QPushButton(QStringLiteral("Close"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(40, 92, 81, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TFormD64Info::Button1Click);

    ButtonDiskmap = new QPushButton(QStringLiteral("Disk map"), this);
    ButtonDiskmap->setObjectName(QStringLiteral("ButtonDiskmap"));
    ButtonDiskmap->setGeometry(kMargin, 92, 81, 25);
    ButtonDiskmap->hide();   // shown once the window has room beside the centred Close
    connect(ButtonDiskmap, &QPushButton::clicked, this, &TFormD64Info::ButtonDiskmapClick);
    df::setDialogKeys(*this, Button1, Button1);
}

QStringList TFormD64Info::infoLines(const QStringList& toolOutput)
{
    return toolOutput.mid(kToolMessageLines);
}

void TFormD64Info::showToolOutput(const QStringList& toolOutput)
{
    const QStringList lines = infoLines(toolOutput);
    Memo1->ensurePolished();   // measured in the font it shows
    Memo1->setPlainText(lines.join('\n'));
    fitToText(lines);
}

// The memo grows to hold every line whole (never below its designed size);
// the window and its button follow.
void TFormD64Info::fitToText(const QStringList& lines)
{
    const QFontMetrics metrics(Memo1->font());
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // Frame and document margins on both sides, room for the cursor, and a
    // spare line: a scroll bar that appears takes room from the other side.
    const int chrome = 2 * (Memo1->frameWidth() + static_cast<int>(Memo1->document()->documentMargin()));
    const QSize memo(
        std::max(kDesignMemo.width(), widest + chrome + 3 * metrics.averageCharWidth()),
        std::max(kDesignMemo.height(), (static_cast<int>(lines.size()) + 2) * metrics.lineSpacing() + chrome));
    const int buttonTop = kMargin + memo.height() + kButtonGap;
    // Room for the map button left of the centred Close.
    const int besideClose = 2 * (kMargin + ButtonDiskmap->width() + kMargin) + Button1->width();
    const int width = std::max(memo.width() + 2 * kMargin + 1, besideClose);
    Memo1->setGeometry(kMargin, kMargin, width - 2 * kMargin - 1, memo.height());
    Button1->move((width - Button1->width()) / 2, buttonTop);
    ButtonDiskmap->move(kMargin, buttonTop);
    ButtonDiskmap->show();
    setFixedSize(width, buttonTop + Button1->height() + kBottomGap);
}

void TFormD64Info::Button1Click()
{
    close();
}

void TFormD64Info::ButtonDiskmapClick()
{
    close();
    emit diskMapRequested();
}
