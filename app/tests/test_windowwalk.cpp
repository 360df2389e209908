// Every window in both languages, as a user meets it: each caption, label,
// button and group title is the chosen language's text, none is cut off, and
// every dialog answers Enter with its default button and Escape with its
// cancel button. WINDOW_SHOTS names a folder for a screenshot of each window
// in each language (none are taken without it).
#include "model/texts.h"
#include "runner/scriptrunner.h"
#include "support/programfolder.h"
#include "support/scriptedprompter.h"
#include "ui/mainwindow/busyoverlay.h"
#include "ui/support/dialogkeys.h"
#include "ui/support/helpfiles.h"
#include "ui/mainwindow/allforms.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QValidator>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace df;

namespace {

// Texts that read the same in both languages: names, formats, numbers, and
// the texts the program keeps in one language on purpose.
const std::set<QString>& sameInBothLanguages()
{
    static const std::set<QString> texts = {
        // names of things and formats
        "Diskferry", "Diskferry!", "Speed Selector", "Diskferry - Speed Selector", "BASIC-Editor", "OK", "  OK",
        "   OK", " RUN", "Import", "Export", "ID", "D64", "D71", "D81", "G64", "OpenCBM", "nibtools", "Original",
        "Serial I", "Serial II", "Parallel", "C64", "C128", "Plus4", "VIC20", "PET", "BASIC 2.0", "BASIC 3.5",
        "BASIC 7.0", "Simons' BASIC", ". . .", "?", "1581 Tool", "OpenCBM Info", "XA-1541 Plan", "XP-1541  Plan",
        "Diskferry v0.4e beta", "Version 0.4e beta", "Sep. 2009", "Freeware", "Disk-image", "Disk-Image", "Drag & Drop", "PetCat", "c1541",
        " CBM4Win Info", " Diskferry", "P", " Format ", "Basic V2.0     [C64]", "Basic V3.5     [Plus4]",
        "Basic V7.0     [C128]", "Basic V7.1     [C128]", "C64 | Plus4 | C128",
        // the same words in both languages
        "Info:", "Name:", "35 Tracks (Standard)",
        // kept in one language whatever the language is
        " Choose BASIC language", "Spalte", "Zeile", "Diskname", "Abbrechen", " Change disk name and ID",
        "<---  Import/Export Basic text files", "Save to current disk image  --->", "Standard 1541-Image",
        "40-Track 1541-Image", "Speed DOS", "Dolphin  DOS", "Prologic  DOS",
    };
    return texts;
}

// A text without a small letter in it (digits, signs, names in capitals such
// as "D64    (VC1541/2031)" or "NIBTOOLS") is the same in any language.
bool languageFree(const QString& text)
{
    for (const QChar c : text)
        if (c.isLower())
            return false;
    return true;
}

// The settings window stays English in both languages.
bool keptEnglish(const char* window)
{
    return window == std::string("settings");
}

QString withoutMnemonic(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// Where a control sits in its window, by the names of the controls around it.
QString placeOf(const QWidget* widget, const QWidget* window)
{
    QStringList names;
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget())
        names.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return names.join(QLatin1Char('/'));
}

struct Fit {
    QString text;
    int need = 0;
    int have = 0;
};

// The width a control's text needs and the width it has (nothing when the
// control shows no text of its own).
std::optional<Fit> fitOf(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->text().isEmpty())
            return std::nullopt;
        if (label->wordWrap())
            return Fit{label->text(), label->heightForWidth(label->width()), label->height()};
        const QSize need = label->sizeHint();
        if (need.height() > label->height())
            return Fit{label->text(), need.height(), label->height()};
        return Fit{label->text(), need.width(), label->width()};
    }
    if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        if (box->title().isEmpty())
            return std::nullopt;
        QFont font = box->font();
        const int need = QFontMetrics(font).horizontalAdvance(withoutMnemonic(box->title())) + 16;
        return Fit{box->title(), need, box->width()};
    }
    if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
        auto* button = static_cast<QAbstractButton*>(widget);
        return Fit{button->text(), button->sizeHint().width(), button->width()};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (button->text().isEmpty())
            return std::nullopt;
        auto* tool = qobject_cast<QToolButton*>(button);
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return std::nullopt;
        const QFontMetrics metrics(button->font());
        int need = metrics.horizontalAdvance(withoutMnemonic(button->text())) + 8;
        if (!button->icon().isNull() && (!tool || tool->toolButtonStyle() != Qt::ToolButtonTextOnly))
            need += button->iconSize().width() + 4;
        return Fit{button->text(), need, button->width()};
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // A field of a few characters must show all it can hold.
        QString sample = edit->text();
        if (edit->maxLength() <= 40) {
            QString widest(edit->maxLength(), QLatin1Char('W'));
            int position = 0;
            if (edit->validator() && edit->validator()->validate(widest, position) == QValidator::Invalid)
                widest.fill(QLatin1Char('0'));
            if (edit->fontMetrics().horizontalAdvance(widest) > edit->fontMetrics().horizontalAdvance(sample))
                sample = widest;
        } else if (!edit->isReadOnly() || sample.isEmpty()) {
            return std::nullopt;   // a long field scrolls its text
        }
        const int frame = edit->hasFrame() ? 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        const QMargins margins = edit->textMargins() + edit->contentsMargins();
        const int need = edit->fontMetrics().horizontalAdvance(sample) + frame + 4 + margins.left() + margins.right();
        return Fit{sample, need, edit->width()};
    }
    if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        // Arrows only (an up-down beside a field), or a box that shows its number.
        if (spin->width() < 30)
            return std::nullopt;
        return Fit{spin->text(), spin->minimumSizeHint().width(), spin->width()};
    }
    return std::nullopt;
}

