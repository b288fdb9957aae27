// A seeded random walk of edits over placed fields, as a property of the field markers, their
// hooks, copies and pastes, the update with its automatic check, undo and redo and the
// write-back: whatever
// runs, every start marker has its end marker and no field lies inside another, no ordinary
// character carries a marker's attribute, and every field's placed count is the number of
// its complete placements. Undoing every step gives back the document and the counts the
// walk began with, redoing them the ones it ended with.
//
// The normal run walks a few seeds. TZ_LONG_RUN=1 walks 200 of them (TZ_LONG_RUN=<n>: n);
// TZ_SEED=<n> walks seed n alone, to replay a failure.

#include "PlacedFieldFixture.h"

#include "ITBCommands.h"
#include "ITBPlaceFieldCmdData.h"
#include "ITBPreferences.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBUtils.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentDumper.h"
#include "text/TextScrap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using FieldKey = std::tuple<std::string, std::string>;  // record key, field name

// These names and the keys below span the six fields of the walk. Counts and ExpectedCounts go
// through both arrays in the same order, which is what makes their strings comparable. Act draws
// indexes 0 to 1 here and 0 to 2 for the keys, so its ranges must follow a change in the number of
// entries.
const char* const kFieldNames[] = {"Name", "Price"};
const char* const kRecordKeys[] = {"K1", "K2", "K3"};

// The seeds a run walks: a few, many more under TZ_LONG_RUN, one under TZ_SEED.
std::vector<uint32> FieldEditSeeds()
{
    // TZ_SEED wins over TZ_LONG_RUN when both are set. Text that is no number reads as seed 0.
    if (const char* one = std::getenv("TZ_SEED")) return {static_cast<uint32>(std::strtoul(one, nullptr, 10))};
    int32 count = 6;
    if (const char* longRun = std::getenv("TZ_LONG_RUN")) {
        const long asked = std::strtol(longRun, nullptr, 10);
        // Only values above 1 are taken as a count: "50" walks 50 seeds, while "1", "0" and text
        // that is no number all give 200.
        count = asked > 1 ? static_cast<int32>(asked) : 200;
    }
    std::vector<uint32> seeds;
    for (int32 i = 1; i <= count; ++i) seeds.push_back(static_cast<uint32>(i));
    return seeds;
}

// Performs random actions on one story and compares two independent views after each: the markers
// found in the text and the placed counts kept on the fields. Act makes one change, CheckMarkers
// reads the text and tallies complete placements, and Counts and ExpectedCounts turn both tallies
// into strings of one format. WalkSeed strings these together for a seed and then tests undo and
// redo over the whole walk.
class TBFieldEditWalkTest : public PlacedFieldFixture {
protected:
    TBFieldEditWalkTest() : PlacedFieldFixture("fieldedits") {}

