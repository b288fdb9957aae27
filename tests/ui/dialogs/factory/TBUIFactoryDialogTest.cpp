// The factory dialog (332) over a front document with placed fields: what it collects and
// shows when it opens, Preview running real Lua over the links without touching the
// document, OK re-pointing them in one undo step, Cancel and factory errors; the relink
// table's legend; the factory options dialog (370).

#include "../tools/ToolDialogsFixture.h"
#include "ITBProjectManager.h"
#include "ITBTagUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBTabularData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBUIDialogs.h"
#include "TBCustomRelinkTagData.h"
#include "TBRefCountedList.h"
#include "TBUIFactoryDialogState.h"
#include "TBUILinkInfoRow.h"
#include "commands/CmdUtils.h"
#include "ui/UIDumper.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace factory_dialog_test {

using cleansing_test::OpenDialog;

// The four widgets the tests work with: kScript is written to, kPreview is clicked, and kSummary
// and kAffected are read back as text, so a change of their wording shows up here.
constexpr WidgetID kScript{0x146c45};
constexpr WidgetID kPreview{0x146c4b};
constexpr WidgetID kSummary{0x146cf4};
constexpr WidgetID kAffected{0x146cf5};

// Each test gets a fresh document with four placed fields, two records by two fields. The tests
// compare what DescribeLinks reads from the document before and after a dialog run, so a change
// that reaches only the dialog's own rows does not pass for a change of the document.
class TBUIFactoryDialogTest : public MenuActionsTest {
protected:
    void SetUp() override
    {
        // A fatal assertion returns only from the function it stands in, so without this wrapper a
        // failed base set-up would go on to open the catalogue and place fields on nothing.
        ASSERT_NO_FATAL_FAILURE(MenuActionsTest::SetUp());
        ASSERT_TRUE(OpenCatalogue());
        // The order matters: the links are listed from the story's end, so the last field placed
        // here, TB-200/Price, comes first in kPlaced and is row 0 of the dialog's table.
        PlaceFields({{fProject, "TB-100", "Name"},
                     {fProject, "TB-100", "Price"},
                     {fProject, "TB-200", "Name"},
                     {fProject, "TB-200", "Price"}});
    }

    // The dialog opened as the dialog service opens it, worked by `act` while it is open.
    void RunFactory(const std::function<void(OpenDialog&)>& act)
    {
        // The callback has to be queued before the dialog is shown, since it runs inside that call
        // and the call returns only once the dialog has closed. That is also why capturing by
        // reference is sound here. A callback that returns without clicking Cancel ends in OK,
        // which is how the tests below apply a script.
        HeadlessUser::Get().QueueDialogCallback(kTBUIRecordPanelProjectDialogRsrcID.Get(), [&](IPMUnknown* panel) {
            OpenDialog open(panel);
            // A failure here leaves only the callback: `act` is skipped and the dialog still runs
            // to its end.
            ASSERT_TRUE(open.fModel && open.fController && open.fUtils && open.fDialog);
            act(open);
        });
        Utils<ITBUIDialogs> dialogs;
        ASSERT_TRUE(dialogs);
        // The result is 1 after Cancel too, as the Cancel test also comes through here, so it does
        // not tell whether links were changed.
        EXPECT_EQ(dialogs->ShowRecordPanelProjectDialog(fProject), 1);
    }

    // Read anew from the document at each call, so it can be used inside the callback to see what
    // the document holds while the dialog is still open.
    std::vector<std::string> Links() const { return DescribeLinks(fProject, fDocument); }

    static std::string Text(OpenDialog& dialog, const WidgetID& widget)
    {
        return dialog.fUtils->GetText(widget).GetUTF8String();
    }

    // Puts the script in the box and runs it over the links. The new parts land in the rows' link
    // data, where RowLink finds them; the document is untouched until OK.
    static void Preview(OpenDialog& dialog, const char* script)
    {
        dialog.fUtils->SetTextUTF8(kScript, script, kTrue);
        dialog.Click(kPreview);
    }

    // Gives null when the row is missing or of another type, so callers assert the result before
    // using it. The link belongs to the dialog's row and is read only while the dialog is open.
    static TBCustomRelinkTagData* RowLink(OpenDialog& dialog, int32 index)
    {
        auto* row = dynamic_cast<TBUILinkInfoRow*>(dialog.fModel->GetRow(index));
        return row ? row->GetLink() : nullptr;
    }