// Every visible text of a window with its place: the title and each control.
std::map<QString, QString> textsOf(QWidget* window)
{
    std::map<QString, QString> texts;
    texts[QStringLiteral("(title)")] = window->windowTitle();
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window))
            continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            text = box->title();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* list = qobject_cast<QComboBox*>(widget)) {
            // A list's items; a file browser's folder list shows folder names.
            for (int i = 0; i < list->count() && !list->objectName().startsWith(QLatin1String("Shell")); ++i)
                text += (i ? QStringLiteral(" | ") : QString()) + list->itemText(i);
        }
        if (!text.isEmpty())
            texts[placeOf(widget, window)] = withoutMnemonic(text);
    }
    return texts;
}

// A list of findings, one a line, for a failure message.
std::string lines(const QStringList& list)
{
    return ("\n" + list.join(QLatin1Char('\n'))).toStdString();
}

QStringList cutTexts(QWidget* window)
{
    QStringList cut;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window) || widget->parentWidget() == nullptr)
            continue;
        if (widget->inherits("QAbstractSpinBox") && qobject_cast<QLineEdit*>(widget))
            continue;
        if (qobject_cast<QLineEdit*>(widget) && widget->parentWidget()->inherits("QAbstractSpinBox"))
            continue;
        if (const auto fit = fitOf(widget); fit && fit->need > fit->have)
            cut << QStringLiteral("%1 \"%2\" needs %3, has %4")
                       .arg(placeOf(widget, window), fit->text)
                       .arg(fit->need)
                       .arg(fit->have);
    }
    return cut;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The windows of the walk, each shown in one state (the formatting window twice).
struct Stop {
    const char* name;
    std::function<QDialog*()> window;
    std::function<void(QDialog*)> prepare;   // brings the window into the state shown
    const char* accept;                       // default button; nullptr: none (an editor)
    const char* cancel;                       // cancel button; nullptr: Escape closes
    bool enterSafe = false;                   // Enter may be pressed here: OK starts no disk work
    bool escapeCloses = true;
};