    // K3's fields are empty: placed empty, filled and emptied by updates.
    std::vector<Row> Rows() const override { return {{"K1", "Lamp", "10"}, {"K2", "Desk", "99"}, {"K3", "", ""}}; }
    // The preferences are set before the base class's HostStarted, so whatever that does already
    // runs with this project home and with the automatic check switched on.
    void HostStarted() override
    {
        const std::filesystem::path workspace = fSandbox / "Workspace Folder";
        std::filesystem::create_directories(workspace);
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));
        preferences->SetAutoCheckForErrors(kTrue);
        PlacedFieldFixture::HostStarted();
    }

    ITBRecord* RecordByKey(const std::string& key) const { return fProject->FindRecord(PMString(key.c_str())); }
    // Gives null for an unknown record key. The callers dereference the result at once, which
    // holds because they take their keys and names from the two arrays above.
    ITBField* FieldOf(const FieldKey& key) const
    {
        ITBRecord* record = RecordByKey(std::get<0>(key));
        return record ? record->GetFieldByName(PMString(std::get<1>(key).c_str())) : nullptr;
    }

    // The story with markers as "[" and "]"; anything wrong with the markers as a message.
    std::string CheckMarkers(std::map<FieldKey, int32>& complete) const
    {
        // The caller reuses one map for every step, so the tally of the step before has to go
        // first.
        complete.clear();
        const int32 length = fStory->TotalLength();
        const WideString text = fStory->GetText(0, length);
        // Start markers still waiting for their end, used as a stack. In a sound story it never
        // holds more than one entry, because fields do not nest.
        std::vector<FieldKey> open;
        std::ostringstream fault;
        for (int32 i = 0; i < length; ++i) {
            InterfacePtr<ITBTagBoundsAttrData> marker(Utils<ITBTextMarkers>()->QueryMarkerDataAt(fStory.get(), i));
            if (!marker) continue;
            const textchar c = text[i];
            // Markers sit on U+FEFF or U+200B. The attribute on another character is reported and
            // then skipped, so that it does not also upset the pairing of the real markers.
            if (c != 0xFEFF && c != 0x200B) {
                fault << "the ordinary character " << int(c) << " at " << i << " carries a marker; ";
                continue;
            }
            const FieldKey key{marker->GetUniqueIdentifier().GetUTF8String(), marker->GetFieldName().GetUTF8String()};
            if (marker->IsStartMarker()) {
                // The nested start is reported but still pushed, so its own end marker can match
                // it and does not add a second, misleading message.
                if (!open.empty()) fault << "a field starts inside another at " << i << "; ";
                open.push_back(key);
            } else if (open.empty() || open.back() != key) {
                // The stack is left alone here. A K1 start followed by a K2 end is therefore
                // reported twice: once for the end without its start, and once after the loop for
                // the start left open.
                fault << "an end marker without its start at " << i << "; ";
            } else {
                open.pop_back();
                // A placement counts only when its end marker is reached, so half a field never
                // adds to the expected count.
                ++complete[key];
            }
        }
        if (!open.empty()) fault << open.size() << " start markers without their end; ";
        return fault.str();
    }

    // Every field's placed count, as "K1/Name=1 ..." for the fields placed or counted.
    std::string Counts() const
    {
        std::string out;
        for (const char* key : kRecordKeys)
            for (const char* name : kFieldNames) {
                // Zero counts are left out, as ExpectedCounts leaves out fields without a
                // placement. Two placements of K1's name and one of K3's price read "K1/Name=2
                // K3/Price=1 " on both sides.
                const int32 count = FieldOf({key, name})->GetPlacedCount();
                if (count != 0) out += std::string(key) + "/" + name + "=" + std::to_string(count) + " ";
            }
        return out;
    }
    std::string ExpectedCounts(const std::map<FieldKey, int32>& complete) const
    {
        std::string out;
        for (const char* key : kRecordKeys)
            for (const char* name : kFieldNames) {
                const auto found = complete.find({key, name});
                if (found != complete.end() && found->second != 0)
                    out += std::string(key) + "/" + name + "=" + std::to_string(found->second) + " ";
            }
        return out;
    }

    static boost::shared_ptr<WideString> Units(const std::string& text)
    {
        return boost::shared_ptr<WideString>(new WideString(PMString(text.c_str()).Units()));
    }

    // One random action; what it did, for the trace.
    std::string Act(std::mt19937& random)
    {
        // Both bounds are inclusive. The standard fixes the numbers mt19937 produces but not how
        // the distribution maps them, so a seed is sure to repeat its walk only with the same
        // standard library.
        const auto pick = [&](int32 low, int32 high) {
            return std::uniform_int_distribution<int32>(low, high)(random);
        };
        const auto typed = [&] {
            static const char* const kTexts[] = {"x", "yz", " ", "Lamp", "10"};
            return std::string(kTexts[pick(0, 4)]);
        };
        // The story's last character is left out. Insertions may go anywhere from 0 to length,
        // while deletions and copies start at length - 1 at the latest and so never reach that
        // character.
        const int32 length = fStory->TotalLength() - 1;
        // Key and name are drawn for every action, also for those that do not use them. Adding,
        // removing or moving a draw changes what each seed walks from there on.
        const std::string key = kRecordKeys[pick(0, 2)];
        const std::string name = kFieldNames[pick(0, 1)];
        // Twelve outcomes share the actions unevenly: deleting or replacing, placing a field and
        // writing back take two numbers each, the others one.
        switch (pick(0, 11)) {
            case 0: {
                const int32 at = pick(0, length);
                const std::string text = typed();
                Run(Commands()->InsertCmd(at, Units(text)));
                return "insert \"" + text + "\" at " + std::to_string(at);
            }
            case 1: {
                // Typing at a field's edge: just before or after one of its markers.
                std::vector<int32> markers;
                // The marker positions are collected anew each time, because every earlier action
                // may have moved them.
                for (int32 i = 0; i < length; ++i)
                    if (Utils<ITBTextMarkers>()->IsAnyMarker(fStory.get(), i)) markers.push_back(i);
                if (markers.empty()) return "no marker to type beside";
                // With a marker at 4 the text goes in at 4, before it, or at 5, after it.
                const int32 at =
                    markers[static_cast<size_t>(pick(0, static_cast<int32>(markers.size()) - 1))] + pick(0, 1);
                Run(Commands()->InsertCmd(at, Units("t")));
                return "type at the edge " + std::to_string(at);
            }
            case 2:
            case 3: {
                if (length == 0) return "nothing to delete";
                const int32 start = pick(0, length - 1);
                // The upper bound keeps the range off the last character: with length 8 and start
                // 6 at most 2 characters go. The range takes no heed of markers, so it can cut a
                // field in two, which is the case wanted here.
                const int32 count = pick(1, std::min(4, length - start));
                const bool replace = pick(0, 1) == 1;
                // The text is drawn for a plain deletion too, so both branches use up the same
                // share of the random sequence.
                const std::string text = typed();
                if (replace)
                    Run(Commands()->ReplaceCmd(start, count, Units(text)));
                else
                    Run(Commands()->DeleteCmd(start, count));
                return (replace ? "replace " : "delete ") + std::to_string(start) + "+" + std::to_string(count) +
                       (replace ? " by \"" + text + "\"" : "");
            }
            case 4:
            case 5: {
                const int32 at = pick(0, length);
                ITBRecord* record = RecordByKey(key);
                // The position may lie inside a placed field. The command's result is not looked
                // at: whether it placed the field elsewhere or refused, the checks after the
                // action must hold.
                InterfacePtr<ICommand> place(Utils<ITBCommands>()->QueryTBPlaceFieldCmd(
                    fStory.get(), at, fProject.get(), record, record->GetFieldByName(PMString(name.c_str())),
                    ITBPlaceFieldCmdData::kPlacedFlagNone));
                CmdUtils::ProcessCommand(place);
                // Clears what a refused placement may have left, so that the next action does not
                // start under an error.
                ErrorUtils::PMSetGlobalErrorCode(kSuccess);
                return "place " + key + "/" + name + " at " + std::to_string(at);
            }
            case 6: {
                // New data, an empty value among it, then the update with its check.
                static const char* const kValues[] = {"", "Sofa", "12", "Lamp"};
                const std::string value = kValues[pick(0, 3)];
                ITBRecord* record = RecordByKey(key);
                ITBField* field = record->GetFieldByName(PMString(name.c_str()));
                // The new value is written straight to the field, outside any command, and the
                // formatted content is derived from it afterwards. The update below then carries
                // it into the document. As no undo step covers the value itself, the test puts the
                // data back by hand between seeds.
                field->SetContent(PMString(value.c_str()), ITBField::kContentSourceDefault, record);
                field->CreateFormattedContent(record);
                Utils<ITBUtils>()->UpdateDocumentSelection(fProject.get(), fDocument, kDontApplyFormattingRules,
                                                           kDontApplyPaginationRules, kTrue, kFalse, kFalse);
                return "update after " + key + "/" + name + " = \"" + value + "\"";
            }
            case 7:
                // Undo and redo are ordinary actions of the walk, so later edits also start from
                // states that were reached by going back.
                if (!CmdUtils::CanUndo(DB())) return "nothing to undo";
                CmdUtils::Undo(DB());
                return "undo";
            case 8:
                if (!CmdUtils::CanRedo(DB())) return "nothing to redo";
                CmdUtils::Redo(DB());
                return "redo";
            case 9: {
                if (length == 0) return "nothing to copy";
                const int32 start = pick(0, length - 1);
                // Up to six characters from any place, so the scrap may hold one marker of a pair
                // without the other. The paste then has to leave the story with whole pairs only.
                const int32 count = pick(1, std::min(6, length - start));
                // The target is drawn in the story as it stands before the paste and may lie
                // within the copied range, or inside a field.
                const int32 at = pick(0, length);
                boost::shared_ptr<TextScrap> scrap;
                if (fStory->CopyRange(start, count, scrap) != kSuccess || !scrap) return "nothing copied";
                Run(Commands()->PasteCmd(at, scrap));
                return "copy " + std::to_string(start) + "+" + std::to_string(count) + " to " + std::to_string(at);
            }
            default:
                // Numbers 10 and 11 end up here: the text in the document goes back into the
                // field, the opposite direction of the update.
                Utils<ITBUtils>()->UpdateFieldFromDocument(fDocument, PMString("Catalogue"), PMString(name.c_str()),
                                                           PMString(key.c_str()));
                return "write back " + key + "/" + name;
        }
    }

    // Walks one seed on a new story. After each action the placements in the text must match the
    // counts on the fields. When all actions have passed, the walk is undone to its start and
    // redone to its end, with the dump and the counts compared at both points.
    void WalkSeed(uint32 seed, int32 actions)
    {
        MakeStory("ab cd ef");
        std::mt19937 random(seed);
        // Making the story may have left steps of its own. This mark keeps the undo loop below
        // from going past the start of the walk.
        const int32 stepsAtStart = CmdUtils::GetUndoStepCount(DB());
        const std::string startDump = Dump();
        const std::string startCounts = Counts();
        std::vector<std::string> done;
        std::map<FieldKey, int32> complete;
        std::string before;
        for (int32 step = 0; step < actions; ++step) {
            // Taken before every action, since only afterwards is it known whether this was the
            // one that broke something.
            before = DocumentDumper::DumpStory(fStory->GetUIDRef());
            done.push_back(Act(random));
            const std::string fault = CheckMarkers(complete);
            const std::string counts = Counts();
            const std::string expected = ExpectedCounts(complete);
            if (fault.empty() && counts == expected) continue;
            std::string trace;
            for (const std::string& action : done) trace += "\n  " + action;
            ADD_FAILURE() << "seed " << seed << " after " << done.size() << " actions: " << fault << "counts " << counts
                          << "but the placements " << expected << trace << "\nbefore the last:\n"
                          << before << "after it:\n"
                          << DocumentDumper::DumpStory(fStory->GetUIDRef());
            // Stops at the first fault, because later ones would only follow from it. This leaves
            // WalkSeed alone, which is why the test looks at HasFailure before going on.
            return;
        }

        const std::string endDump = Dump();
        const std::string endCounts = Counts();
        // Counts the successful undos, so that exactly as many redos follow. If the walk itself
        // ended on an undo, the step it took back is still waiting behind these and must stay
        // undone for the end dump to match.
        int32 undone = 0;
        while (CmdUtils::GetUndoStepCount(DB()) > stepsAtStart && CmdUtils::Undo(DB()) == kSuccess) ++undone;
        EXPECT_EQ(Dump(), startDump) << "seed " << seed << " undone to its start";
        EXPECT_EQ(Counts(), startCounts) << "seed " << seed;
        for (int32 i = 0; i < undone; ++i) ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess) << "seed " << seed;
        EXPECT_EQ(Dump(), endDump) << "seed " << seed << " redone to its end";
        EXPECT_EQ(Counts(), endCounts) << "seed " << seed;
        // The strings above compare dumps and counts. This makes sure that the markers are also
        // still paired after the full trip back and forth.
        EXPECT_EQ(CheckMarkers(complete), "") << "seed " << seed;
    }
};

