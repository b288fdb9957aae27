// The one undoable change of the version data: each kind's effect, the undo step and redo of
// the stored ones, the notification the versions panel reads the kind from, and the requests that issue it.

#include "VersionsFixture.h"

#include "ITBCommands.h"
#include "ITBDSVFilter.h"
#include "SubjectRecorder.h"
#include "TBVersionFrameBank.h"

#include "base/MemoryStream.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"

#include <functional>

namespace {

using Version = ITBVersionData::Version;

// Writes the data through its own ReadWrite into memory, so two results can be compared byte for
// byte. A difference means a stored field changed; what ReadWrite leaves out, such as the version
// list, does not show here.
std::vector<uint8> Stored(TBVersionData* data)
{
    MemoryStream out;
    data->ReadWrite(&out, kTBVersionDataImpl);
    return out.GetBytes();
}

// Drives the command boss directly by kind number, so a test can also send a number that no
// request would issue.
class ModifyVersionDataCmdTest : public VersionsTest {
protected:
    // Processes a command of `kind` whose carried data and boss `fill` prepares; the command
    // is kept for what its observers heard.
    void Process(int32 kind, const std::function<void(ITBVersionData*, ICommand*)>& fill)
    {
        // Held in the member, not in a local: recorded events carry a plain pointer to the
        // command, which a test follows after Process has returned.
        fCommand = InterfacePtr<ICommand>(CmdUtils::CreateCommand(kTBModifyVersionDataCmdBoss));
        ICommand* command = fCommand.get();
        ASSERT_TRUE(command);
        // The item list names the version data to change. The command has an ITBVersionData of its
        // own, which only carries the new values; the two must not be confused.
        command->SetItemList(UIDList(::GetUIDRef(fVersions)));
        InterfacePtr<IIntData>(command, IID_IINTDATA)->Set(kind);
        // Runs after the kind is set and before processing, so what it writes is what the command
        // applies. Kinds that need no values pass nullptr.
        if (fill) fill(InterfacePtr<ITBVersionData>(command, IID_ITBVERSIONDATA), command);
        ASSERT_EQ(Utils<ITBCommands>()->ProcessCommand(command), kSuccess);
    }

    void TearDown() override
    {
        // Members die with the fixture object, which is after TearDown. Without this reset the
        // command would outlive whatever the base tear-down takes down.
        fCommand.reset();
        VersionsTest::TearDown();
    }