std::vector<Stop> stops()
{
    const auto none = [](QDialog*) {};
    return {
        {"about", [] { return Formueber; }, none, "OKButton", "OKButton", true},
        {"writewarning", [] { return FormWarnung; }, none, "Button2", "Button1", true},
        {"settings", [] { return FormEinstellungen; }, none, "Button1", nullptr},
        {"renameimage", [] { return FormD64PRGRename; }, none, "Button2", "Button1", true},
        {"help", [] { return FormHilfe; }, none, "Button1", "Button1", true},
        {"format", [] { return FormCBMFormat; }, none, "Button2", "Button1"},
        {"formatmore", [] { return FormCBMFormat; },
         [](QDialog*) { FormCBMFormat->ButtonMehrOptionen->click(); }, "Button2", "Button1"},
        {"imageinfo", [] { return FormD64Info; }, none, "Button1", "Button1", true},
        {"renamefloppy", [] { return FormCBMPRGRename; }, none, "Button2", "Button1", true},
        {"drivetoolsinfo", [] { return Formcbm4winInfo; }, none, "Button1", "Button1", true},
        {"cutheader", [] { return FormSubByte; }, none, "Button1", "Button2"},
        {"writed81", [] { return FormSchreibeD81Image; }, none, "Button1", "Button2"},
        {"readd81", [] { return FormD81Lesen; }, none, "Button1", "Button2"},
        {"newimage", [] { return FormNeuDiskImage; }, none, "Button2", "Button1"},
        {"lynx", [] { return FormLynxToD64; }, none, "Button1", "Button2"},
        {"speedselector", [] { return FormSpeedSelector; }, none, nullptr, nullptr},
        {"textwindow", [] { return FormTextEditor; }, none, nullptr, nullptr},
        {"batchdirectory", [] { return FormBatchDirectory; }, none, "SpeedButton2", "SpeedButton3", true},
        {"readchoice", [] { return FormTransferWahl; }, none, "SpeedButton2", "SpeedButton1", true},
        {"nibtools", [] { return FormNibtoolsOptionen; }, none, "SpeedButton1", "SpeedButton2", true},
        {"onlinehelp", [] { return FormOnlineHilfe; },
         [](QDialog*) { FormOnlineHilfe->loadTopic(Form1->ToolsFolder, QStringLiteral("custom_protection.txt")); },
         "Button1", "Button1", true},
        {"basiceditor", [] { return FormBASICEditor; }, none, nullptr, nullptr, false, false},
        {"savename", [] { return FormSaveAs; }, none, "Button2", "Button1", true},
        {"basicchoice", [] { return FormBASICWahl; }, none, "SpeedButton1", "SpeedButton2", true},
        {"cmdoutput", [] { return FormCMDAusgabe; }, none, nullptr, nullptr},
        {"diskname", [] { return FormDiskName; }, none, "Button2", "Button1", true},
    };
}

class WindowWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form1->Language = QStringLiteral("us");
        Form1->SelectedName = QStringLiteral("1234567890123456");
        Form1->ListBox1->addItems({QStringLiteral("12   \"game\"             prg")});
        // A disk name of all 16 characters and an ID field of all 5.
        Form1->DiskName->setText(QStringLiteral("0  \"diskferry disk16\" df 2a"));
        // The settings window would look for a drive each time it shows.
        FormEinstellungen->CheckBoxLaufwerkserkennung->setChecked(false);
        // The help texts as delivered.
        const QString doc = folder.path() + QStringLiteral("/doc");
        QDir().mkpath(doc + QStringLiteral("/online_help"));
        const QDir built(QStringLiteral(DISKFERRY_DIST_DIR "/doc"));
        QFile::remove(doc + QStringLiteral("/Hilfe.html"));
        QFile::copy(built.filePath(QStringLiteral("Hilfe.html")), doc + QStringLiteral("/Hilfe.html"));
        for (const QString& topic : topics()) {
            QFile::remove(doc + QStringLiteral("/online_help/") + topic);
            QFile::copy(built.filePath(QStringLiteral("online_help/") + topic), doc + QStringLiteral("/online_help/") + topic);
        }
        FormHilfe->FormCreate(Form1->ToolsFolder);
    }

    // The help topics as delivered.
    static QStringList topics()
    {
        return QDir(QStringLiteral(DISKFERRY_DIST_DIR "/doc/online_help")).entryList({QStringLiteral("*.txt")}, QDir::Files);
    }

    void showIn(const QString& language, QWidget* window)
    {
        Form1->Language = language;
        Form1->ButtonSpracheClick();
        window->show();
        settle();
    }

    test::ProgramFolder folder;
    FormSet forms;
    test::ScriptedPrompter prompter;
};

