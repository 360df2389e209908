#pragma once
// A user-visible text in the program's two languages, picked by `Language`.
// Each language is tested separately: any other value picks nothing.

#include <QString>
#include <optional>

namespace df {

struct Bilingual {
    QString us;
    QString de;
};

inline std::optional<QString> pick(const QString& language, const Bilingual& text)
{
    if (language == QLatin1String("us"))
        return text.us;
    if (language == QLatin1String("de"))
        return text.de;
    return std::nullopt;
}

} // namespace df
