// The cleansing options list dialog (498) over real cleansing text: the rows from the
// options text, the buttons, selecting, moving and deleting with the mouse, the tips, OK
// handing back the joined table and refusing what cannot be stored, and saving to and
// loading from list files.

#include "CleansingDialogs.h"
#include "ITBUIInterfaceColors.h"
#include "TBUICleansingListText.h"
#include "drawing/IDisplayList.h"
#include "drawing/IInterfaceColors.h"
#include "session/ISession.h"
#include "TBUICleansingOptionsEditDialogObserver.h"
#include "session/IObserver.h"
#include "TBUICleansingOptionsRow.h"
#include "UIHostTest.h"
#include "user/UserEvent.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace cleansing_test;

namespace cleansing_options_test {

constexpr WidgetID kAdd{0xa425f};
constexpr WidgetID kUICleansingOptionsDialogEdit{0xa425e};
constexpr WidgetID kDelete{0xa4260};
constexpr WidgetID kUICleansingOptionsDialogPreview{0xa4213};
constexpr WidgetID kSave{0xa426e};
constexpr WidgetID kLoad{0xe541a};

using Row = TBUICleansingOptionsRow;

// "find|change" per row, "(title)" for the header row, "*" after a selected row.
std::vector<std::string> Rows(ITBTableController* model)
{
    // The rows come in table order with the title at index 0, so the first pair is row 1. The loop
    // ends at the null that GetRow gives past the last row.
    std::vector<std::string> rows;
    for (int32 i = 0; TBTableRow* row = model->GetRow(i); ++i) {
        auto* option = dynamic_cast<Row*>(row);
        if (!option) {
            // A row of another class shows up as "?" and fails the comparison instead of being
            // read through a null pointer.
            rows.push_back("?");
            continue;
        }
        // The find-what text keeps its kind prefix: "REGEX:x+=y" is listed as "REGEX:x+|y", and a
        // selected pair a=1 as "a|1 *".
        std::string line = option->GetRowKind() == Row::kHeaderRowKind ? "(title)"
                                                                        : option->GetOption().GetFindWhat().GetUTF8String() +
                                                                              "|" +
                                                                              option->GetOption().GetChangeTo().GetUTF8String();
        if (row->IsSelected()) line += " *";
        rows.push_back(line);
    }
    return rows;
}

// Which of Add, Edit, Delete, Preview, Save, Load are on.
std::string Buttons(const OpenDialog& dialog)
{
    // The names come in the fixed order of the array, so a test compares the whole string and
    // notices a button that is wrongly on as well as one that is wrongly off.
    std::string on;
    const std::pair<WidgetID, const char*> buttons[] = {{kAdd, "add"},         {kUICleansingOptionsDialogEdit, "edit"}, {kDelete, "delete"},
                                                        {kUICleansingOptionsDialogPreview, "preview"}, {kSave, "save"}, {kLoad, "load"}};
    for (const auto& [id, name] : buttons)
        if (dialog.fUtils->IsWidgetEnabled(id)) on += std::string(on.empty() ? "" : " ") + name;
    return on;
}

std::string FileBytes(const std::filesystem::path& path)
{
    // Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
    // string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The alert texts since the last ClearRecord, in the order they were raised; a test with two
// dialog runs clears in between when it counts them separately.
std::vector<std::string> Alerts()
{
    std::vector<std::string> alerts;
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
        alerts.push_back(event.fText.GetUTF8String());
    return alerts;
}

// Fixture whose tests hand List a callback that works the open dialog and then check the two texts
// List returns. Row numbers follow the table: the title is 0 and pairs start at 1.
class TBUICleansingOptionsDialogTest : public UIHostTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base only returns from the base, so it is checked here to stop
        // this SetUp too. Clearing the record afterwards lets the tests count alerts from zero.
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        HeadlessUser::Get().ClearRecord();
    }
    // Element 0 of the result is the options text and element 1 the sample. An empty callback
    // means that the dialog is opened and answered with OK straight away.
    std::vector<std::string> List(const std::string& options, const std::function<void(OpenDialog&)>& act,
                                  const std::string& sample = "the sample")
    {
        return RunDialog(kTBUICleansingOptionsDialogRsrcID, options, sample, act);
    }
    // The table drawn once, so that the arrows' column has its width.
    static void Draw(OpenDialog& dialog) { dialog.fController->ForceRedraw(nullptr, kTrue); }
    // The left edge of the arrows' column, as the sum of the kind, find-what and change-to columns
    // before it, in the x that Press takes. The widths are read from the first pair, so row 1 has
    // to exist, and the table has to be drawn first.
    static int32 ArrowsLeft(OpenDialog& dialog)
    {
        const TBUICleansingOption& option = static_cast<Row*>(dialog.fModel->GetRow(1))->GetOption();
        return option.GetColumnWidth(1) + option.GetColumnWidth(2) + option.GetColumnWidth(3);
    }
    // The width of column 4, which holds the arrows. It needs a drawn table and a first pair, as
    // ArrowsLeft does.
    static int32 ArrowsWidth(OpenDialog& dialog)
    {
        return static_cast<Row*>(dialog.fModel->GetRow(1))->GetOption().GetColumnWidth(4);
    }
};