    // In the walk's order: the story from its end.
    const std::vector<std::string> kPlaced{"TB-200/Price", "TB-200/Name", "TB-100/Price", "TB-100/Name"};
};

TEST_F(TBUIFactoryDialogTest, OpensOnEveryLinkAndOKWithoutAPreviewChangesNothing)
{
    ASSERT_EQ(Links(), kPlaced);
    // Taken before the dialog opens, so that a run that adds an empty undo step is caught as well,
    // even if the links read the same afterwards.
    const int32 steps = CmdUtils::GetUndoStepCount(fDocument.GetDataBase());
    RunFactory([&](OpenDialog& dialog) {
        EXPECT_EQ(Text(dialog, kSummary), "4 links shown of 4 found");
        EXPECT_EQ(Text(dialog, kAffected), "");
        // The parts are bits: source 1, record key 2 and field 4 make 7. Links of tabular cells
        // add 8 and 16 for the two cell IDs, giving the 31 expected further down.
        EXPECT_EQ(TBUIFactoryDialogState::Get().GetVisibleParts(), 7) << "no link has cell IDs";
        ASSERT_EQ(dialog.fModel->GetNumberOfRows(), 4);
        EXPECT_EQ(dialog.fModel->GetNumberOfColumns(), 2);
        TBCustomRelinkTagData* first = RowLink(dialog, 0);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->GetNewKey().GetUTF8String(), "TB-200") << "the new parts start as the current ones";
        EXPECT_EQ(first->GetNewState(), first->GetState());
        // The state uses the low three bits for what was found, so 7 means that source, record and
        // field were all found. Higher bits are masked off because they are not the subject here.
        EXPECT_EQ(first->GetState() & 7, 7) << "source, record and field all resolve";
    });
    EXPECT_EQ(Links(), kPlaced);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDocument.GetDataBase()), steps);
}

TEST_F(TBUIFactoryDialogTest, PreviewShowsTheFactorysLinksAndOKRepointsThemInOneUndoStep)
{
    const int32 steps = CmdUtils::GetUndoStepCount(fDocument.GetDataBase());
    RunFactory([&](OpenDialog& dialog) {
        // Typed quotes run as straight ones.
        Preview(dialog, "key = key .. \u201cX\u201d");
        // The script runs once for each link with that link's own key, so all four count although
        // there are only two different keys.
        EXPECT_EQ(Text(dialog, kAffected), "4 links would change");
        EXPECT_EQ(Links(), kPlaced) << "a preview leaves the document alone";
        TBCustomRelinkTagData* first = RowLink(dialog, 0);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->GetNewKey().GetUTF8String(), "TB-200X");
        // No record is called TB-200X, so the record bit is clear while the project bit stays set.
        // OK still re-points the link: a key that is not found does not hold it back.
        EXPECT_EQ(first->GetNewState() & TBCustomRelinkTagData::kRelinkRecordFound, 0) << "the new key's chip is red";
        EXPECT_NE(first->GetNewState() & TBCustomRelinkTagData::kRelinkProjectFound, 0);
    });
    EXPECT_EQ(Links(), (std::vector<std::string>{"TB-200X/Price", "TB-200X/Name", "TB-100X/Price", "TB-100X/Name"}));
    // Four links changed but the count rises by one, so the single Undo below must bring all four
    // back together.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDocument.GetDataBase()), steps + 1);
    CmdUtils::Undo(fDocument.GetDataBase());
    EXPECT_EQ(Links(), kPlaced);
}

// OK applies the script in the box: one edited since its preview (or never previewed) is
// what the links follow, not the older preview.
TEST_F(TBUIFactoryDialogTest, OKAppliesTheScriptAsItIsNowNotTheLastPreview)
{
    // Two scripts differ only in the letter they add, so the suffix in the document tells which
    // one OK ran: X would mean the stored preview, Y the text in the box.
    RunFactory([&](OpenDialog& dialog) {
        Preview(dialog, "key = key .. 'X'");
        dialog.fUtils->SetTextUTF8(kScript, "key = key .. 'Y'", kTrue);
    });
    EXPECT_EQ(Links(), (std::vector<std::string>{"TB-200Y/Price", "TB-200Y/Name", "TB-100Y/Price", "TB-100Y/Name"}));
    // Brings the keys back to TB-100 and TB-200. Without it the second run would start from the Y
    // keys and give TB-200YZ instead of TB-200Z.
    CmdUtils::Undo(fDocument.GetDataBase());
    RunFactory([&](OpenDialog& dialog) { dialog.fUtils->SetTextUTF8(kScript, "key = key .. 'Z'", kTrue); });
    EXPECT_EQ(Links(), (std::vector<std::string>{"TB-200Z/Price", "TB-200Z/Name", "TB-100Z/Price", "TB-100Z/Name"}));
}