TEST_F(TBFieldEditWalkTest, MarkersStayPairedAndCountsFollowEveryEditUndoAndRedo)
{
    for (uint32 seed : FieldEditSeeds()) {
        WalkSeed(seed, 150);
        // Leaves before the document is closed and the data reset, as a broken walk is not
        // followed by another.
        if (HasFailure()) return;
        // Each seed on a document of its own, with the data as it began.
        ASSERT_EQ(DocumentManager::Get().CloseDocument(fDocument), kSuccess);
        // K3 is missing on purpose: a field not found here gets the empty value it began with.
        const std::map<FieldKey, const char*> values = {
            {{"K1", "Name"}, "Lamp"}, {{"K1", "Price"}, "10"}, {{"K2", "Name"}, "Desk"}, {{"K2", "Price"}, "99"}};
        for (const char* key : kRecordKeys)
            for (const char* name : kFieldNames) {
                ITBField* field = FieldOf({key, name});
                const auto value = values.find({key, name});
                field->SetContent(PMString(value == values.end() ? "" : value->second), ITBField::kContentSourceDefault,
                                  RecordByKey(key));
                field->CreateFormattedContent(RecordByKey(key));
                // The fields belong to the project and outlive the closed document. A count left
                // over from it would differ from the placements of the next story at the first
                // check.
                field->SetPlacedCount(0);
            }
    }
}

}  // namespace