    InterfacePtr<ICommand> fCommand;
};

// The cases run in table order on one document and build on each other: a stored change is redone
// at the end of its case and stays. The version list is the exception, as it is set afresh for
// every case.
TEST_F(ModifyVersionDataCmdTest, EachKindChangesWhatItNamesAndStoredChangesUndoAsOneStep)
{
    using Fill = std::function<void(ITBVersionData*, ICommand*)>;
    using Check = std::function<bool(ITBVersionData*)>;
    auto versions = [](std::initializer_list<Version> list) { return K2Vector<Version>(list); };
    // The first flag is the one Names shows as a plus sign, so this list reads "DE+ FR ".
    const K2Vector<Version> deFr =
        versions({Version(PMString("DE"), kTrue, kTrue, kFalse), Version(PMString("FR"), kFalse, kTrue, kFalse)});
    struct Case {
        int32 fKind;
        // Set directly on the document's data before the command runs; an empty list clears what
        // the previous case left.
        K2Vector<Version> fBefore;
        Fill fFill;
        // Asked after the command and, for stored kinds, once more after undo and redo, so it must
        // only read.
        Check fCheck;
        // Kinds that change stored fields go back with undo; the version list is rebuilt from
        // the data and the layers, not stored.
        bool fStored;
    };
    // Kinds 3 and 5 carry no values and leave both versions standing. Kind 7 drops FR when given
    // "fr", kind 8 takes the first flag from the carried FR, and kind 11 empties the list.
    const Case cases[] = {
        {1,
         {},
         [](ITBVersionData* p, ICommand*) { p->SetDataSourceName("Prices"); },
         [](ITBVersionData* t) {
             PMString error;
             // No data source "Prices" opens: the refresh keeps the manager's reason.
             return Text(t->GetDataSourceName()) == "Prices" && t->GetDataError(&error) && !error.IsEmpty();
         },
         true},
        {2,
         {},
         [](ITBVersionData* p, ICommand*) { p->SetVersionField("Market"); },
         [](ITBVersionData* t) { return Text(t->GetVersionField()) == "Market"; },
         true},
        {3, deFr, nullptr, [](ITBVersionData* t) { return Names(t->GetVersionList()) == "DE+ FR "; }, false},
        {4,
         {},
         [](ITBVersionData*, ICommand* c) { InterfacePtr<ITBDSVFilter>(c, IID_ITBDSVFILTER)->SetName("Lamps"); },
         [](ITBVersionData* t) { return Text(t->GetDSVFilter()->GetName()) == "Lamps"; },
         true},
        {5, deFr, nullptr, [](ITBVersionData* t) { return t->CountVersions() == 2; }, false},
        {6, versions({Version(PMString("DE"), kTrue, kTrue, kFalse)}),
         [](ITBVersionData* p, ICommand*) {
             // Names match regardless of case: "de" finds the DE already there, which keeps its
             // spelling and its plus sign, while FR and IT are appended without one.
             for (const char* name : {"de", "FR", "IT"})
                 p->AppendVersion(Version(PMString(name), kFalse, kFalse, kFalse));
         },
         [](ITBVersionData* t) { return Names(t->GetVersionList()) == "DE+ FR IT "; }, false},
        {7, deFr,
         [](ITBVersionData* p, ICommand*) { p->AppendVersion(Version(PMString("fr"), kFalse, kFalse, kFalse)); },
         [](ITBVersionData* t) { return Names(t->GetVersionList()) == "DE+ "; }, false},
        {8, deFr,
         [](ITBVersionData* p, ICommand*) { p->AppendVersion(Version(PMString("FR"), kTrue, kFalse, kFalse)); },
         [](ITBVersionData* t) { return Names(t->GetVersionList()) == "DE+ FR+ "; }, false},
        {9,
         {},
         [](ITBVersionData*, ICommand* c) { InterfacePtr<IBoolData>(c, IID_IBOOLDATA)->Set(kFalse); },
         [](ITBVersionData* t) { return !t->IsCommonLayerVisible(); },
         false},
        {10,
         {},
         [](ITBVersionData* p, ICommand*) { p->SetFileNamePattern("[VERSION]"); },
         [](ITBVersionData* t) { return Text(t->GetFileNamePattern()) == "[VERSION]"; },
         true},
        {11, deFr, nullptr, [](ITBVersionData* t) { return t->CountVersions() == 0; }, false},
        {12, versions({Version(PMString("de"), kFalse, kTrue, kFalse)}),
         [](ITBVersionData* p, ICommand*) {
             // Unlike kind 6, the carried entry wins here: "de" without a plus sign becomes "DE+",
             // in the carried spelling, and IT follows it.
             p->AppendVersion(Version(PMString("DE"), kTrue, kTrue, kFalse));
             p->AppendVersion(Version(PMString("IT"), kFalse, kTrue, kFalse));
         },
         [](ITBVersionData* t) { return Names(t->GetVersionList()) == "DE+ IT "; }, false},
        {13,
         {},
         [](ITBVersionData* p, ICommand*) { p->SetIgnoredVersions({PMString("XX")}); },
         [](ITBVersionData* t) { return t->IsVersionIgnored("XX") != kFalse; },
         true},
        {14,
         {},
         [](ITBVersionData* p, ICommand*) { p->SetCustomScript("return 2"); },
         [](ITBVersionData* t) { return Text(t->GetCustomScript()) == "return 2"; },
         true},
        {15,
         {},
         [](ITBVersionData* p, ICommand*) {
             // The bank is reached through the implementation class, so the carried data has to be
             // a TBVersionData. An empty collection is enough, since the check only asks whether
             // the slot has an entry.
             dynamic_cast<TBVersionData*>(p)->GetAssetBank().ReplaceOrAddOverrideAsset(
                 VersionSlot(PMString("DE"), PMString("1")), std::make_shared<VersionFrameCollection>());
         },
         [](ITBVersionData* t) {
             return dynamic_cast<TBVersionData*>(t)->GetAssetBank().FindOverrideAsset(
                        VersionSlot(PMString("DE"), PMString("1"))) != nullptr;
         },
         true},
        {16,
         {},
         [](ITBVersionData* p, ICommand*) {
             // The check counts the groups; whether they are shared or copied is tested further
             // down.
             p->SetVersionGroups({std::make_shared<VersionGroup>(PMString("N"), PMString("n"), PMString("DE"))});
         },
         [](ITBVersionData* t) { return t->GetVersionGroups().size() == 1; },
         true},
        {17,
         {},
         [](ITBVersionData* p, ICommand*) {
             // Two settings travel in one command, and the check passes only if both arrive.
             p->SetPageField("Page");
             p->SetPaginate(kFalse);
         },
         [](ITBVersionData* t) { return Text(t->GetPageField()) == "Page" && !t->GetPaginate(); },
         true},
        {18,
         {},
         [](ITBVersionData* p, ICommand*) {
             // Entered straight into the map under the rule's name; the check then finds it by
             // that same name through the bank's lookup.
             dynamic_cast<TBVersionData*>(p)->GetAssetBank().fFormattingRuleAssets[PMString("Rule")] =
                 std::make_shared<VersionFrameCollection>();
         },
         [](ITBVersionData* t) {
             return dynamic_cast<TBVersionData*>(t)->GetAssetBank().FindFomattingRuleAssetByName(PMString("Rule")) !=
                    nullptr;
         },
         true},
        {19,
         {},
         [](ITBVersionData* p, ICommand*) { p->SetSortDirection(1); },
         [](ITBVersionData* t) { return t->GetSortDirection() == 1; },
         true},
        {99, deFr, [](ITBVersionData* p, ICommand*) { p->SetDataSourceName("Ignored"); },
         [](ITBVersionData* t) { return t->CountVersions() == 2 && Text(t->GetDataSourceName()) == "Prices"; }, false},
    };
    // Set before any step is counted, so it belongs to no case. Kind 2 later replaces it with
    // "Market", which then stays for the cases after it.
    fVersions->SetVersionField("Language");
    InterfacePtr<ISubject> subject(fDocument, IID_ISUBJECT);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fKind);
        // Comes before the bytes, the step count and the recorder, so that none of them takes this
        // preparation for the command's work.
        fVersions->SetVersionList(c.fBefore);
        const std::vector<uint8> before = Stored(Data());
        const int32 steps = Steps();
        // A new recorder for each case, listening on the document's subject, hears this case's
        // change and none of the earlier ones.
        SubjectRecorder heard(subject, IID_ITBVERSIONDATA);
        ASSERT_NO_FATAL_FAILURE(Process(c.fKind, c.fFill));
        EXPECT_TRUE(c.fCheck(fVersions));
        // The undo step is the stored fields'; the version list mirrors the data and the
        // layers, whose own commands undo them, and a kind that changes nothing stored leaves
        // no step.
        EXPECT_EQ(Steps(), steps + (c.fStored ? 1 : 0));