TEST_F(TBUIFactoryDialogTest, CancelAfterAPreviewAndAnUnchangingFactoryLeaveTheLinks)
{
    // The preview comes first so that new parts are already waiting in the rows when Cancel is
    // clicked; cancelling an untouched dialog would prove less.
    RunFactory([&](OpenDialog& dialog) {
        Preview(dialog, "key = key .. 'X'");
        dialog.Click(kCancelButtonWidgetID);
    });
    EXPECT_EQ(Links(), kPlaced);
    RunFactory([&](OpenDialog& dialog) {
        Preview(dialog, "key = key");
        // A preview that changes nothing says so with a zero, unlike the empty text the dialog
        // opens with before any preview.
        EXPECT_EQ(Text(dialog, kAffected), "0 links would change");
    });
    EXPECT_EQ(Links(), kPlaced);
}

TEST_F(TBUIFactoryDialogTest, AFactoryErrorStaysWithItsLinkUncountedAndUnapplied)
{
    RunFactory([&](OpenDialog& dialog) {
        // The error is raised for the two TB-200 links, which are rows 0 and 1. The script stops
        // there for them, before the X is added, while the TB-100 links run to the end; hence 2 of
        // 4 are counted.
        Preview(dialog, "if key == 'TB-200' then error('no such key') end key = key .. 'X'");
        EXPECT_EQ(Text(dialog, kAffected), "2 links would change");
        TBCustomRelinkTagData* failed = RowLink(dialog, 0);
        ASSERT_TRUE(failed);
        EXPECT_NE(failed->GetScriptFailed(), 0);
        // Searched for rather than compared whole, since Lua's error() puts the position in the
        // script before the message.
        EXPECT_NE(failed->GetScriptError().GetUTF8String().find("no such key"), std::string::npos);
        // Forces a redraw; LastTableDraw reports what the latest one drew, so without it the check
        // would look at the table as it was before the preview.
        UIDumper::DumpWindows();
        const std::vector<std::string> drawn = cleansing_test::LastTableDraw();
        bool shown = false;
        for (const std::string& line : drawn) shown = shown || line.find("no such key") != std::string::npos;
        EXPECT_TRUE(shown) << "the message is drawn in the new column";
    });
    // A failed link does not stop the others: OK applies the two good results and leaves the
    // TB-200 pair as it was.
    EXPECT_EQ(Links(), (std::vector<std::string>{"TB-200/Price", "TB-200/Name", "TB-100X/Price", "TB-100X/Name"}));
}

// Chip i switches bit 1 << i of the visible parts. The run is 7, chip 1 gives 5, chip 0 gives 4,
// chip 2 would give 0 and is refused, and chip 1 at the end gives 4 + 2 = 6.
TEST_F(TBUIFactoryDialogTest, ALegendChipHidesItsPartAndTheLastPartStays)
{
    RunFactory([&](OpenDialog& dialog) {
        UIDumper::DumpWindows();
        TBUIFactoryDialogState& state = TBUIFactoryDialogState::Get();
        ASSERT_EQ(state.GetLegendChipEdges().size(), 3u) << "without IDs three chips";
        // A height ten points above the table's lower edge, which falls within the legend.
        const double legend = dialog.fTable->GetFrame().Height().GetValue() - 10;
        // Each edge is the right side of a chip, so chip i reaches from edge i - 1, or 0 for the
        // first, to edge i. With edges at 40 and 70, chip 1 is pressed at 55. The redraw comes
        // first so that the press goes by the edges as last drawn.
        const auto chip = [&](int32 i) {
            UIDumper::DumpWindows();
            const auto& edges = state.GetLegendChipEdges();
            const double from = i == 0 ? 0 : edges[static_cast<size_t>(i - 1)];
            dialog.Press((from + edges[static_cast<size_t>(i)]) / 2, legend);
        };
        // Looks for the key in its quotes among the lines last drawn. It does not redraw by
        // itself, so after a change DumpWindows has to run before it is called.
        const auto keyDrawn = [] {
            for (const std::string& line : cleansing_test::LastTableDraw())
                if (line.find("\"TB-200\"") != std::string::npos) return true;
            return false;
        };
        EXPECT_TRUE(keyDrawn()) << "the rows draw their keys";
        chip(1);
        EXPECT_EQ(state.GetVisibleParts(), 5) << "the key hidden";
        // Hiding a part takes away what a row draws, not the row: the count stays at four.
        EXPECT_EQ(dialog.fModel->GetNumberOfRows(), 4) << "the table rebuilt from the same links";
        UIDumper::DumpWindows();
        EXPECT_FALSE(keyDrawn()) << "no row draws its key";
        chip(0);
        chip(2);
        // The press on chip 2 just before this was already refused, as only the field part was
        // left; the next press repeats it to show that the refusal holds.
        EXPECT_EQ(state.GetVisibleParts(), 4);
        chip(2);
        EXPECT_EQ(state.GetVisibleParts(), 4) << "hiding the last part is refused";
        UIDumper::DumpWindows();
        dialog.Press(state.GetLegendChipEdges().back() + 20, legend);
        EXPECT_EQ(state.GetVisibleParts(), 4) << "right of the chips nothing changes";
        chip(1);
        EXPECT_EQ(state.GetVisibleParts(), 6);
    });
}