TEST_F(WindowWalk, EveryTextInTheChosenLanguageAndNoneCutOff)
{
    const QString shots = qEnvironmentVariable("WINDOW_SHOTS");
    if (!shots.isEmpty())
        QDir().mkpath(shots);
    const auto shoot = [&](QWidget* window, const char* name, const QString& language) {
        if (!shots.isEmpty())
            window->grab().save(QStringLiteral("%1/%2_%3.png").arg(shots, QLatin1String(name), language));
    };

    // The main window, and the busy overlay over it with the longest time line.
    Form1->resize(Form1->minimumSize().expandedTo(QSize(800, 600)));
    std::map<QString, std::map<QString, QString>> mainTexts;
    for (const QString language : {QStringLiteral("us"), QStringLiteral("de")}) {
        showIn(language, Form1);
        const QStringList cutMain = cutTexts(Form1);
        EXPECT_TRUE(cutMain.isEmpty()) << "main window, " << language.toStdString() << lines(cutMain);
        mainTexts[language] = textsOf(Form1);
        shoot(Form1, "main", language);
        BusyOverlay overlay(*Form1);
        overlay.begin(QStringLiteral("Formatting Disk"), QStringLiteral("OpenCBM  --no-bump --retries9 --verify"));
        overlay.setTimeLine(*timeLine(language, 99 * 3600 + 59 * 60 + 59, 99 * 3600 + 59 * 60 + 58));
        settle();
        const QStringList cutBusy = cutTexts(Form1);
        EXPECT_TRUE(cutBusy.isEmpty()) << "busy overlay, " << language.toStdString() << lines(cutBusy);
        shoot(Form1, "main_busy", language);
        overlay.end();
    }

    QStringList sameTexts;
    for (const auto& [place, english] : mainTexts[QStringLiteral("us")]) {
        const auto german = mainTexts[QStringLiteral("de")].find(place);
        if (german != mainTexts[QStringLiteral("de")].end() && german->second == english && !languageFree(english)
            && !sameInBothLanguages().count(english))
            sameTexts << QStringLiteral("main %1 \"%2\"").arg(place, english);
    }
    for (const Stop& stop : stops()) {
        std::map<QString, std::map<QString, QString>> texts;
        for (const QString language : {QStringLiteral("us"), QStringLiteral("de")}) {
            QDialog* window = stop.window();
            showIn(language, window);
            stop.prepare(window);
            settle();
            const QStringList cut = cutTexts(window);
            EXPECT_TRUE(cut.isEmpty()) << stop.name << ", " << language.toStdString() << lines(cut);
            texts[language] = textsOf(window);
            shoot(window, stop.name, language);
            window->hide();
            settle();
        }
        for (const auto& [place, english] : texts[QStringLiteral("us")]) {
            const auto german = texts[QStringLiteral("de")].find(place);
            if (german == texts[QStringLiteral("de")].end() || german->second != english)
                continue;
            if (!languageFree(english) && !sameInBothLanguages().count(english) && !keptEnglish(stop.name))
                sameTexts << QStringLiteral("%1 %2 \"%3\"").arg(QLatin1String(stop.name), place, english);
        }
    }
    EXPECT_TRUE(sameTexts.isEmpty()) << "texts that do not follow the language:" << lines(sameTexts);
}

// Enter presses the default button, Escape the cancel button; a window
// without a cancel button closes on Escape.
TEST_F(WindowWalk, EveryDialogAnswersEnterAndEscape)
{
    for (const Stop& stop : stops()) {
        QDialog* window = stop.window();
        SCOPED_TRACE(stop.name);
        auto* accept = stop.accept ? window->findChild<QAbstractButton*>(QLatin1String(stop.accept)) : nullptr;
        auto* cancel = stop.cancel ? window->findChild<QAbstractButton*>(QLatin1String(stop.cancel)) : nullptr;
        ASSERT_EQ(accept != nullptr, stop.accept != nullptr);
        ASSERT_EQ(cancel != nullptr, stop.cancel != nullptr);
        EXPECT_EQ(dialogDefaultButton(*window), accept);
        EXPECT_EQ(dialogCancelButton(*window), cancel);

        showIn(QStringLiteral("us"), window);
        stop.prepare(window);
        settle();
        // Escape, from whatever has the focus: the cancel button's work, then the window is gone.
        std::optional<QSignalSpy> cancelled;
        if (cancel)
            cancelled.emplace(cancel, &QAbstractButton::clicked);
        QWidget* focus = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(focus, Qt::Key_Escape);
        settle();
        if (cancel && cancel->isEnabled())
            EXPECT_EQ(cancelled->count(), 1);
        EXPECT_EQ(window->isVisible(), !stop.escapeCloses);
        window->hide();
        settle();

        // Enter, from the control that has the focus when the window opens.
        if (!stop.enterSafe)
            continue;
        showIn(QStringLiteral("us"), window);
        stop.prepare(window);
        settle();
        QSignalSpy accepted(accept, &QAbstractButton::clicked);
        QWidget* start = window->focusWidget();
        if (qobject_cast<QToolButton*>(start) && start != accept) {
            start->clearFocus();   // another button answers Enter itself (checked in DialogKeys)
            start = nullptr;
        }
        QTest::keyClick(start ? start : window, Qt::Key_Return);
        settle();
        EXPECT_EQ(accepted.count(), 1);
        window->hide();
        settle();
    }
}