        // Kind 99 is expected to notify as well, although it changes nothing: its carried
        // "Ignored" must not replace the "Prices" left by kind 1. The size is asserted because the
        // next lines index the first event.
        const auto immediate = heard.Immediate();
        ASSERT_EQ(immediate.size(), 1u);
        EXPECT_EQ(immediate[0].fMessage, MessageID{kTBModifyVersionDataCmdBoss.Get()});
        // The notification itself has no kind, so it is read from the command behind it. The
        // pointer is good here because fCommand still holds that command.
        auto* command = static_cast<ICommand*>(immediate[0].fChangedBy);
        EXPECT_EQ(InterfacePtr<IIntData>(command, IID_IINTDATA)->Get(), c.fKind);

        // These kinds left no step, so an undo now would take back an earlier case instead; after
        // kind 3 that would be the "Market" of kind 2.
        if (!c.fStored) continue;
        const std::vector<uint8> after = Stored(Data());
        // Without a real difference, the comparison after undo would pass even if undo did
        // nothing.
        EXPECT_NE(after, before);
        Undo();
        EXPECT_EQ(Stored(Data()), before);
        // Also leaves the new value in place for later cases; kind 99 relies on the "Prices" of
        // kind 1.
        Redo();
        EXPECT_EQ(Stored(Data()), after);
        EXPECT_TRUE(c.fCheck(fVersions));
    }
}