TEST_F(TBUIFactoryDialogTest, AColumnEdgeDragsFromAnyRowAndStopsAtItsLimit)
{
    RunFactory([&](OpenDialog& dialog) {
        // Both numbers are read before the drag: the current width places the press exactly on the
        // column's edge, and the maximum is what the drag must end at.
        const int32 width = dialog.fModel->GetColumnWidth(0);
        const int32 widest = dialog.fModel->GetColumnMaximumWidth(0);
        const PMRect box = dialog.fTable->GetBBox();
        // A press on the edge in the third row, dragged far beyond the widest the column may be.
        const PMPoint edge = dialog.fTable->WindowToGlobal(PMPoint(box.Left() + width, box.Top() + 65));
        // The samples have to be waiting before the button-down event is dispatched, because the
        // drag is followed to its end within that dispatch. The last sample, with the button up,
        // is what ends it.
        HeadlessUser::Get().QueueMouseSamples({{PMPoint(edge.X() + 10, edge.Y()), true},
                                               {PMPoint(edge.X() + 5000, edge.Y()), true},
                                               {PMPoint(edge.X() + 5000, edge.Y()), false}});
        HostEvent down = HostEvent::Mouse(IEvent::kLButtonDn, edge, 0, 1);
        EventDispatcher::Dispatch(&down);
        EXPECT_EQ(dialog.fModel->GetColumnWidth(0), widest) << "held at the column's limit";
        EXPECT_EQ(dialog.fModel->CountSelectedRows(), 0) << "a press selects nothing";
        dialog.PressRow(1, 30);
        EXPECT_EQ(dialog.fModel->CountSelectedRows(), 0);
        EXPECT_EQ(dialog.fModel->GetColumnWidth(0), widest) << "a press without a drag changes no width";

        // The wheel: in lines, sixteen points sideways a line; in points, as many points.
        const PMPoint inside = dialog.fTable->WindowToGlobal(PMPoint(box.Left() + 50, box.Top() + 50));
        // A wheel event carries two deltas, first in lines and then in points; each event here
        // fills one and leaves the other zero. A negative sideways delta scrolls towards higher
        // positions.
        HostEvent lines = HostEvent::Wheel(inside, PMPoint(-1, 0), PMPoint(0, 0), 0);
        EventDispatcher::Dispatch(&lines);
        const int32 byLine = dialog.fModel->GetHScrollPosition();
        // Scrolls back to the start so that both measurements begin at 0 and can be compared.
        HostEvent back = HostEvent::Wheel(inside, PMPoint(1, 0), PMPoint(0, 0), 0);
        EventDispatcher::Dispatch(&back);
        EXPECT_EQ(dialog.fModel->GetHScrollPosition(), 0);
        HostEvent points = HostEvent::Wheel(inside, PMPoint(0, 0), PMPoint(-1, 0), 0);
        EventDispatcher::Dispatch(&points);
        const int32 byPoint = dialog.fModel->GetHScrollPosition();
        // Needed for the comparison after it: if the table did not scroll at all, 0 == 16 * 0
        // would pass.
        EXPECT_GT(byPoint, 0) << "the table scrolls sideways";
        EXPECT_EQ(byLine, 16 * byPoint);
    });
}

