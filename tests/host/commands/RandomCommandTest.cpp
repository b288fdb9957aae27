// A seeded random walk through the host's commands, as a property of the whole host: whatever
// runs, no page item ever lies inside itself and every child list agrees with its children's
// parents; a command or sequence that leaves no step leaves the document as it was; rolling
// an open sequence back to a mark gives back the state at the mark, and aborting it the state
// before it, whatever ran in between (nested sequences, other marks rolled back); undoing
// every step gives back each state the walk passed, down to the start, and redoing them gives
// them back up to the end (the document dump, its styles, its tables and the database image
// byte for byte); the document comes back from its file as it was saved.
//
// The normal run walks a few seeds. TZ_LONG_RUN=1 walks 200 of them (TZ_LONG_RUN=<n>: n);
// TZ_SEED=<n> walks seed n alone, to replay a failure.

#include "base/PMRect.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/AncestorWalk.h"
#include "layout/DocumentManager.h"
#include "layout/FrameUtils.h"
#include "layout/HierarchyUtils.h"
#include "layout/IBlackBoxCommands.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicAttributeUtils.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/IMasterItemUtils.h"
#include "layout/IMasterSpreadList.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/ITextColumns.h"
#include "layout/ITextInset.h"
#include "layout/ITransformFacade.h"
#include "layout/LayerCommandUtils.h"
#include "layout/LayoutIDs.h"
#include "layout/PageCommandUtils.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/ISetScriptLabelCmdData.h"
#include "scripting/ScriptingIDs.h"
#include "scripting/ScriptingSetup.h"
#include "tables/ITableCellAttributes.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "testing/HostTestFixture.h"
#include "testing/TestAttributes.h"
#include "text/AttributeBossList.h"
#include "text/IAnchoredObjectData.h"
#include "text/IAttrReport.h"
#include "text/IItemStrand.h"
#include "text/IOwnedItem.h"
#include "text/IStoryList.h"
#include "text/IStyleGroupHierarchy.h"
#include "text/IStyleGroupManager.h"
#include "text/IStyleInfo.h"
#include "text/ITextAttributes.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/ITextUtils.h"
#include "layout/ISwatchList.h"
#include "text/IHyperlinkTable.h"
#include "text/IHyperlinkUtils.h"
#include "text/ILanguage.h"
#include "text/ILanguageList.h"
#include "text/TextScrap.h"
#include "text/ItemCopyUtils.h"
#include "text/NoteUtils.h"
#include "text/StoryUtils.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

#include "base/MemoryStream.h"

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Everything a step can change, in forms that compare whole.
struct State {
    // The readable forms come first, since Difference reports the first one that differs and a
    // text can show the line.
    std::string fDump;
    std::string fStyles;
    std::string fTables;
    // The database as written to a stream, which also shows changes that none of the texts
    // mention. It stays empty when the write fails.
    std::vector<uint8> fImage;

    // Compares every member, so a new one counts at once. Difference names the members by hand and
    // has to be extended with it.
    bool operator==(const State&) const = default;
};

// Writes one line for each node below the root of both style kinds: UID, node kind, path, the
// style it is based on and its attributes. As the UID is part of the line, a style made anew under
// another UID counts as a change.
std::string StylesOf(IDataBase* db)
{
    std::ostringstream out;
    for (IStyleInfo::StyleKind kind : {IStyleInfo::kParagraphStyle, IStyleInfo::kCharacterStyle}) {
        InterfacePtr<IStyleGroupManager> manager(StyleUtils::QueryStyleGroupManager(db, kind));
        InterfacePtr<IStyleGroupHierarchy> root(manager ? manager->QueryRootHierarchy() : nullptr);
        if (!root) continue;
        UIDList nodes(db);
        root->GetDescendents(&nodes);
        for (int32 i = 0; i < nodes.Length(); ++i) {
            InterfacePtr<IStyleGroupHierarchy> node(nodes.GetRef(i), IID_ISTYLEGROUPHIERARCHY);
            InterfacePtr<IStyleInfo> info(nodes.GetRef(i), IID_ISTYLEINFO);
            // A node that is listed but can no longer be opened is written down rather than
            // skipped, so a dangling entry shows up as a difference.
            if (!node) {
                out << kind << " uid " << nodes[i].Get() << " gone\n";
                continue;
            }
            out << kind << " uid " << nodes[i].Get() << " kind " << node->GetNodeKind() << " \""
                << DocumentDumper::EscapeText(WideString(node->GetFullPath())) << "\"";
            if (info) out << " based on " << info->GetBasedOn().Get();
            InterfacePtr<ITextAttributes> attributes(nodes.GetRef(i), IID_ITEXTATTRIBUTES);
            // A node without attributes, or one that is no style, leaves the list null; the loop
            // condition below then ends at once.
            const AttributeBossList* list = attributes ? &attributes->GetAttributes() : nullptr;
            for (int32 n = 0; list && n < list->CountBosses(); ++n) {
                out << " " << list->GetClassN(n).Get();
                // The class is already written at this point, so an attribute that cannot describe
                // itself still counts in the comparison.
                InterfacePtr<IAttrReport> report(static_cast<IAttrReport*>(list->QueryBossN(n, IID_IATTRREPORT)));
                PMString description;
                if (report) report->AppendDescription(&description, db, list);
                out << "=" << description.GetUTF8String();
            }
            out << "\n";
        }
    }
    return out.str();
}

// Goes through all objects of the database and not through the stories, so a table that no text
// anchors is recorded as well.
std::string TablesOf(IDataBase* db)
{
    std::ostringstream out;
    for (UID uid : db->GetUIDs()) {
        InterfacePtr<ITableModel> table(db, uid, IID_ITABLEMODEL);
        if (!table) continue;
        InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
        out << "table uid " << uid.Get() << " rows " << table->GetTotalRows().count << " cols "
            << table->GetTotalCols().count << "\n";
        for (const GridAddress& cell : table->GetCellsInArea(table->GetTotalArea())) {
            // Without spans a cell covers just itself. The bottom and right bounds lie one past
            // the area, so a cell at 0,0 merged over two rows and one column is written as "area
            // 0,0-2,1".
            const GridArea area = spans ? spans->GetCellArea(cell) : GridArea(cell);
            out << "  " << cell.Row() << "," << cell.Col() << " id " << table->GetGridID(cell) << " area " << area.Top()
                << "," << area.Left() << "-" << area.Bottom() << "," << area.Right() << "\n";
        }
    }
    return out.str();
}

// The braces fill the members in their declared order, and the image is added afterwards because
// its write can fail. Nothing here may change the document: the walk captures in the middle of
// open sequences and compares the results byte for byte.
State Capture(IDataBase* db)
{
    State state{DocumentDumper::Dump(db), StylesOf(db), TablesOf(db), {}};
    MemoryStream image;
    if (DataBaseFactory::WriteDataBase(db, &image) == kSuccess) state.fImage = image.GetBytes();
    return state;
}

// The first line where two texts part, for a message that shows where the states differ.
std::string FirstDifference(const std::string& expected, const std::string& actual)
{
    std::istringstream a(expected), b(actual);
    std::string lineA, lineB;
    for (int32 line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        // Also reached by texts that differ only in a last newline, as getline does not tell them
        // apart.
        if (!moreA && !moreB) return "the same";
        if (!moreA || !moreB || lineA != lineB)
            return "line " + std::to_string(line) + ": expected \"" + (moreA ? lineA : "(end)") + "\", got \"" +
                   (moreB ? lineB : "(end)") + "\"";
    }
}

// The first part that differs is named. "database image" therefore means that dump, styles and
// tables agree and only the stored bytes do not.
std::string Difference(const State& expected, const State& actual)
{
    if (expected.fDump != actual.fDump) return "dump, " + FirstDifference(expected.fDump, actual.fDump);
    if (expected.fStyles != actual.fStyles) return "styles, " + FirstDifference(expected.fStyles, actual.fStyles);
    if (expected.fTables != actual.fTables) return "tables, " + FirstDifference(expected.fTables, actual.fTables);
    if (expected.fImage != actual.fImage) return "database image";
    return "nothing";
}

// What is wrong with the page-item trees of `db`: an item whose walk up meets an item twice,
// or a child list naming an object that is gone or whose parent is another. Empty when
// nothing is.
std::string HierarchyFault(IDataBase* db)
{
    // Every object with a hierarchy is checked, whether or not it hangs in a spread, so a loop cut
    // off from the document is found too.
    for (UID uid : db->GetUIDs()) {
        InterfacePtr<IHierarchy> item(db, uid, IID_IHIERARCHY);
        if (!item) continue;
        // The walk starts with the item itself, so an item that is its own parent is met twice and
        // reported. AncestorWalk ends at the repeat, which keeps the loop below from running
        // forever.
        AncestorWalk up(item, AncestorWalk::kFromItself);
        while (up) up.Next();
        if (up.EndedInLoop()) return "uid " + std::to_string(uid.Get()) + " lies in a loop";
        for (int32 i = 0; i < item->GetChildCount(); ++i) {
            // Each listed child is opened and asked for its parent. This catches a child deleted
            // without leaving the list, and a child moved elsewhere while the old parent still
            // lists it.
            const UID child = item->GetChildUID(i);
            InterfacePtr<IHierarchy> childHierarchy(db, child, IID_IHIERARCHY);
            if (!childHierarchy)
                return "uid " + std::to_string(uid.Get()) + " lists uid " + std::to_string(child.Get()) + ", gone";
            if (childHierarchy->GetParentUID() != uid)
                return "uid " + std::to_string(uid.Get()) + " lists uid " + std::to_string(child.Get()) +
                       ", whose parent is uid " + std::to_string(childHierarchy->GetParentUID().Get());
        }
    }
    return "";
}