// Requests that change nothing process no command; the refresh request refreshes at once
// without an undo step.
TEST_F(ModifyVersionDataCmdTest, RequestsIssueTheCommandOnlyForAChange)
{
    const int32 steps = Steps();
    fVersions->Process_SetCustomScript(PMString());
    fVersions->Process_SetDataSourceName(PMString());
    EXPECT_EQ(Steps(), steps);
    // The same request with a new value adds exactly one step, which shows that the unchanged
    // count above came from the values and not from the request.
    fVersions->Process_SetCustomScript("return 1");
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Text(fVersions->GetCustomScript()), "return 1");

    // The direct setters bypass the command. The count below covers them and the refresh together
    // and still shows just the step of the script.
    fVersions->SetDataSourceName("Products");
    fVersions->SetVersionField("Language");
    fVersions->SetFirstVisibleSlot(3);
    fVersions->Process_RefreshInternalData();
    EXPECT_EQ(Steps(), steps + 1);
    // Besides the data error, this is the visible sign that the refresh ran: the first visible
    // slot went from 3 back to 0.
    EXPECT_EQ(fVersions->GetFirstVisibleSlot(), 0);
    EXPECT_TRUE(fVersions->GetDataError(nullptr));

    fVersions->AppendVersion(Version(PMString("DE"), kTrue, kTrue, kFalse));
    // As with kind 6, "de" matches the existing DE, so only FR is added.
    ASSERT_EQ(fVersions->Process_EnsureVersionsExist({PMString("de"), PMString("FR")}), kSuccess);
    EXPECT_EQ(Names(fVersions->GetVersionList()), "DE+ FR ") << "only the missing one, not visible";

    // Settings applied from another version data go back as one step; nothing stored is
    // lost by the refresh the set-up runs.
    InterfacePtr<ITBVersionData> settings(LooseData());
    // Cloned first because the request applies the whole set: fields not edited below must carry
    // the document's present values. The check for "ProductsLanguage" would fail on a set that
    // lacked them.
    settings->ClonePreferences(fVersions);
    settings->SetFileNamePattern("[VERSION]-[DOCUMENT]");
    settings->SetMorphOption(0);
    // Counted anew, so that whatever the calls since the first count did stays out of the
    // comparison.
    const int32 before = Steps();
    ASSERT_EQ(fVersions->Process_SetPreferences(settings), kSuccess);
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(Text(fVersions->GetFileNamePattern()), "[VERSION]-[DOCUMENT]");
    EXPECT_EQ(Text(fVersions->GetDataSourceName()) + Text(fVersions->GetVersionField()), "ProductsLanguage");
    PMString error;
    EXPECT_TRUE(fVersions->GetDataError(&error));
    EXPECT_EQ(Text(error), "The file is not in a format that can be read.") << "no data source Products opens";
    Undo();
    // This test never set that pattern itself; it is the one the document held before the settings
    // were applied.
    EXPECT_EQ(Text(fVersions->GetFileNamePattern()), "[DOCUMENT]-[VERSION]");
}