// The first box shows its bit as it is, the second shows its bit inverted. So 0 opens as off and
// on, 7 as on and off. Flipping both boxes turns 7 into 4, where the third bit is kept, and 0 into
// 3.
TEST_F(TBUIFactoryDialogTest, TheOptionsDialogShowsAndStoresItsTwoBits)
{
    struct Case {
        uint32 fValue;
        bool fFirst, fSecond;  // the boxes as the dialog opens
        bool fFlip;
        uint32 fStored;
    };
    for (const Case& c : {Case{0, false, true, false, 0}, Case{7, true, false, false, 7}, Case{7, true, false, true, 4},
                          Case{0, false, true, true, 3}}) {
        // Queued anew for each case. The callback uses `c` by reference, which holds because
        // EditIntegerOption below runs the dialog within the same pass of the loop.
        HeadlessUser::Get().QueueDialogCallback(kTBUIIntegerOptionDialogRsrcID.Get(), [&](IPMUnknown* panel) {
            InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
            ASSERT_TRUE(utils);
            EXPECT_EQ(utils->IsChecked(WidgetID(0x146ce3)) != kFalse, c.fFirst) << c.fValue;
            EXPECT_EQ(utils->IsChecked(WidgetID(0x146ce4)) != kFalse, c.fSecond) << c.fValue;
            if (c.fFlip) {
                utils->SetChecked(WidgetID(0x146ce3), !c.fFirst, kTrue);
                utils->SetChecked(WidgetID(0x146ce4), !c.fSecond, kTrue);
            }
        });
        // Works as both input and output: the dialog opens on it and writes the result back. The
        // cases without a flip check that an accepted but unchanged dialog stores the same number.
        uint32 value = c.fValue;
        EXPECT_TRUE(Utils<ITBUIDialogs>()->EditIntegerOption(value));
        EXPECT_EQ(value, c.fStored) << c.fValue << (c.fFlip ? " flipped" : "");
    }
}

// ---- Links of tabular cells: two of the four links name a cell of a size table.

class TBUIFactoryCellLinksTest : public MenuActionsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MenuActionsTest::SetUp());
        // The Sizes values are quoted because they hold commas and line breaks themselves. Each is
        // a small table of its own: TB-100 has the rows S,10 and M,12.
        ASSERT_TRUE(OpenCatalogue(
            "SKU,Name,Price,Sizes\nTB-100,Oak Desk Lamp,49.90,\"S,10\nM,12\"\nTB-200,Linen Cushion,24.50,\"S,11\nM,13\"\n"));
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        ITBFieldDefinition* sizes = definitions ? definitions->GetByName(PMString("Sizes")) : nullptr;
        ASSERT_TRUE(sizes);
        // Makes the field a table read from its own text, with a line break between rows and a
        // comma between columns. A cell is then named by the content of its row's first column and
        // by a column number, so [M,1] is column 1 of the row that starts with M.
        sizes->SetType(ITBFieldDefinition::kTabular);
        sizes->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
        sizes->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
        sizes->SetTabularRow(PMString("\n"));
        sizes->SetTabularColumn(PMString(","));
        sizes->SetTabularFieldID(ITBTabularData::kColumnNumber);
        sizes->SetTabularRecordID(ITBTabularData::kFirstColumnContent);
        // Two names, then two prices whose markers are turned into markers of a cell of the
        // size tables, as a cell pickup marks them: the cell's IDs on the start marker.
        PlaceFields({{fProject, "TB-100", "Name"},
                     {fProject, "TB-200", "Name"},
                     {fProject, "TB-100", "Price"},
                     {fProject, "TB-200", "Price"}});
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        Utils<ITBTextMarkers> markers;
        std::vector<std::pair<int32, bool>> prices;
        // Notes the positions first and rewrites the markers afterwards, as rewriting changes the
        // field name this search goes by. Each placed price has a start and an end marker, so two
        // prices give four entries in story order.
        for (int32 at = 0; at < story->TotalLength(); ++at) {
            InterfacePtr<ITBTagBoundsAttrData> marker(markers->QueryMarkerDataAt(story, at));
            if (marker && marker->GetFieldName() == PMString("Price"))
                prices.emplace_back(at, marker->IsStartMarker() != kFalse);
        }
        ASSERT_EQ(prices.size(), 4u);
        const char* recordIDs[] = {"M", "S"};
        // Relies on that order: entries 0 and 1 are the markers of TB-100's price and get row M,
        // entries 2 and 3 those of TB-200 and get row S. Both markers of a pair must be given the
        // same key and field.
        for (size_t i = 0; i < prices.size(); ++i) {
            const auto [at, isStart] = prices[i];
            const char* key = i < 2 ? "TB-100" : "TB-200";
            ASSERT_TRUE(markers->ApplyCharAttribute(
                story, at, isStart ? ITBTagBoundsAttrData::eFieldStart : ITBTagBoundsAttrData::eFieldEnd,
                PMString("Catalogue"), PMString(key), PMString("Sizes"), 0, 1));
            PMString command;
            if (isStart) {
                ASSERT_TRUE(markers->SetTabularFieldIDs(story, at, PMString(recordIDs[i / 2]), PMString("1"), command));
            }
        }
    }
    // The last argument adds the cell IDs in brackets for links that have them; the name links
    // stay without.
    std::vector<std::string> Links() const { return DescribeLinks(fProject, fDocument, true); }
    // Gives -1 when the list, the record or the field is missing, so that a failed lookup cannot
    // be taken for a field that is placed nowhere.
    int32 PlacedCount(const char* key, const char* field) const
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        ITBRecord* record = records ? records->GetByUniqueIdentifier(PMString(key)) : nullptr;
        ITBField* found = record ? record->GetFieldByName(PMString(field)) : nullptr;
        return found ? found->GetPlacedCount() : -1;
    }
    const std::vector<std::string> kPlaced{"TB-200/Sizes[S,1]", "TB-100/Sizes[M,1]", "TB-200/Name", "TB-100/Name"};
};