// One walk: a document, a seeded choice of actions, and what the history should give back.
class Walk {
public:
    // Unsigned arithmetic wraps, which is wanted here: the multiplier sets neighbouring seeds far
    // apart, seed 1 giving 2654435762 and seed 2 giving 1013904227. The added 1 keeps seed 0 from
    // starting the generator at zero, a state it would never leave.
    Walk(uint32 seed, const UIDRef& document) : fSeed(seed), fRandom(seed * 2654435761u + 1), fDocument(document)
    {
        // RunAction picks by position, so adding, removing or moving an entry changes the walk of
        // every seed, and a seed noted from an earlier failure no longer replays it. The names end
        // up in the failure message. The lambdas hold `this`, so a Walk has to stay where it was
        // constructed and must not be copied.
        fActions = {
            {"new frame", [this] { NewFrame(); }},
            {"new text frame", [this] { NewTextFrame(); }},
            {"thread frame", [this] { ThreadFrame(); }},
            {"group", [this] { Process(PageItemCommandUtils::CreateGroupCmd(SomeItems(3, true))); }},
            {"ungroup", [this] { Process(PageItemCommandUtils::CreateUngroupCmd(SomeOf(kGroupItemBoss, 2))); }},
            {"delete", [this] { Process(PageItemCommandUtils::CreateDeleteCmd(SomeItems(2, false))); }},
            {"delete page item",
             [this] { Process(PageItemCommandUtils::CreateDeletePageItemCmd(SomeItems(2, false))); }},
            {"delete uids", [this] { Process(PageItemCommandUtils::CreateDeleteUIDsCmd(SomeObjects())); }},
            {"arrange", [this] { Arrange(); }},
            {"move to spread", [this] { MoveToSpread(); }},
            {"replace", [this] { Replace(); }},
            {"convert to frame",
             [this] { Process(PageItemCommandUtils::CreateConvertItemToFrameCmd(SomeItems(2, true))); }},
            {"remove from hierarchy",
             [this] { Process(PageItemCommandUtils::CreateRemoveFromHierarchyCmd(SomeItems(1, true))); }},
            {"add to hierarchy", [this] { AddToHierarchy(); }},
            {"show or hide",
             [this] { Process(PageItemCommandUtils::CreateShowHidePageItemsCmd(SomeItems(2, true), Chance(50))); }},
            {"lock", [this] { Process(PageItemCommandUtils::CreateLockPageItemsCmd(SomeItems(2, true), Chance(50))); }},
            {"transform", [this] { TransformItems(); }},
            {"resize", [this] { Resize(); }},
            {"stroke", [this] { Stroke(); }},
            {"text inset", [this] { TextInset(); }},
            {"columns", [this] { Columns(); }},
            {"place image", [this] { PlaceImage(); }},
            {"fit", [this] { Fit(); }},
            {"duplicate", [this] { Process(ItemCopyUtils::CreateDuplicateCmd(SomeItems(2, true))); }},
            {"paste", [this] { Process(ItemCopyUtils::CreatePasteCmd(SomeItems(2, true), SomeParent())); }},
            {"script label", [this] { ScriptLabel(); }},
            {"black box", [this] { BlackBox(); }},
            {"insert text", [this] { InsertText(); }},
            {"delete text", [this] { DeleteText(); }},
            {"replace text", [this] { ReplaceText(); }},
            {"replace many", [this] { ReplaceMany(); }},
            {"apply attribute", [this] { ApplyAttribute(); }},
            {"clear overrides", [this] { ClearOverrides(); }},
            {"move text", [this] { MoveText(); }},
            {"move an anchor", [this] { MoveAnAnchor(); }},
            {"copy story", [this] { Process(ItemCopyUtils::CreateStoryCopyCmd(SomeStory(), SomeStory())); }},
            {"note", [this] { Note(); }},
            {"new story", [this] { Process(StoryUtils::CreateNewStoryCmd(DB())); }},
            {"anchor", [this] { Anchor(); }},
            {"anchored settings", [this] { AnchoredSettings(); }},
            {"new table", [this] { NewTable(); }},
            {"anchored table", [this] { AnchoredTable(); }},
            {"resize rows", [this] { ResizeRows(); }},
            {"insert rows", [this] { InsertRows(); }},
            {"merge cells", [this] { MergeCells(); }},
            {"table change", [this] { TableChange(); }},
            {"new style", [this] { NewStyle(); }},
            {"new style group", [this] { NewStyleGroup(); }},
            {"edit style", [this] { EditStyle(); }},
            {"apply style", [this] { ApplyStyle(); }},
            {"new spread",
             [this] { Process(PageCommandUtils::CreateNewSpreadCmd(fDocument, 1 + Pick(2), Pick(3) - 1)); }},
            {"delete page", [this] { Process(PageCommandUtils::CreateDeletePageCmd(UIDList(SomePage()))); }},
            {"delete spread", [this] { Process(PageCommandUtils::CreateDeleteSpreadCmd(UIDList(SomeSpread()))); }},
            {"duplicate spread",
             [this] { Process(PageCommandUtils::CreateDuplicateSpreadCmd(UIDList(SomeSpread()), fDocument)); }},
            {"section", [this] { Section(); }},
            {"new master",
             [this] {
                 // One or two pages. Every master gets the same prefix and name, so walks soon ask
                 // for a second one that is named like the first.
                 Process(PageCommandUtils::CreateNewMasterSpreadCmd(fDocument, 1 + Pick(2), PMString("M"),
                                                                    PMString("Master")));
             }},
            {"apply master",
             [this] { Process(PageCommandUtils::CreateApplyMasterSpreadCmd(UIDList(SomePage()), SomeMaster())); }},
            {"override", [this] { Override(); }},
            {"remove overrides",
             [this] { Process(PageCommandUtils::CreateRemoveLocalOverridesCmd(SomeItems(2, true))); }},
            {"new layer", [this] { Process(LayerCommandUtils::CreateNewLayerCmd(fDocument)); }},
            {"show layer",
             [this] { Process(LayerCommandUtils::CreateShowLayerCmd(UIDList(SomeLayer()), Chance(50))); }},
            {"lock layer",
             [this] { Process(LayerCommandUtils::CreateLockLayerCmd(UIDList(SomeLayer()), Chance(50))); }},
            {"delete layer", [this] { Process(LayerCommandUtils::CreateDeleteLayerCmd(UIDList(SomeLayer()))); }},
            {"active layer", [this] { Process(LayerCommandUtils::CreateSetActiveLayerCmd(SomeLayer())); }},
            {"paste copy", [this] { PasteCopy(); }},
            {"hyperlink source", [this] { HyperlinkSource(); }},
            {"hyperlink destination", [this] { HyperlinkDestination(); }},
            {"hyperlink", [this] { Hyperlink(); }},
            {"delete hyperlink object", [this] { DeleteHyperlinkObject(); }},
            {"new swatch", [this] { NewSwatch(); }},
            {"add language", [this] { AddLanguage(); }},
            {"sequence", [this] { Sequence(); }},
            {"aborted sequence", [this] { AbortedSequence(); }},
            {"rolled back sequence", [this] { RolledBackSequence(); }},
            {"marked sequence", [this] { MarkedSequence(); }},
        };
    }

    // Runs `count` actions, checking after each what a step must keep; answers false (with the
    // failure reported) at the first fault.
    bool Run(int32 count)
    {
        // State 0 is the document with nothing to undo. This holds because MakeDocument discards
        // the history; a later Run finds the map filled and keeps it.
        if (fStates.empty()) fStates[0] = Capture(DB());
        // fStep goes on from the last Run: after Run(117), Run(29) covers actions 117 to 145.
        // Action numbers in messages therefore stay unique within a walk.
        for (const int32 last = fStep + count; fStep < last; ++fStep) {
            const int32 stepsBefore = CmdUtils::GetUndoStepCount(DB());
            // A recorded state is taken as it is, which spares a capture. It can be relied on
            // because each state was compared when the history last came back to it.
            const State before = fStates.count(stepsBefore) ? fStates[stepsBefore] : Capture(DB());
            RunAction();
            // Commands inside the action report their faults through Fail, so a fault may already
            // stand here although the action itself returned normally.
            if (!fFault.empty()) return false;
            const int32 steps = CmdUtils::GetUndoStepCount(DB());
            const State after = Capture(DB());
            // An action that fails, is aborted or finds nothing to work on leaves no step. Then
            // nothing in the document may differ, or undo could never take the change back.
            if (steps == stepsBefore && !(after == before))
                return Fail("no step was left, but " + Difference(before, after) + " changed");
            // Actions only add to the history; undoing is left to the methods below.
            if (steps < stepsBefore) return Fail("the history lost steps");
            if (steps == stepsBefore) continue;
            // Steps it left below the last are not known apart; steps undone before it can no
            // longer be redone.
            std::erase_if(fStates, [&](const auto& known) { return known.first > stepsBefore; });
            // An action may leave several steps, as an image made and then placed does. Going from
            // 4 to 6, the states above 4 are dropped and only state 6 is recorded; Expect then
            // passes over step 5, for which nothing is known.
            fStates[steps] = after;
            // Names the step in the undo and redo messages, for example "12: sequence, new frame,
            // delete".
            fStepActions[steps] = std::to_string(fStep) + ": " + fTrail;
        }
        return true;
    }