// The keys on a dialog of speed buttons: the name field, a number box and a
// check box leave Enter to the dialog; a focused button answers it itself; a
// disabled default button is not pressed behind the user's back.
TEST(DialogKeys, EnterAndEscapeReachTheirButtons)
{
    struct Case {
        const char* focus;
        int key;
        bool okEnabled;
        int okClicks, otherClicks, cancelClicks;
    } const cases[] = {
        {"edit", Qt::Key_Return, true, 1, 0, 0},
        {"edit", Qt::Key_Enter, true, 1, 0, 0},
        {"spin", Qt::Key_Return, true, 1, 0, 0},
        {"check", Qt::Key_Return, true, 1, 0, 0},
        {"other", Qt::Key_Return, true, 0, 1, 0},
        {"edit", Qt::Key_Escape, true, 0, 0, 1},
        {"other", Qt::Key_Escape, true, 0, 0, 1},
        {"edit", Qt::Key_Return, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.focus) + " " + std::to_string(c.key));
        QDialog dialog;
        auto* edit = new QLineEdit(&dialog);
        edit->setObjectName("edit");
        auto* spin = new QSpinBox(&dialog);
        spin->setObjectName("spin");
        auto* check = new QCheckBox(QStringLiteral("check"), &dialog);
        check->setObjectName("check");
        auto* ok = new QToolButton(&dialog);
        auto* other = new QToolButton(&dialog);
        other->setObjectName("other");
        auto* cancel = new QToolButton(&dialog);
        for (QToolButton* button : {ok, other, cancel})
            button->setFocusPolicy(Qt::StrongFocus);
        ok->setEnabled(c.okEnabled);
        setDialogKeys(dialog, ok, cancel);
        QSignalSpy okSpy(ok, &QAbstractButton::clicked), otherSpy(other, &QAbstractButton::clicked),
            cancelSpy(cancel, &QAbstractButton::clicked);
        dialog.show();
        auto* focus = dialog.findChild<QWidget*>(QLatin1String(c.focus));
        focus->setFocus();
        settle();
        QTest::keyClick(c.focus == std::string("spin") ? static_cast<QWidget*>(spin->findChild<QLineEdit*>()) : focus,
                        Qt::Key(c.key));
        settle();
        EXPECT_EQ(okSpy.count(), c.okClicks);
        EXPECT_EQ(otherSpy.count(), c.otherClicks);
        EXPECT_EQ(cancelSpy.count(), c.cancelClicks);
    }
}

// The cut-header question: Enter takes the typed count, Escape cancels.
TEST_F(WindowWalk, CutHeaderAnswersEnterAndEscape)
{
    struct Case { int key; std::optional<int> count; } const cases[] = {
        {Qt::Key_Return, 5}, {Qt::Key_Enter, 5}, {Qt::Key_Escape, std::nullopt}};
    for (const Case& c : cases) {
        QTimer::singleShot(0, [&] {
            FormSubByte->Edit1->setText(QStringLiteral("5"));
            QTest::keyClick(FormSubByte->Edit1, Qt::Key(c.key));
        });
        EXPECT_EQ(FormSubByte->askCount(QStringLiteral("us"), 1000), c.count) << c.key;
    }
}