TEST_F(TBUICleansingOptionsDialogTest, AnEmptyTextGivesTheTitleRowAloneWithFourButtonsOff)
{
    const auto after = List("", [](OpenDialog& dialog) {
        EXPECT_EQ(Rows(dialog.fModel), (std::vector<std::string>{"(title)"}));
        // Edit and Delete need a selected pair, Preview and Save at least one pair in the table;
        // Add and Load need neither.
        EXPECT_EQ(Buttons(dialog), "add load");
    });
    EXPECT_EQ(after, (std::vector<std::string>{"", "the sample"}));
}

TEST_F(TBUICleansingOptionsDialogTest, OKHandsBackTheTableJoinedNotTheTextThatCameIn)
{
    // The text comes in without a last ";" and has to leave with one, which shows that it was
    // joined again from the rows. The second pair is split at its "=", and its prefix stays with
    // the find-what text.
    const auto after = List("a=b;REGEX:x+=y;c=d", [](OpenDialog& dialog) {
        EXPECT_EQ(Rows(dialog.fModel), (std::vector<std::string>{"(title)", "a|b", "REGEX:x+|y", "c|d"}));
        EXPECT_EQ(Buttons(dialog), "add preview save load") << "nothing selected yet";
    });
    EXPECT_EQ(after, (std::vector<std::string>{"a=b;REGEX:x+=y;c=d;", "the sample"}));
    EXPECT_EQ(List("p=q;rest", [](OpenDialog&) {})[0], "p=q;") << "a rest without \"=\" is no pair";
    EXPECT_EQ(List("no pair here", [](OpenDialog&) {})[0], "");
}

TEST_F(TBUICleansingOptionsDialogTest, CancelLeavesTheTextsAsTheyCame)
{
    const auto after = List("a=b", [](OpenDialog& dialog) {
        // The pair is deleted from the table before the cancel, so the unchanged text below shows
        // that deleting does not reach the string list by itself.
        dialog.PressRow(1);
        dialog.Click(kDelete);
        dialog.Click(kCancelButtonWidgetID);
    });
    EXPECT_EQ(after, (std::vector<std::string>{"a=b", "the sample"}));
}

