#include "support/scriptedprompter.h"

#include <gtest/gtest.h>

namespace df::test {

PromptAnswer RefusingPrompter::message(const MessageRequest& request)
{
    ADD_FAILURE() << "message box outside a script \"" << request.caption.toStdString() << "\": "
                  << request.text.toStdString();
    return PromptAnswer::Cancel;
}

std::optional<QString> RefusingPrompter::file(const FileRequest& request)
{
    ADD_FAILURE() << "file dialog outside a script \"" << request.caption.toStdString() << "\"";
    return std::nullopt;
}

std::optional<QColor> RefusingPrompter::colour(const QColor&, const QString& caption)
{
    ADD_FAILURE() << "colour dialog outside a script \"" << caption.toStdString() << "\"";
    return std::nullopt;
}

ScriptedPrompter::ScriptedPrompter()
    : previous_(&prompter())
{
    setPrompter(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    setPrompter(previous_);
    EXPECT_TRUE(script_.empty()) << script_.size() << " scripted prompt(s) never came";
}

ScriptedPrompter& ScriptedPrompter::expect(ExpectMessage m) { script_.emplace_back(std::move(m)); return *this; }
ScriptedPrompter& ScriptedPrompter::expect(ExpectFile f) { script_.emplace_back(std::move(f)); return *this; }
ScriptedPrompter& ScriptedPrompter::expect(ExpectColour c) { script_.emplace_back(std::move(c)); return *this; }

PromptAnswer ScriptedPrompter::message(const MessageRequest& request)
{
    shown_.push_back(request);
    if (script_.empty() || !std::holds_alternative<ExpectMessage>(script_.front())) {
        ADD_FAILURE() << "unexpected message box \"" << request.caption.toStdString() << "\": "
                      << request.text.toStdString();
        return PromptAnswer::Cancel;
    }
    const ExpectMessage expected = std::get<ExpectMessage>(script_.front());
    script_.pop_front();
    if (!expected.textContains.isEmpty()) {
        EXPECT_TRUE(request.text.contains(expected.textContains))
            << "message \"" << request.text.toStdString() << "\" lacks \""
            << expected.textContains.toStdString() << "\"";
    }
    if (!expected.captionIs.isEmpty()) {
        EXPECT_EQ(request.caption.toStdString(), expected.captionIs.toStdString());
    }
    return expected.answer;
}

std::optional<QString> ScriptedPrompter::file(const FileRequest& request)
{
    files_.push_back(request);
    if (script_.empty() || !std::holds_alternative<ExpectFile>(script_.front())) {
        ADD_FAILURE() << "unexpected file dialog \"" << request.caption.toStdString() << "\"";
        return std::nullopt;
    }
    const ExpectFile expected = std::get<ExpectFile>(script_.front());
    script_.pop_front();
    EXPECT_EQ(int(request.kind), int(expected.kind)) << "file dialog of another kind";
    return expected.answer;
}

std::optional<QColor> ScriptedPrompter::colour(const QColor&, const QString& caption)
{
    if (script_.empty() || !std::holds_alternative<ExpectColour>(script_.front())) {
        ADD_FAILURE() << "unexpected colour dialog \"" << caption.toStdString() << "\"";
        return std::nullopt;
    }
    const ExpectColour expected = std::get<ExpectColour>(script_.front());
    script_.pop_front();
    return expected.answer;
}

} // namespace df::test
