#include "ui/support/windowtexts.h"

#include "model/texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace df {
namespace {

constexpr std::string_view kHintSuffix = ".Hint";
constexpr std::string_view kMessageInfix = "msg.";
constexpr std::string_view kWindowCaption = "Caption";

bool setCaption(QObject* target, const QString& caption)
{
    if (auto* menu = qobject_cast<QMenu*>(target))
        menu->setTitle(caption);
    else if (auto* action = qobject_cast<QAction*>(target)) {
        action->setText(caption);
        action->setIconText(caption);   // a speed button shows it as designed, blanks included
    } else if (auto* button = qobject_cast<QAbstractButton*>(target))
        button->setText(caption);
    else if (auto* box = qobject_cast<QGroupBox*>(target))
        box->setTitle(caption);
    else if (auto* label = qobject_cast<QLabel*>(target))
        label->setText(caption);
    else if (auto* list = qobject_cast<QComboBox*>(target)) {
        // A list's items, one a line, in their order; the choice stays.
        const QStringList items = caption.split(QLatin1Char('\n'));
        for (int i = 0; i < list->count() && i < items.size(); ++i)
            list->setItemText(i, items[i]);
    } else
        return false;
    return true;
}

bool setHint(QObject* target, const QString& hint)
{
    if (auto* action = qobject_cast<QAction*>(target))
        action->setToolTip(hint);
    else if (auto* widget = qobject_cast<QWidget*>(target))
        widget->setToolTip(hint);
    else
        return false;
    return true;
}

} // namespace

QStringList applyWindowTexts(QWidget& window, std::string_view windowClass, const QString& language)
{
    QStringList missing;
    if (uiLanguage(language) == UiLanguage::Neither)
        return missing;

    for (const TextRow& row : textTable()) {
        std::string_view name(row.id);
        if (!name.starts_with(windowClass) || name.size() <= windowClass.size()
            || name[windowClass.size()] != '.')
            continue;
        name.remove_prefix(windowClass.size() + 1);
        if (name.starts_with(kMessageInfix))
            continue;
        const QString chosen = *pick(language, row.english, row.german);
        if (name == kWindowCaption) {
            window.setWindowTitle(chosen);
            continue;
        }
        const bool isHint = name.ends_with(kHintSuffix);
        if (isHint)
            name.remove_suffix(kHintSuffix.size());

        const QString objectName = QString::fromUtf8(name.data(), qsizetype(name.size()));
        bool placed = false;
        for (QObject* target : window.findChildren<QObject*>(objectName))
            placed |= isHint ? setHint(target, chosen) : setCaption(target, chosen);
        if (!placed)
            missing << QString::fromUtf8(row.id);
    }
    return missing;
}

WindowTextsOnShow::WindowTextsOnShow(QObject* owner, LanguageSource language, ClassOf classOf)
    : QObject(owner), language_(std::move(language)), classOf_(std::move(classOf))
{
    if (!classOf_)
        classOf_ = [](const QWidget& window) { return QByteArray(window.metaObject()->className()); };
    qApp->installEventFilter(this);
}

bool WindowTextsOnShow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType() && watched != parent()) {
        auto* window = static_cast<QWidget*>(watched);
        const QByteArray windowClass = window->isWindow() ? classOf_(*window) : QByteArray();
        if (windowClass.startsWith("TForm"))
            applyWindowTexts(*window, windowClass.toStdString(), language_());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace df