TEST_F(TBUICleansingOptionsDialogTest, SelectingMovingAndDeletingWithTheMouse)
{
    const auto after = List("a=1;b=2;c=3;", [this](OpenDialog& dialog) {
        Draw(dialog);
        // Three presses in the arrows' column are told apart by x: 2 from its left edge is the up
        // arrow, 2 from its right edge the down arrow, and the middle is tried further down.
        const int32 left = ArrowsLeft(dialog);
        const int32 width = ArrowsWidth(dialog);
        ASSERT_GT(width, 10) << "the arrows' column is the rest of the table";
        const double up = left + 2;
        const double down = left + width - 2;

        // The arrows of a row that is not selected select it.
        dialog.PressRow(1, down);
        EXPECT_EQ(Rows(dialog.fModel), (std::vector<std::string>{"(title)", "a|1 *", "b|2", "c|3"}));
        EXPECT_EQ(Buttons(dialog), "add edit delete preview save load");
        dialog.PressRow(1, up);
        EXPECT_EQ(Rows(dialog.fModel), (std::vector<std::string>{"(title)", "a|1 *", "b|2", "c|3"}))
            << "the first pair does not go above the title";
        dialog.PressRow(1, down);
        EXPECT_EQ(Rows(dialog.fModel), (std::vector<std::string>{"(title)", "b|2", "a|1 *", "c|3"}))
            << "the selection follows the pair";
        // The pair a=1 is now in row 2 and selected, so one press moves it back to row 1.
        dialog.PressRow(2, left + width / 2);
        EXPECT_EQ(Rows(dialog.fModel), (std::vector<std::string>{"(title)", "a|1 *", "b|2", "c|3"}))
            << "the middle moves up";
        // The first press selects the last pair through its text; the second one, on the down
        // arrow, finds no row to change places with.
        dialog.PressRow(3, 100);
        dialog.PressRow(3, down);
        EXPECT_EQ(Rows(dialog.fModel), (std::vector<std::string>{"(title)", "a|1", "b|2", "c|3 *"}))
            << "the last pair does not go below the table";

        // Row 8 is pressed at y 8 * 20 + 5 = 165, while the title and three pairs end at 80.
        dialog.PressRow(8, 100);
        EXPECT_EQ(Rows(dialog.fModel).back(), "c|3 *") << "a press below the rows keeps the selection";
        dialog.Click(kDelete);
        EXPECT_EQ(Rows(dialog.fModel), (std::vector<std::string>{"(title)", "a|1", "b|2"}));
        EXPECT_EQ(Buttons(dialog), "add preview save load") << "nothing is selected after a delete";

        // A press and then the second press of a double click. The title row takes the selection,
        // but Edit and Delete stay off.
        dialog.PressRow(0, 100, 1);
        dialog.PressRow(0, 100, 2);
        EXPECT_EQ(Rows(dialog.fModel)[0], "(title) *");
        EXPECT_EQ(Buttons(dialog), "add preview save load") << "the title row is no pair to edit";
    });
    EXPECT_EQ(after[0], "a=1;b=2;");
}

TEST_F(TBUICleansingOptionsDialogTest, TheTipsTellEachColumn)
{
    // The first pair has nothing behind its "REGEX:" prefix and the second has an empty change-to
    // text. An empty text gives a tip of one space, which differs from the empty string that means
    // no tip.
    List("REGEX:=x;plain=;", [this](OpenDialog& dialog) {
        Draw(dialog);
        // With rows 20 high, y 25 lies in the first pair, 45 in the second, 5 in the title and 100
        // below the last row, which ends at 60. This x lies 5 inside the arrows' column.
        const int32 arrows = ArrowsLeft(dialog) + 5;
        EXPECT_EQ(dialog.TipAt(10, 25).GetUTF8String(), "Regular expression");
        EXPECT_EQ(dialog.TipAt(10, 45).GetUTF8String(), "Plain text");
        EXPECT_EQ(dialog.TipAt(100, 25).GetUTF8String(), " ") << "an empty text behind its prefix";
        EXPECT_EQ(dialog.TipAt(100, 45).GetUTF8String(), "plain");
        EXPECT_EQ(dialog.TipAt(400, 25).GetUTF8String(), "x");
        EXPECT_EQ(dialog.TipAt(400, 45).GetUTF8String(), " ");
        EXPECT_EQ(dialog.TipAt(arrows, 25).GetUTF8String(), "") << "the arrows of an unselected row have no tip";
        dialog.PressRow(1);
        EXPECT_NE(dialog.TipAt(arrows, 25).GetUTF8String(), "");
        EXPECT_EQ(dialog.TipAt(100, 5).GetUTF8String(), "") << "the title row has none";
        EXPECT_EQ(dialog.TipAt(100, 100).GetUTF8String(), "") << "nor the space below the rows";
    });
}

