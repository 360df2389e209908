#include "ui/mainwindow/busyoverlay.h"

#include "model/bilingual.h"
#include "ui/mainwindow/tform1.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QToolButton>

namespace df {
namespace {

const Bilingual kPleaseWait{QStringLiteral("Please wait..."), QStringLiteral("Bitte warten...")};
const Bilingual kKillingProcesses{QStringLiteral("Please wait while kill process..."),
                                  QStringLiteral("Prozesse werden gestoppt. Bitte warten...")};

constexpr int kPanelTop = 144;
constexpr int kPanelHeight = 82;
constexpr int kKillPanelTop = 187;
constexpr int kKillPanelHeight = 39;

} // namespace

void BusyOverlay::begin(const QString& title, const QString& options)
{
    clearHint();
    form_.ProgressBar->setValue(0);
    form_.WasPassiert->setText(title);
    form_.TransferOptions->setText(options);
    form_.ProgressBarAnClick();
    if (options.isEmpty())
        form_.TransferOptions->hide();
    form_.setCommandEnabled(QStringLiteral("SpeedButtonAbbruch"), true);   // the button and its command
    runnerProcessMessages();
}

void BusyOverlay::showNoProgress()
{
    if (const auto text = pick(form_.Language, kPleaseWait))
        form_.StaticTextNoProcessBar->setText(*text);
    form_.StaticTextNoProcessBar->show();
    form_.StaticTextNoProcessBar->raise();
}

WaitResult BusyOverlay::wait(OverlayEnd end, int expectedSeconds)
{
    expectedSeconds_ = expectedSeconds;
    return waitWithOverlay(end, expectedSeconds, form_.Language, *this);
}

void BusyOverlay::end()
{
    form_.setCommandEnabled(QStringLiteral("SpeedButtonAbbruch"), false);
    form_.ProgressBar->setValue(form_.ProgressBar->maximum());
    runnerProcessMessages();
    if (form_.BatchTransfer != 1)
        form_.ProgressBarAusClick();
    form_.ProgressBar->setValue(0);
    clearHint();
}

void BusyOverlay::showHint(const QString& text)
{
    form_.ProgressBar->setFormat(text);
    form_.ProgressBar->setAlignment(Qt::AlignCenter);
    form_.ProgressBar->setTextVisible(true);
    if (form_.StaticTextNoProcessBar->isVisible())
        form_.StaticTextNoProcessBar->setText(text);
}

void BusyOverlay::clearHint()
{
    form_.ProgressBar->setTextVisible(false);
    form_.ProgressBar->resetFormat();
}

void BusyOverlay::beginAbortCleanup()
{
    form_.ProgressBarAusClick();
    if (const auto text = pick(form_.Language, kKillingProcesses))
        form_.StaticTextKill->setText(*text);
    form_.ProgressBarHintergrund->show();
    form_.StaticTextKill->show();
    form_.StaticTextKill->raise();
    runnerProcessMessages();
    form_.ProgressBarHintergrund->setGeometry(form_.ProgressBarHintergrund->x(), kKillPanelTop,
                                              form_.ProgressBarHintergrund->width(), kKillPanelHeight);
    form_.ProgressBar->setValue(0);
    for (QListWidget* list : {form_.ListBox1, form_.ListBox2})
        list->setDragEnabled(true);
}

void BusyOverlay::endAbortCleanup()
{
    form_.StaticTextKill->hide();
    form_.ProgressBarHintergrund->hide();
    form_.ProgressBarHintergrund->setGeometry(form_.ProgressBarHintergrund->x(), kPanelTop,
                                              form_.ProgressBarHintergrund->width(), kPanelHeight);
}

void BusyOverlay::setBarMaximum(int maximum) { form_.ProgressBar->setMaximum(std::max(1, maximum)); }

void BusyOverlay::setBarPosition(int position) { form_.ProgressBar->setValue(std::min(position, form_.ProgressBar->maximum())); }

void BusyOverlay::setTimeLine(const QString& line) { form_.TransferInfo->setText(line); }

} // namespace df