    // Undoes every step, then redoes them all, comparing with the states the walk recorded.
    bool UndoAndRedoEverything()
    {
        // With 3 steps it undoes to 2, 1 and 0 and redoes to 1, 2 and 3, comparing at each stop.
        // It ends at the last step again, where Interleave and UndoSome start from.
        const int32 steps = CmdUtils::GetUndoStepCount(DB());
        for (int32 at = steps; at > 0; --at) {
            if (CmdUtils::Undo(DB()) != kSuccess) return Fail("undo of step " + std::to_string(at) + " refused");
            if (!Expect(at - 1, "after undoing step " + std::to_string(at) + " (action " + fStepActions[at] + ")"))
                return false;
        }
        // The step count and CanUndo are asked separately, so this also checks that the two agree
        // about the bottom of the history.
        if (CmdUtils::CanUndo(DB())) return Fail("a step is left to undo");
        for (int32 at = 1; at <= steps; ++at) {
            if (CmdUtils::Redo(DB()) != kSuccess) return Fail("redo of step " + std::to_string(at) + " refused");
            if (!Expect(at, "after redoing step " + std::to_string(at) + " (action " + fStepActions[at] + ")"))
                return false;
        }
        // Fail answers false, so the result is true only when nothing is left to redo.
        return !CmdUtils::CanRedo(DB()) || Fail("a step is left to redo");
    }

    // Undoes a random number of steps, so that the next action drops them from the history.
    bool UndoSome()
    {
        // The count is drawn from 0 to `at`, so anything from no step to all of them. At 10 with 3
        // drawn, steps 10, 9 and 8 are undone and the walk goes on from state 7. `at` has to be
        // declared before `count`, which uses it.
        for (int32 at = CmdUtils::GetUndoStepCount(DB()), count = Pick(at + 1); count > 0; --count, --at) {
            if (CmdUtils::Undo(DB()) != kSuccess) return Fail("undo of step " + std::to_string(at) + " refused");
            if (!Expect(at - 1, "after undoing step " + std::to_string(at))) return false;
        }
        return true;
    }

    // Undoes and redoes at random, staying within the history.
    bool Interleave(int32 moves)
    {
        // Needs at least one step in the history: with none, the first move would be a redo with
        // nothing to redo.
        const int32 steps = CmdUtils::GetUndoStepCount(DB());
        int32 at = steps;
        for (int32 move = 0; move < moves; ++move) {
            // At the last step only an undo is possible and at step 0 only a redo; in between the
            // two are equally likely. No random number is drawn at the ends.
            const bool undo = at > 0 && (at == steps || Chance(50));
            if ((undo ? CmdUtils::Undo(DB()) : CmdUtils::Redo(DB())) != kSuccess)
                return Fail("interleaved move refused");
            at += undo ? -1 : 1;
            if (!Expect(at, "interleaved at step " + std::to_string(at))) return false;
        }
        while (at < steps && CmdUtils::Redo(DB()) == kSuccess) ++at;
        // A refused redo merely stops the loop above. The document then stands at an earlier
        // state, and this comparison is what reports it.
        return Expect(steps, "back at the last step");
    }

    // Empty as long as nothing has failed; otherwise the first fault, with the seed and the
    // actions needed to replay it.
    const std::string& Fault() const { return fFault; }

private:
    using Action = std::pair<const char*, std::function<void()>>;

    IDataBase* DB() const { return fDocument.GetDataBase(); }

    // Keeps only the first fault, as later ones tend to follow from it. It always answers false,
    // so a check can end with `return Fail(...)`.
    bool Fail(const std::string& what)
    {
        if (fFault.empty())
            fFault =
                "seed " + std::to_string(fSeed) + ", action " + std::to_string(fStep) + " (" + fTrail + "): " + what;
        return false;
    }

    // Checks the page-item trees even where no state was recorded for `steps`, as after the first
    // of two steps left by one action. Only a known state is compared, so the capture is made only
    // when it is needed.
    bool Expect(int32 steps, const std::string& when)
    {
        const std::string fault = HierarchyFault(DB());
        if (!fault.empty()) return Fail(when + ": " + fault);
        auto known = fStates.find(steps);
        if (known == fStates.end()) return true;
        const State now = Capture(DB());
        return now == known->second || Fail(when + ": " + Difference(known->second, now) + " differs");
    }

    // Every choice of the walk draws from here. One draw more or less, even in a branch seldom
    // taken, shifts all choices after it and so changes the walk of that seed.
    uint32 Next()
    {
        // xorshift32: the same walk for a seed on every platform.
        fRandom ^= fRandom << 13;
        fRandom ^= fRandom >> 17;
        fRandom ^= fRandom << 5;
        // The new state is also the result. Shifts and exclusive ors turn zero into zero, so the
        // state must never become zero; from any other value it does not get there.
        return fRandom;
    }
    // Answers 0 to count - 1. For a count of 0 or less it answers 0 without drawing, so a caller
    // with an empty list has to check for that itself. The remainder is taken unsigned, since a
    // draw above the int32 range would otherwise give a negative index.
    int32 Pick(int32 count) { return count > 0 ? static_cast<int32>(Next() % static_cast<uint32>(count)) : 0; }
    // Pick(100) lies between 0 and 99, so 30 is met by 30 of the 100 values, 0 by none and 100 by
    // all.
    bool Chance(int32 percent) { return Pick(100) < percent; }
    PMReal Coordinate(int32 range) { return PMReal(Pick(range)); }

    void RunAction()
    {
        // All entries are equally likely, however small or large the action is.
        const Action& action = fActions[static_cast<size_t>(Pick(static_cast<int32>(fActions.size())))];
        // Only a top-level action starts a new trail. Those run inside a sequence are appended,
        // which gives "sequence, new frame, delete" for one step.
        if (fNesting == 0) fTrail.clear();
        fTrail += (fTrail.empty() ? "" : ", ") + std::string(action.first);
        // May come back to RunAction through one of the sequence actions; fNesting limits how
        // deep.
        action.second();
    }

    // Processes and releases `command`; a failure is cleared, as callers that go on do.
    ErrorCode Process(ICommand* made)
    {
        // Takes over the reference from the factory, so callers pass a new command and do not use
        // it afterwards.
        InterfacePtr<ICommand> command(made);
        // A factory that made no command counts as an ordinary failure. Refused commands are a
        // normal part of a walk, so the result is handed back and not reported as a fault.
        const ErrorCode result = command ? CmdUtils::ProcessCommand(command) : kFailure;
        // Without this the error of one refused command would still be set when the next one runs.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        // Checked after failed commands too, and inside open sequences, so a broken tree is
        // reported at the command that left it and not at the end of the action.
        const std::string fault = HierarchyFault(DB());
        if (!fault.empty()) Fail("after the command: " + fault);
        return result;
    }