// Texts the list text escapes: "=" and ";" anywhere in either text but the two forms it
// cannot hold, and a character beyond the basic plane.
const std::vector<TBUICleansingListText::Pair>& AwkwardPairs()
{
    // Static, so that the returned reference stays valid. The pairs include "=" and ";" at the
    // start of a find-what or change-to text where that is allowed, as in find "=" with change
    // ";", and a character that takes two UTF-16 units.
    static const std::vector<TBUICleansingListText::Pair> pairs{
        {WideString("="), WideString(";")},        {WideString("c"), WideString("a=b")},
        {WideString("x;y"), WideString("z")},      {WideString("^="), WideString("eq")},
        {WideString("=="), WideString(";;")},      {WideString("end;"), WideString("b=")},
        {WideString(std::u16string_view(u"\u00e9\U0001F600")), WideString(std::u16string_view(u"\U0001F600"))},
    };
    return pairs;
}

TEST_F(TBUICleansingOptionsDialogTest, ASavedListLoadsBackAsTheSameRowsAndTheModelReadsTheSamePairs)
{
    const auto file = fSandbox / "list.txt";
    // The list is written by Join here and must come out of the dialog as the same bytes, in the
    // file and in the string list. Read then has to turn that text back into the pairs.
    const std::string expected = TBUICleansingListText::Join(AwkwardPairs()).GetUTF8String();
    HeadlessUser::Get().QueueChooserAnswer(PMString(file.string().c_str(), PMString::kDontTranslateDuringCall));
    const auto saved = List("", [](OpenDialog& dialog) {
        for (const auto& [find, change] : AwkwardPairs()) dialog.fModel->Append(new Row(find, change));
        dialog.PressRow(1);
        dialog.Click(kSave);
    });
    EXPECT_EQ(FileBytes(file), expected) << "UTF-8, no byte-order mark, no line end";
    EXPECT_EQ(saved[0], expected);
    EXPECT_EQ(TBUICleansingListText::Read(PMString(saved[0].c_str(), PMString::kDontTranslateDuringCall)), AwkwardPairs())
        << "the model's parser reads the pairs the table held";

    // A second dialog starts from another list and loads the file of the first, so "old|pair" in
    // its rows would show that loading added to the list.
    HeadlessUser::Get().QueueChooserAnswer(PMString(file.string().c_str(), PMString::kDontTranslateDuringCall));
    List("old=pair;", [](OpenDialog& dialog) {
        dialog.Click(kLoad);
        std::vector<std::string> rows{"(title)"};
        for (const auto& [find, change] : AwkwardPairs()) rows.push_back(find.GetUTF8String() + "|" + change.GetUTF8String());
        EXPECT_EQ(Rows(dialog.fModel), rows) << "the loaded list replaces the old one";
    });
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(TBUICleansingOptionsDialogTest, AnEmptyListSavesNoBytesAndAFailedWriteOrReadSaysWhere)
{
    const auto empty = fSandbox / "empty.txt";
    { std::ofstream(empty) << "old content"; }
    HeadlessUser::Get().QueueChooserAnswer(PMString(empty.string().c_str(), PMString::kDontTranslateDuringCall));
    // The button is off for an empty list; the dialog's own step still writes nothing.
    List("", [](OpenDialog& dialog) {
        // A click cannot reach the save step while the button is off, so the test gets the
        // observer from the panel and calls the step directly.
        EXPECT_FALSE(dialog.fUtils->IsWidgetEnabled(kSave));
        InterfacePtr<IObserver> observer(dialog.fPanel, IID_IOBSERVER);
        auto* list = dynamic_cast<TBUICleansingOptionsEditDialogObserver*>(observer.get());
        ASSERT_TRUE(list);
        list->SaveOptionsToFile();
    });
    EXPECT_TRUE(std::filesystem::exists(empty));
    // The file held text before, so a size of 0 shows that the save emptied it and did not just
    // leave it alone.
    EXPECT_EQ(std::filesystem::file_size(empty), 0u);

    // A file inside a file cannot be made.
    const auto blocked = fSandbox / "empty.txt" / "list.txt";
    // Two chooser answers wait in order: Save takes this one, whose parent is a regular file, and
    // Load takes the missing file below.
    HeadlessUser::Get().QueueChooserAnswer(PMString(blocked.string().c_str(), PMString::kDontTranslateDuringCall));
    const auto missing = fSandbox / "missing.txt";
    HeadlessUser::Get().QueueChooserAnswer(PMString(missing.string().c_str(), PMString::kDontTranslateDuringCall));
    List("a=b;", [](OpenDialog& dialog) {
        dialog.Click(kSave);
        dialog.Click(kLoad);
        EXPECT_EQ(Rows(dialog.fModel), (std::vector<std::string>{"(title)", "a|b"})) << "a failed load changes nothing";
    });
    const auto alerts = Alerts();
    // One alert for each failure, in the order of the clicks, and each has to contain the full
    // path it failed on.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_NE(alerts[0].find(blocked.string()), std::string::npos) << alerts[0];
    EXPECT_NE(alerts[1].find(missing.string()), std::string::npos) << alerts[1];
}

TEST_F(TBUICleansingOptionsDialogTest, OKRefusesAPairTheTextCannotHoldWhereItStands)
{
    // A find-what text starting with ";" reads back only as the first pair.
    const auto moved = List(";x=y;a=b;", [](OpenDialog& dialog) {
        // At the very start of the text a single ";" cannot end a pair, so it is read as part of
        // the find-what text.
        EXPECT_EQ(Rows(dialog.fModel), (std::vector<std::string>{"(title)", ";x|y", "a|b"}));
        dialog.fController->ForceRedraw(nullptr, kTrue);
        const TBUICleansingOption& option = static_cast<Row*>(dialog.fModel->GetRow(1))->GetOption();
        // The four columns together reach the right edge of the table's row; 2 less is inside the
        // down arrow.
        const int32 down = option.GetColumnWidth(1) + option.GetColumnWidth(2) + option.GetColumnWidth(3) +
                           option.GetColumnWidth(4) - 2;
        // The first press selects the pair, the second one moves it to row 2, where its text can
        // no longer be told apart: "a=b;" followed by ";;x=y;" is also the text of the pairs "b;"
        // for a and "y" for x.
        dialog.PressRow(1);
        dialog.PressRow(1, down);
        EXPECT_EQ(Rows(dialog.fModel), (std::vector<std::string>{"(title)", "a|b", ";x|y *"}));
        // Selects the other pair, so the refused one is not the selected one when OK comes.
        dialog.PressRow(1);
    });
    EXPECT_EQ(moved[0], ";x=y;a=b;") << "nothing stored";
    auto alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    // Pairs are counted from 1 without the title, so the number matches the row index.
    EXPECT_NE(alerts[0].find("Pair 2"), std::string::npos) << alerts[0];

    HeadlessUser::Get().ClearRecord();
    const auto first = List(";x=y;a=b;", [](OpenDialog&) {});
    // The ";" comes back doubled, which is how the joined text writes a ";" that belongs to a
    // pair.
    EXPECT_EQ(first[0], ";;x=y;a=b;") << "as the first pair it reads back";
    EXPECT_TRUE(Alerts().empty());

    // A change-to text starting with "=" never reads back.
    const auto equals = List("a=b;", [](OpenDialog& dialog) {
        // Appended to the model directly, since no list text yields this pair: joined it would be
        // "k===v;", the same text as find "k=" with change "v".
        dialog.fModel->Append(new Row(WideString("k"), WideString("=v")));
    });
    EXPECT_EQ(equals[0], "a=b;");
    alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("Pair 2"), std::string::npos) << alerts[0];
}