TEST_F(TBUIFactoryCellLinksTest, CellLinksShowAllFiveChipsAndARelinkKeepsTheirCellsInOneUndoStep)
{
    ASSERT_EQ(Links(), kPlaced);
    ASSERT_EQ(PlacedCount("TB-100", "Name"), 1);
    const int32 steps = CmdUtils::GetUndoStepCount(fDocument.GetDataBase());
    // Queued before the show call below, which runs it. The links are compared only after that
    // call has returned, when OK has been carried out.
    HeadlessUser::Get().QueueDialogCallback(kTBUIRecordPanelProjectDialogRsrcID.Get(), [&](IPMUnknown* panel) {
        OpenDialog dialog(panel);
        ASSERT_TRUE(dialog.fModel && dialog.fUtils && dialog.fDialog);
        EXPECT_EQ(dialog.fUtils->GetText(kSummary).GetUTF8String(), "4 links shown of 4 found");
        EXPECT_EQ(dialog.fUtils->GetText(kAffected).GetUTF8String(), "");
        TBUIFactoryDialogState& state = TBUIFactoryDialogState::Get();
        // The three parts of a plain link, 7, plus 8 and 16 for the cell IDs. Two of the four
        // links having IDs is enough to show them.
        EXPECT_EQ(state.GetVisibleParts(), 31) << "the cell IDs shown too";
        UIDumper::DumpWindows();
        EXPECT_EQ(state.GetLegendChipEdges().size(), 5u);
        dialog.fUtils->SetTextUTF8(kScript, "key = key .. \"X\"", kTrue);
        dialog.Click(kPreview);
        EXPECT_EQ(dialog.fUtils->GetText(kAffected).GetUTF8String(), "4 links would change");
        auto* row = dynamic_cast<TBUILinkInfoRow*>(dialog.fModel->GetRow(0));
        ASSERT_TRUE(row && row->GetLink());
        // The script sets only the key, so the row ID must be carried over from the current link;
        // were it lost, the link would no longer name a cell.
        EXPECT_EQ(row->GetLink()->GetNewRecordID().GetUTF8String(), "S") << "the cell's IDs go along";
        EXPECT_EQ(row->GetLink()->GetNewState() & TBCustomRelinkTagData::kRelinkRecordFound, 0) << "a red key";
    });
    EXPECT_EQ(Utils<ITBUIDialogs>()->ShowRecordPanelProjectDialog(fProject), 1);
    EXPECT_EQ(Links(), (std::vector<std::string>{"TB-200X/Sizes[S,1]", "TB-100X/Sizes[M,1]", "TB-200X/Name",
                                                 "TB-100X/Name"}));
    // The link now names TB-100X, so the count of TB-100's field has to drop with it. Undo must
    // restore this count as well as the links, which the last line checks.
    EXPECT_EQ(PlacedCount("TB-100", "Name"), 0) << "the old record's field no longer placed";
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDocument.GetDataBase()), steps + 1);
    CmdUtils::Undo(fDocument.GetDataBase());
    EXPECT_EQ(Links(), kPlaced);
    EXPECT_EQ(PlacedCount("TB-100", "Name"), 1);
}