    // Objects of the document.
    UIDList AllOf(std::initializer_list<ClassID> classes) const
    {
        // Goes through the database rather than the spreads, so objects that hang nowhere are
        // found as well. They come in the order in which the database lists its UIDs.
        UIDList found(DB());
        for (UID uid : DB()->GetUIDs())
            for (ClassID cls : classes)
                if (DB()->GetClass(uid) == cls) found.Append(uid);
        return found;
    }
    UIDList PageItems(bool placedOnly) const
    {
        UIDList items(DB());
        const UIDList all = AllOf({kSplineItemBoss, kGroupItemBoss, kImageItemBoss});
        for (int32 i = 0; i < all.Length(); ++i) {
            InterfacePtr<IHierarchy> item(all.GetRef(i), IID_IHIERARCHY);
            // An item taken out of the hierarchy is still an object of the document, only without
            // a valid parent. With placedOnly false such items can be picked too, which gives "add
            // to hierarchy" something to put back.
            if (!placedOnly || (item && item->GetParentUID().IsValid())) items.Append(all[i]);
        }
        return items;
    }
    // Draws 1 to `most` times and drops repeats: with `most` 3, the draws 5, 5 and 2 give two
    // items. The result is empty only when `from` is.
    UIDList PickFrom(const UIDList& from, int32 most)
    {
        UIDList picked(DB());
        const int32 count = from.IsEmpty() ? 0 : 1 + Pick(most);
        for (int32 i = 0; i < count; ++i) {
            const UID uid = from[Pick(from.Length())];
            if (picked.Location(uid) < 0) picked.Append(uid);
        }
        return picked;
    }
    UIDList SomeItems(int32 most, bool placedOnly) { return PickFrom(PageItems(placedOnly), most); }
    UIDList SomeOf(ClassID cls, int32 most) { return PickFrom(AllOf({cls}), most); }
    // An empty list gives the null reference. Many actions pass it on unchecked, so commands are
    // also asked to work on nothing and have to refuse or ignore it.
    UIDRef OneOf(const UIDList& from) { return from.IsEmpty() ? UIDRef::gNull : from.GetRef(Pick(from.Length())); }
    UIDRef SomeItem() { return OneOf(PageItems(true)); }
    // About one time in three an arbitrary object of the database is added, which may be a spread,
    // a story or a style. It may also be the item picked before, as this append does not look for
    // repeats.
    UIDList SomeObjects()
    {
        const std::vector<UID> all = DB()->GetUIDs();
        UIDList picked = SomeItems(1, false);
        if (Chance(30)) picked.Append(all[static_cast<size_t>(Pick(static_cast<int32>(all.size())))]);
        return picked;
    }
    UIDRef SomeSpread()
    {
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        const int32 count = spreads ? spreads->GetSpreadCount() : 0;
        return count ? UIDRef(DB(), spreads->GetNthSpreadUID(Pick(count))) : UIDRef::gNull;
    }
    // Even when there are masters, one call in five answers null, so the command is also tried
    // without one.
    UIDRef SomeMaster()
    {
        InterfacePtr<IMasterSpreadList> masters(fDocument, IID_IMASTERSPREADLIST);
        const int32 count = masters ? masters->GetMasterSpreadCount() : 0;
        return count && Chance(80) ? UIDRef(DB(), masters->GetNthMasterSpreadUID(Pick(count))) : UIDRef::gNull;
    }
    // Picks a spread first and then one of its pages, so a page on a short spread comes up more
    // often than one on a long spread.
    UIDRef SomePage()
    {
        InterfacePtr<ISpread> spread(SomeSpread(), IID_ISPREAD);
        const int32 count = spread ? spread->GetNumPages() : 0;
        return count ? UIDRef(DB(), spread->GetNthPageUID(Pick(count))) : UIDRef::gNull;
    }
    UIDRef SomeLayer()
    {
        InterfacePtr<ILayerList> layers(fDocument, IID_ILAYERLIST);
        const int32 count = layers ? layers->GetLayerCount() : 0;
        return count ? UIDRef(DB(), layers->GetNthLayerUID(Pick(count))) : UIDRef::gNull;
    }
    // A spread layer of a page's spread, a group or a frame.
    UIDRef SomeParent()
    {
        // In the other cases the parent may be a group or frame that is among the items being
        // added or pasted, which is how attempts to put an item inside itself come about.
        if (Chance(60)) return PageItemUtils::GetPageItemParent(SomePage());
        return OneOf(AllOf({kGroupItemBoss, kSplineItemBoss}));
    }
    UIDRef SomeStory()
    {
        InterfacePtr<IStoryList> stories(fDocument, IID_ISTORYLIST);
        const int32 count = stories ? stories->GetAllTextModelCount() : 0;
        return count ? stories->GetNthTextModelUID(Pick(count)) : UIDRef::gNull;
    }
    // The spline items of text frames.
    UIDList TextFrames() const
    {
        // Narrows all splines down to those whose frame data says they hold text; graphic frames
        // and plain shapes are left out.
        UIDList frames(DB());
        const UIDList splines = AllOf({kSplineItemBoss});
        for (int32 i = 0; i < splines.Length(); ++i) {
            InterfacePtr<IGraphicFrameData> frame(splines.GetRef(i), IID_IGRAPHICFRAMEDATA);
            if (frame && frame->IsTextFrame()) frames.Append(splines[i]);
        }
        return frames;
    }
    // Looks through the whole length of the story, not just its primary thread, and answers the
    // indexes in rising order.
    static std::vector<int32> AnchorsOf(const ITextModel* story)
    {
        std::vector<int32> anchors;
        for (int32 at = 0; at < story->TotalLength(); ++at)
            if (story->GetChar(at) == kTextChar_ObjectReplacement) anchors.push_back(at);
        return anchors;
    }
    // A text index of `story`, any thread (0 to TotalLength - 1), and a short range from it.
    int32 SomeIndex(const ITextModel* story) { return story ? Pick(story->TotalLength()) : 0; }
    // 0 to 3. Callers add 1 where an empty range is not wanted. Nobody clips the range to the
    // story, so a start near the end gives a range that runs past it.
    int32 SomeLength() { return Pick(4); }
    WideString SomeText()
    {
        // The paragraph end, the anchor character and the two control characters are as likely as
        // each letter, so even short texts often change paragraphs or carry an anchor that has no
        // item.
        static const char16_t kUnits[] = {u'a', u'b', u' ', u'\r', kTextChar_ObjectReplacement, 0x001C, 0x001D, u'z'};
        std::u16string text;
        // Counting down to 0 inclusive gives 1 to 5 units, never an empty text.
        for (int32 i = Pick(5); i >= 0; --i) text += kUnits[Pick(static_cast<int32>(std::size(kUnits)))];
        return WideString(text);
    }
    // The left edge lies between 0 and 399 and the width between 10 and 209, with the height drawn
    // like the width, so a rectangle is never empty or turned over.
    PMRect SomeRect()
    {
        const PMReal left = Coordinate(400), top = Coordinate(600);
        return PMRect(left, top, left + 10 + Coordinate(200), top + 10 + Coordinate(200));
    }