// The text window's save dialog offers its filter in the chosen language.
TEST_F(WindowWalk, TextWindowSaveFilterInTheLanguage)
{
    struct Case { const char* language; const char* filter; } const cases[] = {
        {"us", "Text file (*.txt);;All (*)"}, {"de", "Textdatei (*.txt);;Alle (*)"}};
    for (const Case& c : cases) {
        Form1->Language = QString::fromLatin1(c.language);
        prompter.expect(test::ExpectFile{std::nullopt, FileDialogKind::Save});
        FormTextEditor->SpeedButton1Click();
        ASSERT_FALSE(prompter.fileRequests().empty());
        EXPECT_EQ(prompter.fileRequests().back().filter, QString::fromLatin1(c.filter));
    }
}

// The help texts hold both languages; a window shows the chosen one only.
TEST(HelpTexts, ShortHelpInOneLanguage)
{
    const QString both = QStringLiteral("Use halftracks, option -h.\nReads half tracks.\n\nHalbspuren, Option -h.\nLiest Halbspuren.\n");
    struct Case { const char* language; const char* shown; } const cases[] = {
        {"us", "Use halftracks, option -h.\nReads half tracks."},
        {"de", "Halbspuren, Option -h.\nLiest Halbspuren."},
        {"xx", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortHelpIn(both, QString::fromLatin1(c.language)), c.shown ? QString::fromLatin1(c.shown) : both)
            << c.language;
    const QString oneLanguage = QStringLiteral("Halbspuren lesen\nReads half tracks.");
    EXPECT_EQ(shortHelpIn(oneLanguage, QStringLiteral("us")), oneLanguage) << "a text of one part stays whole";
}

TEST(HelpTexts, HelpDocumentInOneLanguage)
{
    QFile file(QStringLiteral(DISKFERRY_DIST_DIR "/doc/Hilfe.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    struct Case { const char* language; const char* holds; const char* lacks; } const cases[] = {
        {"us", "Help (English)", "Hilfe (Deutsch)"},
        {"de", "Hilfe (Deutsch)", "Help (English)"},
    };
    for (const Case& c : cases) {
        const QString shown = helpDocumentIn(html, QString::fromLatin1(c.language));
        EXPECT_TRUE(shown.contains(QLatin1String(c.holds))) << c.language;
        EXPECT_FALSE(shown.contains(QLatin1String(c.lacks))) << c.language;
        EXPECT_FALSE(shown.contains(QLatin1String("href=\"#de\""))) << "no links to the other half";
        EXPECT_TRUE(shown.trimmed().endsWith(QLatin1String("</html>")));
    }
    EXPECT_EQ(helpDocumentIn(html, QStringLiteral("xx")), html);
}

// The help windows follow the language of the moment each time they open.
TEST_F(WindowWalk, HelpWindowsShowTheChosenLanguageOnly)
{
    struct Case { const char* language; const char* holds; const char* lacks; } const cases[] = {
        {"us", "Help (English)", "Hilfe (Deutsch)"},
        {"de", "Hilfe (Deutsch)", "Help (English)"},
    };
    for (const Case& c : cases) {
        showIn(QString::fromLatin1(c.language), FormHilfe);
        EXPECT_TRUE(FormHilfe->HtmlViewer->toPlainText().contains(QLatin1String(c.holds))) << c.language;
        EXPECT_FALSE(FormHilfe->HtmlViewer->toPlainText().contains(QLatin1String(c.lacks))) << c.language;
        FormHilfe->hide();

        ASSERT_TRUE(FormOnlineHilfe->loadTopic(Form1->ToolsFolder, QStringLiteral("halftracks.txt")));
        const QString shown = FormOnlineHilfe->Memo1->toPlainText();
        EXPECT_FALSE(shown.contains(QLatin1String("\n\n"))) << c.language << ": one language only";
        EXPECT_EQ(shown.contains(QLatin1String("Halbspur")), c.language == std::string("de")) << shown.toStdString();

        // Every topic shows whole, without scrolling.
        ASSERT_FALSE(topics().isEmpty());
        for (const QString& topic : topics()) {
            ASSERT_TRUE(FormOnlineHilfe->loadTopic(Form1->ToolsFolder, topic));
            FormOnlineHilfe->show();
            settle();
            EXPECT_EQ(FormOnlineHilfe->Memo1->verticalScrollBar()->maximum(), 0)
                << topic.toStdString() << " in " << c.language;
            FormOnlineHilfe->hide();
        }
    }
}

} // namespace