// ---- Presets: "Adopt Fields" in the data source's Scripts folder.

class TBUIFactoryPresetTest : public TBUIFactoryDialogTest {
protected:
    std::filesystem::path PresetFolder() const { return AdoptFieldsFolder(fProject); }
    // Binary mode keeps the bytes as given, which the file that is deliberately not UTF-8 needs.
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a dialog reads it.
    void WritePreset(const char* name, const std::string& bytes) const
    {
        std::filesystem::create_directories(PresetFolder());
        std::ofstream(PresetFolder() / name, std::ios::binary) << bytes;
    }
    // Returns "(none)" for a file that cannot be opened, which keeps a missing preset apart from
    // an empty one.
    std::string ReadPreset(const char* name) const
    {
        std::ifstream in(PresetFolder() / name, std::ios::binary);
        return in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) : "(none)";
    }
    static std::vector<std::string> Entries(OpenDialog& dialog)
    {
        std::vector<std::string> entries;
        for (int32 i = 0; i < dialog.fUtils->GetListLength(kPresets); ++i)
            entries.push_back(dialog.fUtils->GetListString(kPresets, i).GetUTF8String());
        return entries;
    }
    // The Save button, the name dialog answered with `name`.
    static void Save(OpenDialog& dialog, const char* name)
    {
        // Queued before the click because the name dialog opens and is answered while the click is
        // being handled.
        HeadlessUser::Get().QueueDialogScript(
            294, {StepOf(DialogStep::Kind::kSet, WidgetID(0x8cc97), PMString(name, PMString::kDontTranslateDuringCall)),
                  StepOf(DialogStep::Kind::kOK)});
        dialog.Click(kSave);
    }
    // Goes through the scripted user, so the entry is picked the way a user picks it and the
    // dialog reacts to the choice.
    static void Choose(OpenDialog& dialog, int32 index)
    {
        DialogStep step = StepOf(DialogStep::Kind::kChooseIndex, kPresets);
        step.fIndex = index;
        ASSERT_TRUE(ScriptedDialogUser::PerformStep(dialog.fDialog, step));
    }

    static constexpr WidgetID kSave{0x146cf8};
    static constexpr WidgetID kPresets{0x146cf9};
};

TEST_F(TBUIFactoryPresetTest, SavingWritesUTF8WithoutBOMStraightQuotedAndAsksBeforeReplacing)
{
    RunFactory([&](OpenDialog& dialog) {
        dialog.fUtils->SetTextUTF8(kScript, "key = \u201cA\u201d .. \u2018\u00e9\u2019", kTrue);
        Save(dialog, "Prices");
        // Both kinds of curly quotes are written straight while the accented letter stays.
        // Comparing the whole content also rules out a byte order mark at the front.
        EXPECT_EQ(ReadPreset("Prices.lua"), "key = \"A\" .. '\u00e9'");
        // The list is made of the caption, a separator, the presets without their .lua ending,
        // another separator and the closing entry. The new preset appears at once, without
        // reopening the dialog.
        EXPECT_EQ(Entries(dialog), (std::vector<std::string>{"0x53500kTBAdoptFieldsMenuMenuKey", "-", "Prices", "-", "0x53500kTBPresetsNewKey"}));
        EXPECT_EQ(dialog.fUtils->GetSelectedIndex(kPresets), 0);

        dialog.fUtils->SetTextUTF8(kScript, "key = 'B'", kTrue);
        // Answer 2 is No and 1 is Yes. The answer must be queued before Save, as the question
        // comes up within the click.
        HeadlessUser::Get().QueueAlertAnswer(2);
        // Typed with its ending this time: it must lead to the same Prices.lua and so to the
        // replace question, not to a second file with the ending doubled.
        Save(dialog, "Prices.lua");
        EXPECT_EQ(ReadPreset("Prices.lua"), "key = \"A\" .. '\u00e9'") << "No keeps the file";
        HeadlessUser::Get().QueueAlertAnswer(1);
        Save(dialog, "Prices.lua");
        EXPECT_EQ(ReadPreset("Prices.lua"), "key = 'B'") << "the same file, replaced after Yes";
        EXPECT_TRUE(Alerts().empty() == false) << "the replace question was asked";
    });
}