    void NewFrame() { Process(PageItemUtils::CreateNewPageItemCmd(SomeParent(), SomeRect())); }
    // StoryUtils processes its own commands, so this does not go through Process and has to clear
    // the error code itself.
    void NewTextFrame()
    {
        const UIDRef page = SomePage();
        if (page.GetDataBase()) StoryUtils::CreateTextFrame(page, SomeRect());
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
    void ThreadFrame()
    {
        // Both are drawn before either is checked, so the number of draws does not depend on the
        // story being found. The last argument of the call below is -1, 0 or 1.
        const UIDRef story = SomeStory(), page = SomePage();
        if (story.GetDataBase() && page.GetDataBase())
            StoryUtils::CreateTextFrame(page, SomeRect(), story.GetUID(), Pick(3) - 1);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
    void Arrange()
    {
        // The 4 drawn below has to follow the length of this table.
        static const ClassID kArrange[] = {kBringToFrontCmdBoss, kBringForwardCmdBoss, kSendBackwardCmdBoss,
                                           kSendToBackCmdBoss};
        Process(PageItemCommandUtils::CreateArrangeCmd(kArrange[Pick(4)], SomeItems(2, true)));
    }
    void MoveToSpread() { Process(PageItemCommandUtils::CreateMoveToSpreadCmd(SomeItems(2, true), SomeSpread())); }
    // The two items are drawn independently, so an item may be asked to replace itself, its parent
    // or something it holds.
    void Replace()
    {
        Process(PageItemCommandUtils::CreateReplacePageItemCmd(SomeItem(), OneOf(PageItems(false)), Chance(50)));
    }
    // Items that hang nowhere and items already placed are both offered, so the command meets a
    // second parent for an item as well as a first one.
    void AddToHierarchy()
    {
        Process(HierarchyUtils::CreateAddToHierarchyCmd(SomeItems(2, false), SomeParent(), Pick(3) - 1));
    }
    void TransformItems()
    {
        using namespace Transform;
        // All three values are built before one is chosen, so the draws are the same whichever is
        // used. The move lies between -20 and 19 each way, the turn is a multiple of 45 up to 315,
        // and the scale is 0.5, 1.0 or 1.5 in one direction only.
        const TransformValue values[] = {TransformValue::TranslateBy(Coordinate(40) - 20, Coordinate(40) - 20),
                                         TransformValue::RotateBy(Coordinate(8) * 45),
                                         TransformValue::ScaleBy(0.5 + Coordinate(3) / 2, 1.0)};
        Utils<ITransformFacade>()->TransformItems(SomeItems(2, true), PasteboardCoordinates(), TransformOrigin(),
                                                  values[Pick(3)]);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
    // The new width and height are drawn from 5 to 304 without regard to the old shape, so
    // proportions change and no side becomes zero.
    void Resize()
    {
        Utils<IGeometryFacade>()->ResizeItems(SomeItems(2, true), Transform::PasteboardCoordinates(),
                                              Geometry::kPathBounds, Transform::TransformOrigin(),
                                              Geometry::ResizeValue::To(5 + Coordinate(300), 5 + Coordinate(300)));
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
    void Stroke()
    {
        Process(Utils<IGraphicAttributeUtils>()->CreateStrokeWeightCmd(SomeItems(2, true), Coordinate(6)));
    }
    void TextInset()
    {
        // Any spline may be drawn, not only text frames, so the command also meets items that hold
        // no text.
        ICommand* command = CmdUtils::CreateCommand(kSetTextInsetCmdBoss, UIDList(OneOf(AllOf({kSplineItemBoss}))));
        InterfacePtr<ITextInset> data(command, IID_ITEXTINSET);
        if (data) data->SetInset(PMRect(Coordinate(6), Coordinate(6), Coordinate(6), Coordinate(6)));
        Process(command);
    }
    void Columns()
    {
        // Aims at the outer spline or at the text item within it, as the command may be handed
        // either. The number of columns is 1 to 3.
        ICommand* command = CmdUtils::CreateCommand(kChangeNumOfColumnsCmdBoss,
                                                    UIDList(OneOf(AllOf({kSplineItemBoss, kMultiColumnItemBoss}))));
        InterfacePtr<ITextColumns> data(command, IID_ITEXTCOLUMNS);
        if (data) data->SetNumberOfColumns(1 + Pick(3));
        Process(command);
    }
    void PlaceImage()
    {
        // Held here and processed directly, because the new image is read from the command's item
        // list afterwards. Process would already have released it.
        InterfacePtr<ICommand> make(FrameUtils::CreateNewImageItemCmd(DB(), 10 + Pick(50), 10 + Pick(50)));
        if (Chance(50)) {  // the image and its placing as one step
            // Open until the return below, so making and placing undo together. The error code is
            // cleared while it is still open.
            CmdUtils::SequenceContext sequence;
            if (CmdUtils::ProcessCommand(make) == kSuccess)
                Process(FrameUtils::CreatePlaceItemInFrameCmd(make->GetItemListReference().GetRef(0), SomeItem()));
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            return;
        }
        // Without a sequence the two commands leave two steps. Run records only the state after
        // the second.
        if (CmdUtils::ProcessCommand(make) == kSuccess)
            Process(FrameUtils::CreatePlaceItemInFrameCmd(make->GetItemListReference().GetRef(0), SomeItem()));
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
    // The five commands take the same item list and no further data. The 5 drawn below has to
    // follow the length of the table.
    void Fit()
    {
        static const ClassID kFits[] = {kFitFrameToContentCmdBoss, kFitContentToFrameCmdBoss, kFitContentPropCmdBoss,
                                        kCenterContentInFrameCmdBoss, kContentAwareFitCmdBoss};
        Process(CmdUtils::CreateCommand(kFits[Pick(5)], SomeItems(2, true)));
    }
    void ScriptLabel()
    {
        ICommand* command = CmdUtils::CreateCommand(kSetScriptLabelCmdBoss, SomeItems(2, true));
        InterfacePtr<ISetScriptLabelCmdData> data(command, IID_ISETSCRIPTLABELCMDDATA);
        if (data) data->Set(PMString(Chance(50) ? "key" : ""), PMString(std::to_string(Pick(9)).c_str()));
        Process(command);
    }
    void BlackBox()
    {
        Utils<IBlackBoxCommands> commands;
        const UIDRef item = SomeItem();
        // Only three keys are used, so entries are soon overwritten and removals often meet one
        // that exists.
        const uint32 key = 0x5000 + static_cast<uint32>(Pick(3));
        if (Chance(60)) {
            commands->AddEntry(item, key,
                               std::vector<uint8>(static_cast<size_t>(Pick(6)), static_cast<uint8>(Pick(256))));
        } else {
            commands->RemoveEntry(item, key);
        }
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }

    // A copy of some story's text, with its formatting, pasted into some story.
    void PasteCopy()
    {
        // Source and target are drawn independently and may be the same story. The target is asked
        // from the object of `commands`, so the paste index belongs to the story that receives the
        // text.
        InterfacePtr<ITextModel> source(SomeStory(), IID_ITEXTMODEL);
        InterfacePtr<ITextModelCmds> commands(SomeStory(), IID_ITEXTMODELCMDS);
        InterfacePtr<ITextModel> target(commands, IID_ITEXTMODEL);
        boost::shared_ptr<TextScrap> scrap;
        // CopyRange fills the scrap only on success, and the range may run past the end of the
        // story, so nothing is pasted after a refusal.
        if (source && commands && source->CopyRange(SomeIndex(source), 1 + SomeLength(), scrap) == kSuccess)
            Process(commands->PasteCmd(SomeIndex(target), scrap));
    }
    // Answers the invalid UID when the list is empty. Only the callers that need a real object
    // check for it.
    UID SomeHyperlinkObject(IHyperlinkTable::List list)
    {
        InterfacePtr<IHyperlinkTable> table(fDocument, IID_IHYPERLINKTABLE);
        const int32 count = table ? table->Count(list) : 0;
        return count ? table->GetNth(list, Pick(count)) : kInvalidUID;
    }
    void HyperlinkSource()
    {
        const UIDRef story = SomeStory();
        InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
        // The source covers 1 to 4 characters. With just two names, clashes come up after a few
        // calls.
        const int32 start = SomeIndex(text);
        Process(Utils<IHyperlinkUtils>()->CreateTextSourceCmd(story, start, start + 1 + SomeLength(),
                                                              PMString(Chance(50) ? "a" : "b")));
    }
    ErrorCode HyperlinkDestination()
    {
        Utils<IHyperlinkUtils> hyperlinks;
        // Six names for all three kinds of destination, so a name is soon asked for twice, often
        // by another kind than the one that holds it.
        const PMString name(("d" + std::to_string(Pick(6))).c_str());
        switch (Pick(3)) {
            case 0:
                return Process(hyperlinks->CreateURLDestinationCmd(DB(), name, PMString("https://example.org")));
            case 1:
                return Process(hyperlinks->CreatePageDestinationCmd(DB(), name, SomePage().GetUID()));
            default: {
                const UIDRef story = SomeStory();
                InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
                return Process(hyperlinks->CreateTextAnchorCmd(story, SomeIndex(text), name));
            }
        }
    }
    ErrorCode Hyperlink()
    {
        Utils<IHyperlinkUtils> hyperlinks;
        const UID destination = SomeHyperlinkObject(IHyperlinkTable::kDestinations);
        // Three calls in ten make a bookmark. When there is a link, four in ten of the rest turn
        // it to another destination, so 28 of 100 calls do that and 42 make a new link.
        if (Chance(30))
            return Process(hyperlinks->CreateBookmarkCmd(UIDRef(DB(), destination), PMString(Chance(50) ? "m" : "n")));
        // Checked for validity before the chance is drawn, so a document without links always gets
        // a new one here.
        const UID link = SomeHyperlinkObject(IHyperlinkTable::kHyperlinks);
        if (link.IsValid() && Chance(40)) return Process(hyperlinks->SetHyperlinkDestinationCmd(UIDRef(DB(), link), destination));
        return Process(hyperlinks->CreateHyperlinkCmd(UIDRef(DB(), SomeHyperlinkObject(IHyperlinkTable::kSources)),
                                                      destination, PMString("link")));
    }
    void DeleteHyperlinkObject()
    {
        // The cast relies on the lists being numbered from 0 to 3. Sources and destinations still
        // used by a link are drawn as well, so deleting has to deal with what refers to them.
        const UID object = SomeHyperlinkObject(static_cast<IHyperlinkTable::List>(Pick(4)));
        if (object.IsValid()) Process(Utils<IHyperlinkUtils>()->DeleteCmd(UIDRef(DB(), object)));
    }
    void NewSwatch()
    {
        ISwatch::Color color;
        color.fModel = Chance(50) ? ISwatch::kRGB : ISwatch::kCMYK;
        // The same range, 0 to 119, is used for every value in both colour models.
        for (double& value : color.fValues) value = Pick(120);
        Process(SwatchUtils::CreateNewSwatchCmd(DB(), PMString(("s" + std::to_string(Pick(5))).c_str()), color));
    }
    void AddLanguage()
    {
        // The languages come from the application, not from the document. Nothing keeps one from
        // being drawn again, so adding a language the document already has is tried too.
        InterfacePtr<ILanguageList> languages(LanguageUtils::QueryApplicationLanguageList());
        InterfacePtr<ILanguage> language(languages ? languages->QueryNthLanguage(Pick(languages->CountLanguages())) : nullptr);
        if (language) Process(LanguageUtils::CreateAddLanguageCmd(DB(), language));
    }

    void InsertText()
    {
        InterfacePtr<ITextModelCmds> commands(SomeStory(), IID_ITEXTMODELCMDS);
        // Asked from the same object as `commands`, so the index below fits the story that is
        // changed. SomeIndex answers 0 for a null story.
        InterfacePtr<ITextModel> story(commands, IID_ITEXTMODEL);
        if (commands) Process(commands->InsertCmd(SomeIndex(story), boost::make_shared<WideString>(SomeText())));
    }
    void DeleteText()
    {
        InterfacePtr<ITextModelCmds> commands(SomeStory(), IID_ITEXTMODELCMDS);
        InterfacePtr<ITextModel> story(commands, IID_ITEXTMODEL);
        // 1 to 4 characters from any index, so the deletion may cover an anchor, a paragraph end
        // or the last character of the story.
        if (commands) Process(commands->DeleteCmd(SomeIndex(story), 1 + SomeLength()));
    }
    void ReplaceText()
    {
        // The length may be 0, which makes the replacement a plain insertion.
        InterfacePtr<ITextModelCmds> commands(SomeStory(), IID_ITEXTMODELCMDS);
        InterfacePtr<ITextModel> story(commands, IID_ITEXTMODEL);
        if (commands)
            Process(commands->ReplaceCmd(SomeIndex(story), SomeLength(), boost::make_shared<WideString>(SomeText()),
                                         nullptr, Chance(50)));
    }
    void ReplaceMany()
    {
        InterfacePtr<ITextModelCmds> commands(SomeStory(), IID_ITEXTMODELCMDS);
        InterfacePtr<ITextModel> story(commands, IID_ITEXTMODEL);
        if (!commands) return;
        auto list = boost::make_shared<ITextModelCmds::ReplacementList>();
        // One to three entries, neither sorted nor kept apart: all indexes refer to the story
        // before the command, and ranges may overlap. About a third carry no text and so only
        // delete.
        for (int32 i = Pick(3); i >= 0; --i)
            list->push_back({SomeIndex(story), SomeLength(), Chance(70) ? SomeText() : WideString()});
        Process(commands->ReplaceCmd(list));
    }
    void ApplyAttribute()
    {
        InterfacePtr<ITextModelCmds> commands(SomeStory(), IID_ITEXTMODELCMDS);
        InterfacePtr<ITextModel> story(commands, IID_ITEXTMODEL);
        if (!commands) return;
        // The attribute and the strand are drawn independently, so a character attribute may also
        // be applied to the paragraph strand. The point size lies between 6 and 25.
        auto list = boost::make_shared<AttributeBossList>();
        list->ApplyAttribute(Chance(50) ? TestAttributes::PointSize(6 + Pick(20))
                                        : TestAttributes::FontStyle(Chance(50) ? "Bold" : "Italic"));
        Process(commands->ApplyCmd(SomeIndex(story), SomeLength(), list,
                                   Chance(70) ? kCharAttrStrandBoss : kParaAttrStrandBoss));
    }
    void ClearOverrides()
    {
        InterfacePtr<ITextModelCmds> commands(SomeStory(), IID_ITEXTMODELCMDS);
        InterfacePtr<ITextModel> story(commands, IID_ITEXTMODEL);
        if (commands) Process(commands->ClearOverridesCmd(SomeIndex(story), 1 + SomeLength()));
    }
    // Both stories are drawn from the same list, so the text may be moved within one story, even
    // to an index inside the moved range.
    void MoveText()
    {
        const UIDRef from = SomeStory(), to = SomeStory();
        InterfacePtr<ITextModel> source(from, IID_ITEXTMODEL), destination(to, IID_ITEXTMODEL);
        if (!source || !destination) return;
        // Around an anchor character, half of the time: its item goes along.
        const std::vector<int32> anchors = AnchorsOf(source);
        // Starts at the anchor or one before it. For an anchor at 6, a start of 5 with length 1
        // stops short of it, while length 2 or more takes it along.
        const int32 start = !anchors.empty() && Chance(50)
                                ? anchors[static_cast<size_t>(Pick(static_cast<int32>(anchors.size())))] - Pick(2)
                                : SomeIndex(source);
        Process(Utils<ITextUtils>()->QueryMoveTextCmd(from, start, 1 + SomeLength(), to, SomeIndex(destination)));
    }
    // Moves the anchor character of an anchored item into another story: half of the time the
    // story of a text frame the item is or holds, which would hang the item inside itself.
    void MoveAnAnchor()
    {
        const UIDRef anchor = OneOf(AllOf({kInlineBoss}));
        InterfacePtr<IOwnedItem> owned(anchor, IID_IOWNEDITEM);
        InterfacePtr<IHierarchy> hierarchy(anchor, IID_IHIERARCHY);
        if (!owned || !hierarchy) return;
        UIDList inside(DB());
        // Collects the text frames at or below the anchored item. If there are none, `shown` is
        // null and some story is taken instead.
        hierarchy->GetDescendents(&inside, IID_IMULTICOLUMNTEXTFRAME);
        InterfacePtr<IMultiColumnTextFrame> shown(OneOf(inside), IID_IMULTICOLUMNTEXTFRAME);
        const UIDRef to = shown && Chance(50) ? shown->GetTextModelRef() : SomeStory();
        InterfacePtr<ITextModel> destination(to, IID_ITEXTMODEL);
        // The range is the one anchor character, found through the item's own record of its story
        // and index.
        if (destination)
            Process(Utils<ITextUtils>()->QueryMoveTextCmd(UIDRef(DB(), owned->GetTextModelUID()), owned->GetTextIndex(),
                                                          1, to, SomeIndex(destination)));
    }
    void Note()
    {
        const UIDRef story = SomeStory();
        InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
        // The note's text comes from SomeText too, so it may itself contain paragraph ends and
        // anchor characters.
        if (model) Process(NoteUtils::CreateNoteCmd(story, SomeIndex(model), SomeText(), Chance(50)));
    }
    // Anchors an item at an anchor character of a story: that of a story some frame shows in
    // half of the cases, so that loops are tried often.
    void Anchor()
    {
        const UIDRef story = SomeStory();
        InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
        if (!model) return;
        const std::vector<int32> anchors = AnchorsOf(model);
        // A story without anchor characters gets some text inserted instead, possibly into another
        // story. That text may bring the character with it, so later calls find a place to anchor
        // at.
        if (anchors.empty()) return InsertText();
        ICommand* command = CmdUtils::CreateCommand(kChangeILGCmdBoss, UIDList(story));
        InterfacePtr<IRangeData> range(command, IID_IRANGEDATA);
        InterfacePtr<IUIDData> target(command, IID_IUIDDATA);
        const int32 at = anchors[static_cast<size_t>(Pick(static_cast<int32>(anchors.size())))];
        // Start and end are the same: the range names the position of the anchor, not a stretch of
        // text.
        if (range) range->Set(at, at, 0);
        if (target) target->Set(Chance(50) ? OneOf(TextFrames()) : SomeItem());
        Process(command);
    }
    void AnchoredSettings()
    {
        const UIDRef anchor = OneOf(AllOf({kInlineBoss}));
        InterfacePtr<IAnchoredObjectData> current(anchor, IID_IANCHOREDOBJECTDATA);
        if (!current) return;
        ICommand* command = CmdUtils::CreateCommand(kChangeAnchoredObjectDataCmdBoss, UIDList(anchor));
        InterfacePtr<IAnchoredObjectData> data(command, IID_IANCHOREDOBJECTDATA);
        InterfacePtr<IIntData> mask(command, IID_IINTDATA);
        if (data && mask) {
            // The current settings are copied first and only the offsets replaced. The mask names
            // just these two, so the command is told to change nothing else.
            data->CopyFrom(current);
            data->SetXOffset(Coordinate(20));
            data->SetYOffset(Coordinate(20));
            mask->Set(IAnchoredObjectData::kChangeXOffset | IAnchoredObjectData::kChangeYOffset);
        }
        Process(command);
    }

    void NewTable() { Process(TableUtils::CreateNewTableCmd(SomeStory(), 1 + Pick(3), 1 + Pick(3))); }
    UIDRef SomeTable() { return OneOf(AllOf({kTableModelBoss})); }
    // The anchor character, the table and its anchor in one sequence.
    void AnchoredTable()
    {
        const UIDRef story = SomeStory();
        InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
        // Drawn from the primary thread only, unlike SomeIndex, so a table is never anchored in a
        // cell, a note or another thread of the story.
        if (model) TableAnchorUtils::CreateAnchoredTable(story, Pick(model->GetPrimaryStoryThreadSpan()), 1 + Pick(3), 1 + Pick(2));
    }
    void ResizeRows()
    {
        const UIDRef table = SomeTable();
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        // Takes 1 to all rows counted from the top and a height between 5 and 44.
        if (model) Process(TableCommandUtils::CreateResizeRowsCmd(table, 0, 1 + Pick(model->GetTotalRows().count), 5.0 + Pick(40)));
    }
    void InsertRows()
    {
        const UIDRef table = SomeTable();
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        // The row may be one past the last, as Pick gets the count plus one: with 3 rows it
        // answers 0 to 3. The position is cast from 0 or 1.
        if (model)
            Process(TableCommandUtils::CreateInsertRowsCmd(table, Pick(model->GetTotalRows().count + 1), 1 + Pick(2),
                                                           static_cast<Tables::ERelativePosition>(Pick(2))));
    }
    void MergeCells()
    {
        const UIDRef table = SomeTable();
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        if (!model) return;
        // The corner lies in the table, but the far bounds may pass its edge. At 0,0 the draws 1
        // and 0 give two rows by one column; the draws 0 and 0 give a single cell, with nothing to
        // merge.
        const int32 top = Pick(model->GetTotalRows().count), left = Pick(model->GetTotalCols().count);
        Process(
            TableCommandUtils::CreateMergeCellsCmd(table, GridArea(top, left, top + 1 + Pick(2), left + 1 + Pick(2))));
    }
    // Columns inserted before or after one, a cell split one way or the other, a cell's inset, or the
    // table turned into text (when it stands in text).
    void TableChange()
    {
        const UIDRef table = SomeTable();
        // The table is not checked here: in a document without one, the commands get the null
        // reference.
        switch (Pick(4)) {
            case 0:
                Process(TableCommandUtils::CreateInsertColsCmd(table, 0, 1, static_cast<Tables::ERelativePosition>(Pick(2))));
                break;
            case 1:
                // Row and column are 0 or 1 whatever the size of the table, so a cell outside a
                // table with one row or column is tried as well.
                Process(TableCommandUtils::CreateSplitCellCmd(table, GridAddress(Pick(2), Pick(2)), Pick(2)));
                break;
            case 2:
                Process(TableCommandUtils::CreateApplyCellAttributeCmd(
                    table, GridArea(0, 0, 1, 1),
                    ITableCellAttributes::StrokeAttribute(ITableCellAttributes::kInset, ITableCellAttributes::kLeftEdge),
                    PMString("4", PMString::kDontTranslateDuringCall)));
                break;
            default:
                Process(TableCommandUtils::CreateTableToTextCmd(table));
                break;
        }
    }

    IStyleInfo::StyleKind SomeStyleKind()
    {
        return Chance(50) ? IStyleInfo::kParagraphStyle : IStyleInfo::kCharacterStyle;
    }
    // The invalid UID comes back when there is no style of the kind, and callers pass it on to the
    // commands.
    UID SomeStyle(IStyleInfo::StyleKind kind)
    {
        InterfacePtr<IStyleGroupManager> manager(StyleUtils::QueryStyleGroupManager(DB(), kind));
        const int32 count = manager ? manager->GetStyleCount() : 0;
        return count ? manager->GetNthStyleUID(Pick(count)) : kInvalidUID;
    }
    UID SomeGroup(IStyleInfo::StyleKind kind)
    {
        UIDList groups(DB());
        const UIDList all = AllOf({kStyleGroupBoss});
        for (int32 i = 0; i < all.Length(); ++i) {
            InterfacePtr<IStyleGroupHierarchy> group(all.GetRef(i), IID_ISTYLEGROUPHIERARCHY);
            InterfacePtr<IStyleGroupManager> manager(StyleUtils::QueryStyleGroupManager(DB(), kind));
            if (group && manager && group->GetNodeKind() == IStyleGroupHierarchy::kGroupNode) groups.Append(all[i]);
        }
        // Half of the calls ask for no group. Without any groups OneOf gives the null reference,
        // which comes to the same.
        return Chance(50) ? OneOf(groups).GetUID() : kInvalidUID;
    }
    // Six names shared by new and renamed styles of both kinds, so clashes are frequent.
    PMString SomeName() { return PMString(("Style " + std::to_string(Pick(6))).c_str()); }
    void NewStyle()
    {
        const IStyleInfo::StyleKind kind = SomeStyleKind();
        AttributeBossList attributes;
        attributes.ApplyAttribute(TestAttributes::PointSize(8 + Pick(10)));
        // The group is left out in at least half of the calls and the base style in about half, so
        // styles also appear at the top level and based on nothing.
        Process(StyleUtils::CreateNewStyleCmd(DB(), kind, SomeName(), SomeGroup(kind),
                                              Chance(50) ? SomeStyle(kind) : kInvalidUID, &attributes));
    }
    void NewStyleGroup()
    {
        const IStyleInfo::StyleKind kind = SomeStyleKind();
        // The parent may be a group made earlier, so groups nest over the course of a walk.
        Process(StyleUtils::CreateNewStyleGroupCmd(DB(), kind, PMString(("Group " + std::to_string(Pick(4))).c_str()),
                                                   SomeGroup(kind)));
    }
    // One command renames, sets a font style, may clear the point size and may change the base
    // style. The base is drawn from the same styles, so a style may be asked to be based on itself
    // or on one that is based on it.
    void EditStyle()
    {
        const IStyleInfo::StyleKind kind = SomeStyleKind();
        AttributeBossList attributes, cleared;
        attributes.ApplyAttribute(TestAttributes::FontStyle(Chance(50) ? "Bold" : "Regular"));
        if (Chance(30)) cleared.ApplyAttribute(TestAttributes::PointSize(12));
        Process(StyleUtils::CreateEditStyleCmd(UIDRef(DB(), SomeStyle(kind)), SomeName(),
                                               Chance(50) ? SomeStyle(kind) : kInvalidUID, &attributes, &cleared));
    }
    // The strand follows the style kind here, so the two always match. The two chances at the end
    // are drawn anew in each call.
    void ApplyStyle()
    {
        const IStyleInfo::StyleKind kind = SomeStyleKind();
        InterfacePtr<ITextModelCmds> commands(SomeStory(), IID_ITEXTMODELCMDS);
        InterfacePtr<ITextModel> story(commands, IID_ITEXTMODEL);
        if (commands)
            Process(
                commands->ApplyStyleCmd(SomeIndex(story), SomeLength(), SomeStyle(kind),
                                        kind == IStyleInfo::kParagraphStyle ? kParaAttrStrandBoss : kCharAttrStrandBoss,
                                        Chance(50), Chance(30)));
    }

    void Section()
    {
        if (Chance(30)) {
            Process(PageCommandUtils::CreateRemoveSectionCmd(UIDList(SomePage())));
            return;
        }
        SectionNumbering numbering;
        numbering.fPrefix = PMString(Chance(50) ? "A-" : "");
        // Half of the sections continue the numbering; the others start between 1 and 9.
        numbering.fStartNumber = Chance(50) ? SectionNumbering::kContinueNumbering : 1 + Pick(9);
        // The cast relies on the styles being numbered from 0 to 4.
        numbering.fStyle = static_cast<SectionNumbering::Style>(Pick(5));
        Process(PageCommandUtils::CreateNewSectionCmd(UIDList(SomePage()), numbering));
    }
    void Override()
    {
        const UIDRef page = SomePage();
        Utils<IMasterItemUtils> masters;
        if (!page.GetDataBase() || !masters) return;
        // A page without master items gives an empty list, which goes to the command as it is.
        Process(PageCommandUtils::CreateOverrideMasterPageItemCmd(PickFrom(masters->GetMasterItems(page), 2), page));
    }

    // A few actions as one step; now and then one of them a sequence itself.
    void Sequence()
    {
        // Allows three levels. At the third, the count becomes 4, is put back to 3, and the action
        // does nothing, although its name is already in the trail. Without a limit a sequence
        // could go on opening sequences inside itself.
        if (++fNesting > 3) return static_cast<void>(--fNesting);
        {
            const PMString name("Random Sequence");
            // Closed by the end of this block, before fNesting goes down. At the top level all
            // that ran inside then counts as one step.
            CmdUtils::SequenceContext sequence(name);
            for (int32 i = 1 + Pick(4); i > 0 && fFault.empty(); --i) RunAction();
        }
        --fNesting;
    }
    // A few actions in an abortable sequence that is aborted: they leave nothing.
    void AbortedSequence()
    {
        if (++fNesting > 3) return static_cast<void>(--fNesting);
        // Nothing is compared here. At the top level Run does so, as it finds no new step and asks
        // that the state is unchanged.
        IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
        for (int32 i = 1 + Pick(4); i > 0 && fFault.empty(); --i) RunAction();
        CmdUtils::AbortCommandSequence(sequence);
        --fNesting;
    }
    // A few actions, a mark, a few more rolled back to the mark, then the sequence ends.
    void RolledBackSequence()
    {
        if (++fNesting > 3) return static_cast<void>(--fNesting);
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        // May run no action at all. If nothing else remains after the rollback, the sequence ends
        // empty, and Run then checks that the document did not change.
        for (int32 i = Pick(3); i > 0 && fFault.empty(); --i) RunAction();
        const CmdUtils::SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
        for (int32 i = 1 + Pick(3); i > 0 && fFault.empty(); --i) RunAction();
        // Everything since the mark goes, including nested sequences that have already ended. What
        // ran before the mark stays in the step.
        CmdUtils::RollBackCommandSequence(sequence, mark);
        CmdUtils::EndCommandSequence(sequence);
        --fNesting;
    }

    // Inside one abortable sequence: a mark, a few actions (now and then a sequence editing a
    // style among them), a second mark, more, back to the second mark, a few, back to the
    // first, more; then the sequence ends or is aborted. Each rollback gives back the state
    // at its mark whole, the abort the state before the sequence.
    void MarkedSequence()
    {
        if (++fNesting > 3) return static_cast<void>(--fNesting);
        // Taken before the sequence opens and compared after an abort. This is checked here at
        // every level, while Run only sees the result of the outermost action.
        const State before = Capture(DB());
        IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
        const auto runSome = [this](int32 count) {
            for (; count > 0 && fFault.empty(); --count) {
                // One time in five a style edit and one action run in a sequence of their own.
                // This does not raise fNesting, so it stays possible at the deepest level.
                if (!Chance(20)) {
                    RunAction();
                    continue;
                }
                fTrail += ", style sequence";
                // Ends with each pass of the loop, so the rollback that follows has to undo a
                // nested sequence that is already closed.
                CmdUtils::SequenceContext styles(PMString("Style Sequence"));
                EditStyle();
                RunAction();
            }
        };
        const auto rollBack = [&](CmdUtils::SequenceMark mark, const State& atMark, const char* which) {
            // After a fault the document may be in any state, and comparing it would only report
            // consequences.
            if (!fFault.empty()) return;
            fTrail += std::string(", back to the ") + which + " mark";
            if (CmdUtils::RollBackCommandSequence(sequence, mark) != kSuccess)
                return static_cast<void>(Fail(std::string("rolling back to the ") + which + " mark refused"));
            const State now = Capture(DB());
            if (!(now == atMark))
                Fail(std::string("back at the ") + which + " mark, " + Difference(atMark, now) + " differs");
        };
        runSome(Pick(3));
        // The state is captured right after the mark is set, with no action in between, so that
        // the two describe the same moment.
        const CmdUtils::SequenceMark first = CmdUtils::SetSequenceMark(sequence);
        fTrail += ", first mark";
        const State atFirst = Capture(DB());
        runSome(1 + Pick(4));
        const CmdUtils::SequenceMark second = CmdUtils::SetSequenceMark(sequence);
        fTrail += ", second mark";
        const State atSecond = Capture(DB());
        runSome(1 + Pick(4));
        // Takes back only what ran after the second mark; the actions between the marks stay.
        rollBack(second, atSecond, "second");
        runSome(3);
        // Takes back the actions between the marks and those run since the last rollback. It also
        // shows that an earlier rollback has not spoiled an older mark.
        rollBack(first, atFirst, "first");
        // Whatever runs here joins the actions from before the first mark in the final step, so a
        // later undo meets a sequence whose middle was rolled back.
        runSome(Pick(4));
        if (Chance(50)) {
            fTrail += ", aborted";
            CmdUtils::AbortCommandSequence(sequence);
            const State now = Capture(DB());
            if (fFault.empty() && !(now == before)) Fail("after the abort, " + Difference(before, now) + " differs");
        } else {
            // No comparison here: Run records the resulting state, and undoing and redoing check
            // it later.
            CmdUtils::EndCommandSequence(sequence);
        }
        --fNesting;
    }

    // Kept for the messages only, as fRandom moves on with each draw.
    uint32 fSeed;
    // The state of the generator; must not be zero.
    uint32 fRandom;
    UIDRef fDocument;
    std::vector<Action> fActions;
    // Holds no entry for steps that an action left below its last one. Entries above the current
    // step are dropped as soon as a new step replaces them.
    std::map<int32, State> fStates;  // by the number of steps to undo
    // Counts the actions over all calls of Run.
    int32 fStep = 0;
    // The number of sequence actions now open, 0 at the top level. Each of them has to lower it
    // again on every way out.
    int32 fNesting = 0;
    std::map<int32, std::string> fStepActions;  // by step: the action that left it
    std::string fTrail;                         // the actions of the current top-level action, nested ones included
    // Set once, by Fail. The loops inside the sequences stop as soon as it is not empty.
    std::string fFault;
};

class RandomCommandTest : public HostTestFixture {
protected:
    RandomCommandTest() : HostTestFixture("random") {}

    void SetUp() override
    {
        // Script labels are the scripting module's: asking for its resources loads it.
        ASSERT_TRUE(&ScriptingSetup::GetResources());
        MakeSandbox();
        StartHost({}, true);
    }
    void TearDown() override
    {
        // The host stops first, so that nothing of it still uses files in the sandbox. The error
        // code is cleared for the next test.
        StopHost();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        RemoveSandbox();
    }

    // Three pages; a story threaded through two frames with anchor characters, a second
    // story with one, a graphic frame, a paragraph style.
    static UIDRef MakeDocument()
    {
        DocumentBuilder builder;
        builder.Pages(3, 2)
            .TextFrame(0, PMRect(36, 36, 300, 300),
                       WideString(std::u16string_view(u"Intro \uFFFC text\rsecond \uFFFC")))
            .ThreadedFrame(1, PMRect(36, 36, 300, 300))
            .TextFrame(2, PMRect(36, 36, 300, 200), WideString(std::u16string_view(u"\uFFFC other")));
        const UIDRef document = builder.Build();
        if (!document.GetDataBase()) return document;
        // The graphic frame goes under the same parent as the first text frame and so becomes its
        // sibling.
        InterfacePtr<IHierarchy> frame(builder.GetFrame(0), IID_IHIERARCHY);
        FrameUtils::CreateSpline(UIDRef(document.GetDataBase(), frame->GetParentUID()), PMRect(350, 50, 420, 120));
        StyleUtils::CreateStyle(document.GetDataBase(), IStyleInfo::kParagraphStyle, PMString("Body"));
        // Building the document left steps of its own. Without this the walk would record its
        // starting state under 0 while the history already counts more, and undoing would go back
        // past the start.
        CmdUtils::DiscardHistory(document.GetDataBase());
        return document;
    }

    // Walks `seed` for 50 to 200 actions; every check; then the file round trip.
    void WalkSeed(uint32 seed)
    {
        // Names the seed in every failure reported below, those of the file round trip included.
        SCOPED_TRACE("seed " + std::to_string(seed));
        const UIDRef document = MakeDocument();
        ASSERT_TRUE(document.GetDataBase());
        Walk walk(seed, document);
        // The remainder lies between 0 and 150. Seed 1 gives 7919 % 151 = 67 and so 117 actions,
        // seed 2 gives 184 and seed 3 gives 100.
        const int32 actions = 50 + static_cast<int32>(seed * 7919u % 151u);
        // The order matters: the first four parts end at the last step, UndoSome goes back from
        // there, and the shorter second Run then replaces the undone steps with new ones. The last
        // part checks this mixed history. The first failure ends the chain.
        const bool held = walk.Run(actions) && walk.UndoAndRedoEverything() && walk.Interleave(30) && walk.UndoSome() &&
                          walk.Run(actions / 4) && walk.UndoAndRedoEverything();
        ASSERT_TRUE(held) << walk.Fault();

        const IDFile file(fSandbox / ("walk-" + std::to_string(seed) + ".tzdoc"));
        ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(document, file), kSuccess);
        // Captured after saving, so anything the save itself changes in the document is part of
        // what is compared.
        const State saved = Capture(document.GetDataBase());
        // Closed before it is opened again, so that the second state is read from the file and not
        // from the document in memory.
        ASSERT_EQ(DocumentManager::Get().CloseDocument(document), kSuccess);
        UIDRef reopened;
        ASSERT_EQ(DocumentManager::Get().OpenDocument(file, &reopened), kSuccess);
        const State read = Capture(reopened.GetDataBase());
        // Does not end the walk, so the tree is still checked and the document closed when the
        // states differ.
        EXPECT_TRUE(read == saved) << Difference(saved, read);
        EXPECT_EQ(HierarchyFault(reopened.GetDataBase()), "");
        ASSERT_EQ(DocumentManager::Get().CloseDocument(reopened), kSuccess);
    }
};

// The seeds a run walks: a few, many more under TZ_LONG_RUN, one under TZ_SEED.
std::vector<uint32> Seeds()
{
    // Wins over TZ_LONG_RUN. A value that is no number gives seed 0.
    if (const char* one = std::getenv("TZ_SEED")) return {static_cast<uint32>(std::strtoul(one, nullptr, 10))};
    int32 count = 6;
    if (const char* longRun = std::getenv("TZ_LONG_RUN")) {
        const long asked = std::strtol(longRun, nullptr, 10);
        // 1 means the full 200, and so do 0, a negative number and text that is no number. From 2
        // on the value is the number of seeds.
        count = asked > 1 ? static_cast<int32>(asked) : 200;
    }
    std::vector<uint32> seeds;
    // Counts from 1, so a long run begins with the seeds of the normal one.
    for (int32 i = 1; i <= count; ++i) seeds.push_back(static_cast<uint32>(i));
    return seeds;
}

TEST_F(RandomCommandTest, HistoryGivesBackEveryStateAndNoItemEverLiesInsideItself)
{
    for (uint32 seed : Seeds()) {
        WalkSeed(seed);
        // A failed ASSERT leaves only WalkSeed. Without this check the loop would go on with the
        // next seed while the failed walk's document may still be open.
        if (HasFatalFailure()) return;
        // Clears the document manager between seeds, so that no walk depends on the one before it.
        DocumentManager::Get().Reset();
    }
}

}  // namespace