// A copied bank shares the collections and keeps maps and lists of its own; groups are
// handed out as copies and replaced, all of them, by one command.
TEST_F(ModifyVersionDataCmdTest, BankCopiesShareCollectionsAndGroupsAreReplacedByOneCommand)
{
    // The slot key joins page 1 and position 1 with "::::". The bank uses the slot purely as a key
    // here, so no such record has to exist.
    const VersionSlot de(PMString("DE"), PMString("1::::1"));
    auto collection = std::make_shared<VersionFrameCollection>();
    // One frame, so that emptying the collection through the copy can be noticed in the original.
    collection->fFrames.push_back(std::make_shared<VersionFrame>());
    VersionFrameCollectionBank& bank = Data()->GetAssetBank();
    // The same collection goes in twice, as override and as base asset, because the two are looked
    // up separately and both must come across in the copy.
    bank.ReplaceOrAddOverrideAsset(de, collection);
    bank.StoreBaseAsset(de, collection);
    InterfacePtr<ITBVersionData> copy(LooseData());
    copy->CopyUserAssetBank(fVersions);
    VersionFrameCollectionBank& copied = dynamic_cast<TBVersionData*>(copy.get())->GetAssetBank();
    EXPECT_EQ(copied.FindOverrideAsset(de), collection);
    EXPECT_EQ(copied.FindBaseAsset(de), collection);
    copied.FindOverrideAsset(de)->fFrames.clear();
    EXPECT_TRUE(collection->fFrames.empty()) << "one collection seen by both banks";
    // Removes the copy's entries, not the collection: the first bank still holds its own shared
    // pointer to it under DE.
    copied.fOverrides.clear();
    // The list of empty overrides is tested the same way: an entry added to the copy must not turn
    // up in the first bank.
    copied.AddEmptyOverride(VersionFrameID(de, PMString("Price"), 1));
    EXPECT_EQ(bank.FindOverrideAsset(de), collection) << "the maps are each bank's own";
    EXPECT_TRUE(bank.fEmptyOverrides.empty());

    const VersionGroupList groups = {std::make_shared<VersionGroup>(PMString("N"), PMString("n"), PMString("DE"))};
    ASSERT_EQ(fVersions->ExecuteSetVersionGroupsCmd(groups), kSuccess);
    // Compares pointers, not contents. The caller's groups become the document's own, so a later
    // change to one of them would reach the document without any command; edits belong on the
    // copies fetched below.
    EXPECT_EQ(fVersions->GetVersionGroups()[0], groups[0]) << "the very groups given";
    // Starts with one group on purpose. The copy is appended behind it, so index 1 is the
    // counterpart of groups[0]; a caller who wants nothing but the copies must pass an empty list.
    VersionGroupList edited = {std::make_shared<VersionGroup>()};
    fVersions->GetVersionGroupsCopy(edited);
    ASSERT_EQ(edited.size(), 2u) << "appended after what the list held";
    EXPECT_NE(edited[1], groups[0]);
    // The document still has to read "n" afterwards, which proves that the group was copied and
    // not just the list around it.
    edited[1]->fValue = PMString("changed");
    EXPECT_EQ(Text(fVersions->GetVersionGroups()[0]->fValue), "n");

    const int32 steps = Steps();
    // An empty list is a valid value and removes all groups in one step, not one step for each
    // group.
    ASSERT_EQ(fVersions->ExecuteSetVersionGroupsCmd({}), kSuccess);
    EXPECT_TRUE(fVersions->GetVersionGroups().empty());
    EXPECT_EQ(Steps(), steps + 1);
    Undo();
    // Asserted, as the next line reads the first group. The restored group is compared by name, so
    // being the same object as before is not required.
    ASSERT_EQ(fVersions->GetVersionGroups().size(), 1u);
    EXPECT_EQ(Text(fVersions->GetVersionGroups()[0]->fName), "N");
}

TEST_F(ModifyVersionDataCmdTest, TheSixFrameBasedSettingsChangeAndUndoAsOneStep)
{
    // Joins the six settings into one string, so that a single comparison covers them all. The two
    // switches become digits: paginate off and entire slot on give "01".
    const auto settings = [this] {
        return Text(fVersions->GetPageField()) + "|" + Text(fVersions->GetAssetField()) + "|" +
               Text(fVersions->GetPositionField()) + "|" + Text(fVersions->GetAssetPath()) + "|" +
               std::to_string(fVersions->GetPaginate()) + std::to_string(fVersions->GetVersionEntireSlot());
    };
    const std::string before = settings();
    const int32 steps = Steps();
    // The argument order is page, position, asset, while the string above reads page, asset,
    // position. The distinct values would expose two swapped fields.
    ASSERT_EQ(fVersions->ExecuteSetFrameBasedPreferencesCmd("Page", "Position", "Asset", "/assets", kFalse, kTrue),
              kSuccess);
    EXPECT_EQ(settings(), "Page|Asset|Position|/assets|01");
    EXPECT_EQ(Steps(), steps + 1);
    Undo();
    // All six settings return with a single undo, whatever values they had at the start.
    EXPECT_EQ(settings(), before);
}

}  // namespace
