// Questions whose Yes changes stored data: only an answer given for the question counts, and
// the box offers No (or Cancel) as its default.

#include <gtest/gtest.h>

#include <string>

#include "forms/dialogs.h"
#include "shell/common.h"
#include "shell/consent.h"
#include "shell_fixture.h"
#include "win/recorder.h"

namespace {

class ConsentTest : public ShellTest {};

}  // namespace

TEST_F(ConsentTest, OnlyAnAnswerGivenForTheQuestionCounts) {
    using Consent::Answer;
    const struct {
        int buttons;
        const char* queued;  // "" nothing queued
        bool quiet;
        Answer answer;
        const char* box;     // the button that answered, "" no box shown
    } rows[] = {
        /* 1 */ {forms::vbYesNo + forms::vbQuestion, "Yes", false, Answer::Yes, "Yes"},
        /* 2 */ {forms::vbYesNo + forms::vbQuestion, "No", false, Answer::No, "No"},
        /* 3 */ {forms::vbYesNo + forms::vbQuestion, "", false, Answer::Unanswered, "No"},
        /* 4 */ {forms::vbYesNo, "Retry", false, Answer::Unanswered, "No"},  // no button of the box
        /* 5 */ {forms::vbOKCancel, "OK", false, Answer::Yes, "OK"},
        /* 6 */ {forms::vbOKCancel, "", false, Answer::Unanswered, "Cancel"},
        /* 7 */ {forms::vbYesNo + forms::vbDefaultButton1, "", false, Answer::Unanswered, "No"},
        /* 8 */ {forms::vbYesNo, "Yes", true, Answer::Unanswered, ""},  // quiet: asks nothing
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.buttons << " " << row.queued << (row.quiet ? " quiet" : ""));
        win::recorder().clear();
        win::answers().clear();
        if (*row.queued) win::answers().push(row.queued);
        Common::GlobalQuiet = row.quiet;
        EXPECT_EQ(Consent::Ask("Convert it?", row.buttons), row.answer);
        const auto boxes = win::recorder().events("messagebox");
        ASSERT_EQ(boxes.size(), *row.box ? 1u : 0u);
        if (boxes.empty()) continue;
        EXPECT_EQ(boxes[0].field("answer"), row.box);
        EXPECT_EQ(boxes[0].field("default"), (row.buttons & 0xF) == forms::vbOKCancel ? "Cancel" : "No");
    }
}
