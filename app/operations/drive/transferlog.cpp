#include "operations/drive/transferlog.h"

#include "model/bilingual.h"
#include "model/filehelpers.h"
#include "model/prompts.h"
#include "tools/nibtools/niblog.h"
#include "tools/opencbm/d64copylog.h"

namespace df::transferlog {
namespace {

const QString kCaption = QStringLiteral("Diskferry");
const QString kBreak = QStringLiteral("\n\r");

const Bilingual kNoLog{QStringLiteral("Error while creating log file!"),
                       QStringLiteral("Fehler beim erstellen der Logdatei!")};
const Bilingual kImageError{QStringLiteral("Error while creating image !"),
                            QStringLiteral("Fehler beim erstellen des Images!")};
const Bilingual kSeeLog{QStringLiteral("Would you like to see log file?"),
                        QStringLiteral("Soll Logdatei angezeigt werden?")};
const Bilingual kLogDisplayed{QStringLiteral("Log file will be displayed."),
                              QStringLiteral("Logdatei wird angezeigt.")};
const Bilingual kNotRead{QStringLiteral("The floppy disk was not read completely."),
                         QStringLiteral("Die Diskette wurde nicht vollständig gelesen.")};
const Bilingual kNotWritten{QStringLiteral("The disk image was not written to the floppy disk completely."),
                            QStringLiteral("Das Disk-Image wurde nicht vollständig auf die Diskette geschrieben.")};
const Bilingual kDriveSays{QStringLiteral("The drive reports: %1"), QStringLiteral("Das Laufwerk meldet: %1")};
const Bilingual kTrackNotRead{QStringLiteral("Track %1 could not be read."),
                              QStringLiteral("Spur %1 konnte nicht gelesen werden.")};
const Bilingual kTracksNotRead{QStringLiteral("Tracks %1 could not be read."),
                               QStringLiteral("Die Spuren %1 konnten nicht gelesen werden.")};
const Bilingual kTrackNotWritten{QStringLiteral("Track %1 could not be written."),
                                 QStringLiteral("Spur %1 konnte nicht geschrieben werden.")};
const Bilingual kTracksNotWritten{QStringLiteral("Tracks %1 could not be written."),
                                  QStringLiteral("Die Spuren %1 konnten nicht geschrieben werden.")};
const Bilingual kRefused{QStringLiteral("nibtools refuses settings, please reconsider!"),
                         QStringLiteral("nibtools verweigert die gesetzten Einstellungen, bitte nachprüfen!")};
const Bilingual kNoCable{
    QStringLiteral("No parallel cable (XP-1541) detected!\n\rPlease check cabling!\n\r"
                   "For more details about parallel cable see Help [F1]."),
    QStringLiteral("Es wurde kein Parallelkabel (XP-1541) gefunden!\n\rBitte Kabelverbindung prüfen!\n\r"
                   "Nähere Infos zum Parallelkabel sind der Hilfe zu entnehmen [F1].")};
const Bilingual kDriveFailed{QStringLiteral("nibtools could not start on the floppy disk drive:\n\r\n\r"),
                             QStringLiteral("nibtools konnte nicht mit dem Laufwerk arbeiten:\n\r\n\r")};

}   // namespace

Check check(Tool tool, const std::optional<QStringList>& logFile, const std::optional<QStringList>& errorFile)
{
    Check c;
    c.logRead = logFile.has_value();
    if (logFile)
        c.log = logFile->mid(1);
    if (tool == Tool::OpenCbm) {
        c.log = opencbm::withoutProgressFrames(c.log);
        c.errors = opencbm::d64copyFailures(errorFile.value_or(QStringList()));
        c.toolErrors = !c.errors.isEmpty();
    } else {
        const nibtools::LogVerdict verdict = nibtools::judgeLog(c.log);
        c.refused = verdict.refused;
        c.noCable = verdict.noCable;
        c.driveFailures = verdict.driveFailures;
    }
    return c;
}

Check checkFiles(Tool tool)
{
    return check(tool, readAnsiLines(kLogFile), tool == Tool::OpenCbm ? readAnsiLines(kErrorFile) : std::nullopt);
}

QString errorQuestion(const QString& language, const QStringList& errors, const QString& detail, bool ask)
{
    QString text = inLanguage(language, kImageError) + kBreak;
    if (!detail.isEmpty())
        text += detail + kBreak;
    text += kBreak;
    for (int i = 0; i < errors.size(); ++i) {
        text += errors[i] + QStringLiteral("        ");
        if ((i + 1) % 4 == 0)
            text += kBreak;
    }
    return text + kBreak + kBreak + inLanguage(language, ask ? kSeeLog : kLogDisplayed);
}

QString failureDetail(const QString& language, const QStringList& errors, Direction direction)
{
    QString detail = inLanguage(language, direction == Direction::Read ? kNotRead : kNotWritten);
    if (const QString words = opencbm::driveErrorWords(errors); !words.isEmpty())
        detail += kBreak + driveReports(language, words);
    return detail;
}

QString driveReports(const QString& language, const QString& words)
{
    return inLanguage(language, kDriveSays).arg(words);
}

QStringList errorLines(const QString& language, const QStringList& errors, Direction direction)
{
    const opencbm::TrackFailures split = opencbm::splitTrackFailures(errors);
    // One bad track keeps its own line; more are named in one.
    if (split.tracks.size() < 2 && split.others.size() + split.tracks.size() == errors.size())
        return errors;
    const bool read = direction == Direction::Read;
    const Bilingual& text = split.tracks.size() == 1 ? (read ? kTrackNotRead : kTrackNotWritten)
                                                     : (read ? kTracksNotRead : kTracksNotWritten);
    // The drive's words stand in the detail above.
    return QStringList{inLanguage(language, text).arg(opencbm::trackRanges(split.tracks))} + split.others;
}

Verdict report(const Check& check, const QString& language, Direction direction, bool logChosen)
{
    Verdict verdict;
    if (!check.logRead)
        showMessage(kCaption, inLanguage(language, kNoLog), PromptIcon::Warning);
    if (check.toolErrors) {
        const QString text = errorQuestion(language, errorLines(language, check.errors, direction),
                                           failureDetail(language, check.errors, direction), !logChosen);
        // A ticked "Show log file" has answered the question before it could be asked.
        if (logChosen)
            showMessage(kCaption, text, PromptIcon::Warning);
        else
            verdict.showLog =
                showMessage(kCaption, text, PromptIcon::Warning, PromptButtons::YesNo, PromptAnswer::Yes)
                == PromptAnswer::Yes;
    }
    if (check.refused) {
        showMessage(kCaption, inLanguage(language, kRefused), PromptIcon::Warning);
        verdict.failed = true;
    }
    if (check.noCable) {
        showMessage(kCaption, inLanguage(language, kNoCable), PromptIcon::Warning);
        verdict.failed = true;
    }
    if (!check.driveFailures.isEmpty() && !check.refused && !check.noCable) {
        showMessage(kCaption, inLanguage(language, kDriveFailed) + check.driveFailures.join(kBreak),
                    PromptIcon::Warning);
        verdict.failed = true;
    }
    return verdict;
}

}   // namespace df::transferlog