TEST_F(TBUICleansingOptionsDialogTest, OKRefusesAnExpressionItsEngineRejectsAndSelectsIt)
{
    // The parenthesis after the prefix is not closed, so the expression does not compile. The pair
    // before it is fine and the message has to name the second.
    const auto after = List("a=b;REGEXV2:(x=y;", [](OpenDialog&) {});
    EXPECT_EQ(after[0], "a=b;REGEXV2:(x=y;") << "nothing stored";
    const auto alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    // A search from the end that may start no later than 0 tests whether the alert begins with
    // these words.
    EXPECT_EQ(alerts[0].rfind("Pair 2: ", 0), 0u) << alerts[0];
    EXPECT_NE(alerts[0].find("parenthes"), std::string::npos) << "the engine's own reason: " << alerts[0];

    HeadlessUser::Get().ClearRecord();
    List("REGEXV2:(x=y;", [](OpenDialog& dialog) {
        // The user's OK, refused while the dialog stays open with the pair selected.
        ASSERT_FALSE(ScriptedDialogUser::PerformStep(dialog.fDialog, StepOf(DialogStep::Kind::kOK)) &&
                     !dialog.fModel->GetRow(1)->IsSelected());
        EXPECT_TRUE(dialog.fModel->GetRow(1)->IsSelected());
        EXPECT_EQ(Buttons(dialog), "add edit delete preview save load");
        // Cancelling here keeps the scripted user from pressing OK once more after the callback,
        // which would raise a second alert and break the count below.
        dialog.Click(kCancelButtonWidgetID);
    });
    EXPECT_EQ(Alerts().size(), 1u);
}

