#include "operations/pcfloppy/driveroffer.h"

#include "model/bilingual.h"
#include "model/prompts.h"
#include "runner/capturedrun.h"
#include "runner/scriptrunner.h"

#include "platform/trackio/trackio.h"

#include <cstdlib>

namespace df::pcfloppy {
namespace {

const Bilingual kInstallQuestion{
    QStringLiteral("The selected action requires \"trackio.sys\", which was not found on your system!\n\r \n\r"
                   "Do you want to install \"trackio.sys\" now?"),
    QStringLiteral("Die ausgewählte Aktion benötigt den Treiber \"trackio.sys\", welche nicht auf dem System "
                   "gefunden wurde!\n\r \n\rSoll \"trackio.sys\" jetzt installiert werden?")};

const Bilingual kInstallerMissing{
    QStringLiteral("The driver installer \"%1\" could not be started. Install the floppy driver \"trackio\" "
                   "with the driver kit of the tools folder."),
    QStringLiteral("Das Treiber-Setup \"%1\" konnte nicht gestartet werden. Installiere den Diskettentreiber "
                   "\"trackio\" mit dem Treiber-Kit des Tools-Ordners.")};

const Bilingual kInstalled{
    QStringLiteral("The floppy driver \"trackio\" is installed. Press [OK] again to go on."),
    QStringLiteral("Der Diskettentreiber \"trackio\" ist installiert. Bitte erneut [OK] drücken, um fortzufahren.")};
const Bilingual kInstalledAfterRestart{
    QStringLiteral("The floppy driver \"trackio\" is installed, but it takes effect only after a restart. Restart "
                   "the computer, then try again."),
    QStringLiteral("Der Diskettentreiber \"trackio\" ist installiert, wirkt aber erst nach einem Neustart. Bitte den "
                   "Rechner neu starten und es dann erneut versuchen.")};
const Bilingual kNotInstalled{
    QStringLiteral("The floppy driver \"trackio\" could not be installed. The installer says:"),
    QStringLiteral("Der Diskettentreiber \"trackio\" konnte nicht installiert werden. Das Installationsprogramm "
                   "meldet:")};
const Bilingual kInstallerHangs{
    QStringLiteral("The driver installer \"%1\" did not finish and was stopped."),
    QStringLiteral("Das Treiber-Setup \"%1\" wurde nicht fertig und wurde beendet.")};

// The installer's line when the change needs a restart of the computer.
const QString kRestartLine = QStringLiteral("Restart the computer so the change takes effect.");

namespace trackio = ::platform::trackio;

std::filesystem::path pcfddFolderOf(const QString& toolsFolder)
{
    if (const char* folder = std::getenv("DISKFERRY_PCFDD"); folder && *folder)
        return folder;
    return std::filesystem::path(toolsFolder.toStdString()) / "pcfdd";
}

} // namespace

bool driverAnswers(const QString& toolsFolder)
{
    const std::filesystem::path folder = pcfddFolderOf(toolsFolder);
    const std::unique_ptr<trackio::Backend> backend =
        trackio::makeBackend(trackio::loadSettings(folder).settings, folder);
    return backend && trackio::queryDriverVersion(*backend).value_or(0) != 0;
}

void offerDriverInstall(const QString& language)
{
    const auto question = pick(language, kInstallQuestion);
    if (!question)
        return;
    if (showMessage(QStringLiteral("trackio"), *question, PromptIcon::Warning, PromptButtons::YesNo,
                    PromptAnswer::Yes)
        != PromptAnswer::Yes)
        return;
    // The installer prints what it did; the user reads it here, not on a console nobody sees.
    const CapturedRun run = runCapturing(kDriverInstaller, {});
    reportInstall(language, run);
}

void reportInstall(const QString& language, const CapturedRun& run)
{
    const QString caption = QStringLiteral("trackio");
    if (run.end == CapturedRun::End::NotStarted) {
        showMessage(QStringLiteral("Error!"), inLanguage(language, kInstallerMissing).arg(kDriverInstaller),
                    PromptIcon::Warning);
        return;
    }
    if (run.end != CapturedRun::End::Exited) {
        showMessage(caption, inLanguage(language, kInstallerHangs).arg(kDriverInstaller), PromptIcon::Warning);
        return;
    }
    const QStringList said = QString::fromLocal8Bit(run.output + run.errors).split(QLatin1Char('\n'),
                                                                                  Qt::SkipEmptyParts);
    QString lines;
    for (const QString& line : said)
        lines += (lines.isEmpty() ? QString() : QStringLiteral("\n\r")) + QString(line).remove(QLatin1Char('\r'));
    const bool restart = lines.contains(kRestartLine);
    const Bilingual& headline = run.exitCode != 0 ? kNotInstalled : restart ? kInstalledAfterRestart : kInstalled;
    showMessage(caption, inLanguage(language, headline) + QStringLiteral("\n\r\n\r") + lines,
                run.exitCode == 0 && !restart ? PromptIcon::Information : PromptIcon::Warning);
}

} // namespace df::pcfloppy
