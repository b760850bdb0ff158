// The one-line editing state of the text fields: whole characters of Shift_JIS and UTF-8 under
// the caret keys, Backspace and Delete, selections and the character limit.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "base/Charset.h"
#include "text/TextEdit.h"

namespace {

// One row of the table: an editor built for the charset, limited, given the start text and edited,
// then its text and caret are checked.
struct CEditCase {
    const char* name;
    int charset;
    const char* start;
    // Counted in characters: a limit of 4 keeps four Shift_JIS characters, 8 bytes; rows with 0
    // keep "hello" whole, so 0 cuts nothing.
    size_t limit;
    std::function<void(CTextEdit&)> edit;
    const char* expected;
    // A byte offset: Place(4) falls inside い, bytes 3 to 5, and the caret lands at 3, before it.
    size_t caret;
};
// Lets gtest print a row by its name in failure messages instead of dumping the struct's bytes.
void PrintTo(const CEditCase& c, std::ostream* out) { *out << c.name; }

// Shift_JIS: "表" is 95 5C and "ソ" 83 5C, trail bytes that read alone as "\"; "あ" is 82 A0.
const CEditCase cases[] = {
    {"BackspaceTakesADoubleByteCharacterWhole", CCharset::SHIFT_JIS, "a\x95\x5C", 0,
     [](CTextEdit& e) { e.Backspace(); }, "a", 1},
    {"BackspaceAfterTrailByteLikeBackslash", CCharset::SHIFT_JIS, "\x83\x5C\x95\x5C", 0,
     [](CTextEdit& e) { e.Backspace(); }, "\x83\x5C", 2},
    {"DeleteAtTheStart", CCharset::SHIFT_JIS, "\x95\x5C" "a", 0,
     [](CTextEdit& e) { e.Home(false); e.Delete(); }, "a", 0},
    {"LeftStepsOverWholeCharacters", CCharset::UTF_8, "\xE3\x81\x82\xE3\x81\x84", 0,
     [](CTextEdit& e) { e.Left(false); e.Insert("x"); }, "\xE3\x81\x82x\xE3\x81\x84", 4},
    {"LimitCountsDoubleByteAsOne", CCharset::SHIFT_JIS, "", 4,
     [](CTextEdit& e) { e.Insert("\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0"); }, "\x82\xA0\x82\xA0\x82\xA0\x82\xA0", 8},
    {"LimitCutsWhatIsTypedToWhatFits", CCharset::UTF_8, "ab", 4,
     [](CTextEdit& e) { e.Insert("\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86"); }, "ab\xE3\x81\x82\xE3\x81\x84", 8},
    {"ATextLongerThanTheLimitIsCut", CCharset::UTF_8, "abcdef", 4, [](CTextEdit&) {}, "abcd", 4},
    {"TypingReplacesTheSelection", CCharset::UTF_8, "hello", 0,
     [](CTextEdit& e) { e.Left(true); e.Left(true); e.Insert("J"); }, "helJ", 4},
    {"BackspaceRemovesTheSelection", CCharset::UTF_8, "hello", 0,
     [](CTextEdit& e) { e.Home(false); e.Right(true); e.Right(true); e.Backspace(); }, "llo", 0},
    {"ArrowWithoutShiftCollapsesTheSelection", CCharset::UTF_8, "hello", 0,
     [](CTextEdit& e) { e.Home(false); e.End(true); e.Left(false); e.Insert("x"); }, "xhello", 1},
    {"AClickInsideACharacterPlacesBeforeIt", CCharset::UTF_8, "\xE3\x81\x82\xE3\x81\x84", 0,
     [](CTextEdit& e) { e.Place(4); }, "\xE3\x81\x82\xE3\x81\x84", 3},
    {"NothingToRemoveAtTheEnds", CCharset::UTF_8, "", 0,
     [](CTextEdit& e) { e.Backspace(); e.Delete(); }, "", 0},
};

class TextEdit : public testing::TestWithParam<CEditCase> {};

}

TEST_P(TextEdit, EditsWholeCharacters)
{
    const CEditCase& c = GetParam();
    CTextEdit edit(c.charset);
    // The limit goes in before the text; ATextLongerThanTheLimitIsCut expects "abcdef" to come out
    // as "abcd" with no edit run at all.
    edit.SetLimit(c.limit);
    edit.SetText(c.start);
    c.edit(edit);
    EXPECT_EQ(edit.GetText(), c.expected);
    EXPECT_EQ(edit.GetCaret(), c.caret);
}

// Each row's name becomes the test's name, so names must stay unique and made only of letters,
// digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Cases, TextEdit, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<CEditCase>& info) { return std::string(info.param.name); });
