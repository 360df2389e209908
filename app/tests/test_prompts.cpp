#include "support/scriptedprompter.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace df;
using namespace df::test;

TEST(Prompts, ScriptedAnswersComeInOrder)
{
    ScriptedPrompter script;
    script.expect(ExpectMessage{"Save", PromptAnswer::No, {}})
        .expect(ExpectFile{QString("/tmp/x.d64"), FileDialogKind::Save});
    EXPECT_EQ(showMessage("Diskferry", "Save changes?", PromptIcon::Warning, PromptButtons::YesNoCancel),
              PromptAnswer::No);
    const FileRequest saveRequest{FileDialogKind::Save, "Save", "/tmp", "", "x.d64", "d64"};
    EXPECT_EQ(prompter().file(saveRequest).value_or(""), "/tmp/x.d64");
}

TEST(Prompts, UnexpectedPromptFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter script;
            showMessage("Error!", "surprise");
        },
        "unexpected message box");
}