TEST_F(TBUIFactoryPresetTest, ANameThatWouldLeaveTheFolderIsRefusedAndNothingIsWritten)
{
    RunFactory([&](OpenDialog& dialog) {
        dialog.fUtils->SetTextUTF8(kScript, "key = key", kTrue);
        // Names that climb out of the folder, contain a separator or a colon, or begin with a dot.
        for (const char* name : {"../Escaped", "a/b", "x:y", ".hidden", ".."}) {
            // Clears the alerts of the name before, so that the comparison below sees exactly one;
            // otherwise the second name would find two.
            HeadlessUser::Get().ClearRecord();
            Save(dialog, name);
            EXPECT_EQ(Alerts(), (std::vector<std::string>{"The file could not be written."})) << name;
        }
    });
    // Where "../Escaped" would have ended up: one level above the preset folder.
    EXPECT_FALSE(std::filesystem::exists(PresetFolder().parent_path() / "Escaped.lua"));
    // A refused save may leave the folder uncreated, which is fine too. The existence test has to
    // come first, since is_empty throws on a path that does not exist.
    EXPECT_TRUE(!std::filesystem::exists(PresetFolder()) || std::filesystem::is_empty(PresetFolder()));
}

TEST_F(TBUIFactoryPresetTest, TheDropDownListsThePresetsAndLoadsTheChosenOne)
{
    WritePreset("Prices.lua", "key = key .. 'P'");
    WritePreset("notes.txt", "notes");
    WritePreset("TEST.LUA", "key = 'T'");
    // The bytes FF and FE do not occur in UTF-8, so this file can be listed by its name but not
    // read as a script.
    WritePreset("broken.lua", std::string("key = '\xff\xfe'"));
    WritePreset(".hidden.lua", "no");
    RunFactory([&](OpenDialog& dialog) {
        std::vector<std::string> entries = Entries(dialog);
        // Five files were written and four are listed, as the one starting with a dot is left out:
        // caption, separator, four presets, separator and closing entry make 8.
        ASSERT_EQ(entries.size(), 8u);
        EXPECT_EQ(entries.front(), "0x53500kTBAdoptFieldsMenuMenuKey");
        EXPECT_EQ(entries[1], "-");
        EXPECT_EQ(std::vector<std::string>(entries.begin() + 2, entries.end() - 2).size(), 4u);
        EXPECT_EQ(entries[6], "-");
        EXPECT_EQ(entries.back(), "0x53500kTBPresetsNewKey");
        // A name that is not in the list gives 8, the list's length, so the checks for less than 6
        // fail for a missing entry as well as for one behind the second separator.
        const auto at = [&](const char* name) {
            return static_cast<int32>(std::find(entries.begin(), entries.end(), name) - entries.begin());
        };
        EXPECT_LT(at("notes.txt"), 6) << "listed whole";
        EXPECT_LT(at("TEST"), 6) << "TEST.LUA less its ending";
        EXPECT_LT(at("broken"), 6);

        // A marker text, so that an entry which loaded or cleared anything would be noticed.
        dialog.fUtils->SetTextUTF8(kScript, "kept", kTrue);
        for (int32 index : {0, 1, 6}) {
            // The user cannot pick a separator; selected with notification it is as if picked.
            if (index == 0)
                Choose(dialog, index);
            else
                dialog.fUtils->SelectIndex(kPresets, index, kTrue, kTrue);
            EXPECT_EQ(Text(dialog, kScript), "kept") << "entry " << index << " does nothing";
        }
        Choose(dialog, at("Prices"));
        EXPECT_EQ(Text(dialog, kScript), "key = key .. 'P'");
        EXPECT_EQ(dialog.fUtils->GetSelectedIndex(kPresets), 0) << "back to the caption";
        // The box still holds the text of Prices here, so an empty box shows that the failed load
        // cleared it and did not leave the previous preset's script standing.
        Choose(dialog, at("broken"));
        EXPECT_EQ(Text(dialog, kScript), "") << "a file that is not UTF-8 empties the box";
    });
}

}  // namespace factory_dialog_test