// The port calls of the last draw of the table's row `index` (rows 20 high from y 10): from
// its background to the next row's.
std::vector<std::string> ListRowDraw(int32 index)
{
    // Reads the last draw in the dump, so a test redraws the table after a change and before
    // calling this. A row that was not drawn gives an empty list.
    const std::vector<std::string> lines = LastTableDraw();
    // For row 2 these are y 51 and 71. The space at the end keeps 11, the title's y, from matching
    // 111, which belongs to row 5.
    const std::string background = "fillrect 10 " + std::to_string(11 + 20 * index) + " ";
    const std::string next = "fillrect 10 " + std::to_string(31 + 20 * index) + " ";
    std::vector<std::string> row;
    bool in = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(background, 0) == 0) {
            in = true;
            // The line before the background sets its colour, so element 0 of the result is the
            // row's background colour.
            if (i > 0) row.push_back(lines[i - 1]);
        } else if (lines[i].rfind(next, 0) == 0 || lines[i] == "grestore") {
            // The next background ends the row, but a "grestore" does not and is kept. The last
            // row has no next background and runs to the end of the dump; for other rows the line
            // just before the next background is still included.
            if (in && lines[i] != "grestore") break;
        }
        if (in) row.push_back(lines[i]);
    }
    return row;
}

bool ListHas(const std::vector<std::string>& lines, const std::string& line)
{
    // Compares whole lines, so "rgb 0 0 0" does not match "rgb 0 0 0.9".
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(TBUICleansingOptionsDialogTest, RowsShowTheirKindBadgeTextsAndOnTheSelectedRowItsArrows)
{
    List("plain=p;REGEX:=r;REGEXV2:x=y;", [](OpenDialog& dialog) {
        InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
        const RealAGMColor& title = palette->GetColor(10);
        // Formatted with DisplayListNumber so that the text can be compared with the colour line
        // in the dump.
        const std::string titleColour = "rgb " + DisplayListNumber(title.red.GetValue()) + " " +
                                        DisplayListNumber(title.green.GetValue()) + " " +
                                        DisplayListNumber(title.blue.GetValue());
        // The title stays selected until the first pair is pressed further down, so the badge loop
        // sees three unselected pairs.
        dialog.PressRow(0);
        dialog.fController->ForceRedraw(nullptr, kTrue);
        auto row = ListRowDraw(0);
        ASSERT_FALSE(row.empty());
        EXPECT_EQ(row[0], titleColour) << "the title row keeps its background when selected";
        EXPECT_TRUE(ListHas(row, "text 41 24 \"Find What\"")) << ::testing::PrintToString(row);
        EXPECT_FALSE(ListHas(row, "text 20 24 \"T\"")) << "no badge";

        struct Badge {
            int32 fRow;
            const char* fFill;
            const char* fLabel;
            const char* fFind;
        };
        // Plain text is a black "T", "REGEX:" a green "1" and "REGEXV2:" a blue "2". The second
        // pair has no find-what text behind its prefix, hence the null.
        const Badge badges[] = {{1, "rgb 0 0 0", "T", "plain"}, {2, "rgb 0 0.5 0", "1", nullptr},
                                {3, "rgb 0 0 0.9", "2", "x"}};
        dialog.fController->ForceRedraw(nullptr, kTrue);
        for (const Badge& badge : badges) {
            row = ListRowDraw(badge.fRow);
            // The text of row 0 stands at y 24 and each row adds 20, so row 3 is looked for at 84.
            const std::string y = std::to_string(24 + 20 * badge.fRow);
            EXPECT_TRUE(ListHas(row, badge.fFill)) << badge.fLabel;
            EXPECT_TRUE(ListHas(row, "text 20 " + y + " \"" + badge.fLabel + "\"")) << ::testing::PrintToString(row);
            EXPECT_TRUE(ListHas(row, "rgb 0 0 0") || std::string(badge.fFill) == "rgb 0 0 0") << "a black outline";
            if (badge.fFind) {
                EXPECT_TRUE(ListHas(row, "text 41 " + y + " \"" + badge.fFind + "\"")) << ::testing::PrintToString(row);
            } else {
                EXPECT_EQ(std::count_if(row.begin(), row.end(), [&](const std::string& l) { return l.rfind("text 41 ", 0) == 0; }), 0)
                    << "\"REGEX:\" alone shows no find-what text";
            }
            EXPECT_FALSE(ListHas(row, "opacity 0.2")) << "no arrows on an unselected row";
        }

        // The first pair's up arrow and the last pair's down arrow are faint.
        dialog.PressRow(1);
        dialog.fController->ForceRedraw(nullptr, kTrue);
        row = ListRowDraw(1);
        // Exactly one faint arrow: the first pair cannot go up but can go down, and the last pair
        // checked next is the other way round.
        EXPECT_EQ(std::count(row.begin(), row.end(), "opacity 0.2"), 1) << ::testing::PrintToString(row);
        dialog.PressRow(3);
        dialog.fController->ForceRedraw(nullptr, kTrue);
        row = ListRowDraw(3);
        EXPECT_EQ(std::count(row.begin(), row.end(), "opacity 0.2"), 1);

        InterfacePtr<IInterfaceColors> host(GetExecutionContextSession(), IID_IINTERFACECOLORS);
        host->SetInterfaceBrightness(0.2);
        dialog.fController->ForceRedraw(nullptr, kTrue);
        EXPECT_TRUE(ListHas(ListRowDraw(2), "rgb 1 1 1")) << "white outlines when dark";
        // The brightness belongs to the session and not to this dialog, so it is set back for
        // whatever is drawn later.
        host->SetInterfaceBrightness(1);
    });
}

TEST(TBUICleansingListTextTest, OnlyTwoFormsAreRefusedAndOnlyWhereTheyBreak)
{
    // An empty result means that the pair can be stored, otherwise it is the reason. The last
    // argument says whether the pair is the first of the list, which decides the case of a leading
    // ";" in the next two checks.
    EXPECT_TRUE(TBUICleansingListText::Refusal(WideString("a"), WideString("=b"), true).IsEmpty() == false);
    EXPECT_FALSE(TBUICleansingListText::Refusal(WideString(";a"), WideString("b"), false).IsEmpty());
    EXPECT_TRUE(TBUICleansingListText::Refusal(WideString(";a"), WideString("b"), true).IsEmpty());
    for (const auto& [find, change] : AwkwardPairs())
        EXPECT_TRUE(TBUICleansingListText::Refusal(find, change, false).IsEmpty()) << find.GetUTF8String();
    // In order: "==" for the find-what "=", "=" between the texts, ";;" for the change-to ";", and
    // ";" to end the pair.
    EXPECT_EQ(TBUICleansingListText::Join({{WideString("="), WideString(";")}}).GetUTF8String(), "===;;;");
}

}  // namespace cleansing_options_test
