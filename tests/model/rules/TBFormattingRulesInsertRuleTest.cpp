// A rule inserted for a field of a record: staged, populated with that record's data through
// the product template and copied into the story as text.

#include "../text/TextProjectFixture.h"
#include "PaginationModuleDouble.h"
#include "RuleSnippet.h"

#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleFacade.h"
#include "ITBRulePersistData.h"
#include "TBRecordSets.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBFormattingRulesMgr.h"
#include "TBRefCountedPtr.h"
#include "TBRulePaginationData.h"
#include "TBUpdateDocumentStats.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPlaceFieldCmdData.h"
#include "ITBRuleData.h"
#include "TBID.h"

#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageList.h"
#include "layout/PageItemCommandUtils.h"
#include "objectmodel/ObjectModel.h"
#include "scripting/IScript.h"
#include "scripting/IScriptLabel.h"
#include "snippets/ISnippetExport.h"

#include <memory>

namespace {

// Tests the life of a formatting rule in a document: made from a snippet, placed for a record or a
// group, inserted as text, then updated as data, label or key script change. Each test first makes
// a project, a story and the rule, in that order, since the rule's template takes its field from
// the project and the rule itself is stored in the fixture's document. Placing goes through a view
// whose product wrappers the fixture holds until teardown. Tests change records, stored record
// sets, labels or scripts, then compare the item's status bits and frame text with exact values.
class TBFormattingRulesInsertRuleTest : public TextProjectFixture {
protected:
    TBFormattingRulesInsertRuleTest() : TextProjectFixture("ruleinsert") {}
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleDouble::GetPlugIn()}; }

    // The rule "Card" (or another name): a text frame showing the first record's Name, copied
    // into text.
    void MakeCardRule(const char* name = "Card")
    {
        // The template frame is built in a document of its own, so the fixture's document receives
        // only the finished rule. The assertions return from this helper alone, which is why
        // callers wrap it in ASSERT_NO_FATAL_FAILURE.
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 300, 100), "");
        ASSERT_NE(builder.Build(), UIDRef::gNull);
        const UIDRef frame = builder.GetFrame(0);
        InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
        // The template is made with the first record, so it carries "Chair". A test that places
        // the rule for the second record and reads "Table" thereby proves that the frame was
        // filled again and not just copied.
        InterfacePtr<ICommand> place(Utils<ITBCommands>()->QueryTBPlaceFieldCmd(
            story, 0, fProject.get(), Record(0), Record(0)->GetFieldByName(PMString("Name")),
            ITBPlaceFieldCmdData::kPlacedFlagNone));
        ASSERT_EQ(CmdUtils::ProcessCommand(place), kSuccess);
        {
            // The attribute change runs inside its own sequence, which the closing brace ends
            // before the frame is exported; the snippet therefore has to be written after this
            // block to carry the attribute.
            CmdUtils::SequenceContext sequence;
            PaginationModuleDouble::Of(frame)->SetIndexedAttribute(
                ITBPaginationPageItemAttributes::kPaginateAs, ITBPaginationPageItemAttributes::kPaginateAsContents);
        }
        InterfacePtr<MemoryStream> bytes(StreamUtil::CreateMemoryStreamWrite());
        ASSERT_EQ(Utils<ISnippetExport>()->ExportToStream(bytes.get(), UIDList(frame)), kSuccess);

        InterfacePtr<ITBFormattingRulesMgr> rules(fDocument, IID_ITBFORMATTINGRULESMGR);
        UIDRef rule;
        ASSERT_EQ(rules->P_ProcessNewRuleCmd(WideString(name), &rule), kSuccess);
        // The stored rule is not edited in place: a free rule object takes a copy of its data,
        // gets the snippet, and is handed to the update command, so everything but the snippet
        // stays as the new rule had it.
        InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
        data->Copy(InterfacePtr<ITBRuleData>(rule, IID_ITBRULEDATA));
        // Built from an iterator range, the string keeps the full length of the stream even where
        // the snippet holds zero bytes.
        SetRuleSnippet(data.get(), std::string(bytes->GetBytes().begin(), bytes->GetBytes().end()));
        ASSERT_EQ(rules->P_ProcessUpdateRuleDataCmd(rule, data, nullptr), kSuccess);
    }

    // The text of a placed text frame.
    std::string FrameText(const UIDRef& frame) const
    {
        // Walks from the frame to its text content, then to the column object and its story. A
        // missing link passes kInvalidUID on to the next step, so an item that is no text frame
        // ends as "(no story)" and fails the comparison instead of crashing. The last character of
        // the story, its closing return, is left out.
        InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
        InterfacePtr<IMultiColumnTextFrame> columns(DB(), data ? data->GetTextContentUID() : kInvalidUID,
                                                    IID_IMULTICOLUMNTEXTFRAME);
        InterfacePtr<ITextModel> story(DB(), columns ? columns->GetTextModelUID() : kInvalidUID, IID_ITEXTMODEL);
        return story ? DocumentDumper::EscapeText(story->GetText(0, story->TotalLength() - 1)) : "(no story)";
    }
    // "Card" placed on the first spread for the record's product of a view of the project; the
    // view is kept while the test runs.
    UIDRef PlaceCardFor(int32 record, PMReal x, PMReal y)
    {
        // The helper returns a value, so it cannot use the ASSERT macros; it records failures with
        // EXPECT and returns a null reference, which callers must check before they use the item.
        TBError failure(0);
        fView = InterfacePtr<ITBDSV>(Utils<ITBUtils>()->QueryNonPersistentDSV2(fProject, failure));
        EXPECT_TRUE(fView) << failure.GetErrorText().GetUTF8String();
        InterfacePtr<ITBProductGroupWrapperFactory> factory(fView, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
        if (!factory) return UIDRef::gNull;
        fAll = std::make_unique<TBRefCountedPtr<ITBProductGroupWrapper>>(factory->QueryWrapperForAll(), kFalse);
        ITBProductGroupWrapper* all = fAll->get();
        ITBProductGroupWrapper* product = nullptr;
        // A product is recognised by the record behind its first field. The loop does not stop at
        // a match, so the last one would win; with each record listed once there is just one. A
        // null wrapper for all skips the loop and ends in the null return below.
        for (int32 i = 0; all && i < all->Length(); ++i)
            if (all->GetByIndex(i)->GetRecordForFieldByIndex(0) == Record(record)) product = all->GetByIndex(i);
        EXPECT_TRUE(product);
        if (!product) return UIDRef::gNull;
        InterfacePtr<ITBFormattingRulesMgr> rules(fDocument, IID_ITBFORMATTINGRULESMGR);
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        InterfacePtr<IHierarchy> page(DB(), pages->GetNthPageUID(0), IID_IHIERARCHY);
        UIDRef placed;
        PMString error;
        // A failed placement is reported here, but the function still returns whatever the
        // reference holds, hence the callers' own test against gNull.
        EXPECT_EQ(rules->PlaceRuleOnSpread(WideString("Card"), product, UIDRef(DB(), page->GetSpreadUID()), x, y,
                                           PMRect::kTopLeft, placed, error, kTrue),
                  kSuccess)
            << error.GetUTF8String();
        return placed;
    }

    // The view and its wrappers go before the host does.
    void TearDown() override
    {
        // The wrappers came from the view's factory, so they are released first, then the view.
        // Left to the member destructors, both would be released only after the base TearDown had
        // run.
        fAll.reset();
        fView.reset();
        TextProjectFixture::TearDown();
    }

    InterfacePtr<ITBDSV> fView;
    std::unique_ptr<TBRefCountedPtr<ITBProductGroupWrapper>> fAll;
};

TEST_F(TBFormattingRulesInsertRuleTest, ARulePlacedForAViewsProductIsFilledAndRefilledFromItsStoredRecords)
{
    ASSERT_NO_FATAL_FAILURE(MakeProject({"Name"}, {{"A1", "Chair"}, {"A2", "Table"}}));
    ASSERT_NO_FATAL_FAILURE(MakeStory("End"));
    ASSERT_NO_FATAL_FAILURE(MakeCardRule());
    const UIDRef placed = PlaceCardFor(1, PMReal(8.98846567431158e307), PMReal(8.98846567431158e307));
    InterfacePtr<ITBFormattingRulesMgr> rules(fDocument, IID_ITBFORMATTINGRULESMGR);
    PMString error;
    ASSERT_NE(placed, UIDRef::gNull);
    // The field's value stands between two U+FEFF characters. "Table" belongs to record 1, while
    // the template was made with record 0.
    EXPECT_EQ(FrameText(placed), "<FEFF>Table<FEFF>");
    InterfacePtr<ITBRecordSetsPersistData> stored(placed, IID_ITBRECORDSETSPERSISTDATA);
    ASSERT_TRUE(stored && stored->HasRecordSetsData());
    EXPECT_EQ(stored->GetNumberOfRecords(), 1);

    // The records come back from what the item stores, as they now read.
    Record(1)->GetFieldByName(PMString("Name"))->SetContent_Raw(PMString("Desk"));
    // Follows the raw change, so that the formatted content is made from "Desk" and not from the
    // earlier "Table".
    Record(1)->CreateRegularFieldsFormattedContent();
    InterfacePtr<ITBRuleData> rule(rules->QueryRuleByName(PMString("Card"), nullptr, nullptr));
    UIDList results(DB());
    // The call goes through the concrete manager class and is given no records, only the placed
    // item and its rule. "Desk" can therefore reach the result only by way of the records the item
    // refers to.
    ASSERT_EQ(static_cast<TBFormattingRulesMgr*>(rules.get())
                  ->PopulateVirginFormattingRuleWithData(placed, results, rule, error, nullptr),
              kSuccess)
        << error.GetUTF8String();
    ASSERT_EQ(results.Length(), 1);
    EXPECT_EQ(FrameText(results.GetRef(0)), "<FEFF>Desk<FEFF>");
}

// Placed again by an update, the rule is filled from the records the old item stored, as they
// now read; a record count other than the stored one is a change of data.
TEST_F(TBFormattingRulesInsertRuleTest, AnUpdatedRuleIsRefilledFromTheRecordsItsItemStored)
{
    ASSERT_NO_FATAL_FAILURE(MakeProject({"Name"}, {{"A1", "Chair"}, {"A2", "Table"}}));
    ASSERT_NO_FATAL_FAILURE(MakeStory("End"));
    ASSERT_NO_FATAL_FAILURE(MakeCardRule());
    const UIDRef placed = PlaceCardFor(1, PMReal(100.0), PMReal(100.0));
    ASSERT_NE(placed, UIDRef::gNull);
    InterfacePtr<ITBFormattingRulesMgr> rules(fDocument, IID_ITBFORMATTINGRULESMGR);
    PMString error;
    auto status = [](const UIDRef& item) {
        InterfacePtr<ITBRuleFacade> facade(item, IID_ITBRULEFACADE);
        return facade->ComputeStatus(nullptr);
    };
    // Status is a set of bits, and zero means that no difference was found. This baseline shows
    // that later bits come from the changes made below.
    ASSERT_EQ(status(placed), 0) << "records and rule as placed";

    Record(1)->GetFieldByName(PMString("Name"))->SetContent_Raw(PMString("Desk"));
    Record(1)->CreateRegularFieldsFormattedContent();
    ASSERT_EQ(rules->ProcessMarkForUpdateCmd(UIDList(placed)), kSuccess);
    // The list works in both directions: it goes in with the old item and comes back with the item
    // that took its place. After the update the test reads the list and no longer uses the old
    // reference.
    UIDList updated(placed);
    bool16 replaced = kFalse;
    ASSERT_EQ(rules->UpdatePageItemIfNecesary(updated, replaced, error, nullptr), kSuccess) << error.GetUTF8String();
    ASSERT_EQ(updated.Length(), 1);
    const UIDRef fresh = updated.GetRef(0);
    EXPECT_EQ(FrameText(fresh), "<FEFF>Desk<FEFF>");
    EXPECT_EQ(status(fresh), 0) << "the new item stores the records it shows";

    InterfacePtr<ITBRecordSetsPersistData> stored(fresh, IID_ITBRECORDSETSPERSISTDATA);
    ASSERT_TRUE(stored && stored->HasRecordSetsData());
    // Works on a copy of the stored sets and writes it back through the facade's command. The
    // count goes from 1 to 2 while the project's records stay as they were, so the data bit alone
    // must appear.
    TBRecordSets sets(*stored->GetRecordSetsData());
    sets.SetNumberOfRecords(sets.GetNumberOfRecords() + 1);
    ASSERT_EQ(InterfacePtr<ITBRuleFacade>(fresh, IID_ITBRULEFACADE)->ProcessSetRecordSetsDataCmd(sets, nullptr),
              kSuccess);
    EXPECT_EQ(status(fresh), ITBRuleFacade::kRuleStatusDataChanged);
}

// A rule placed for a group stores the group's records; the group node itself is no record,
// so the placed rule reads as current until the data moves.
TEST_F(TBFormattingRulesInsertRuleTest, ARulePlacedForAGroupIsCurrentUntilItsRecordsChange)
{
    ASSERT_NO_FATAL_FAILURE(MakeProject({"Name"}, {{"A1", "Chair"}, {"A2", "Table"}}));
    ASSERT_NO_FATAL_FAILURE(MakeStory("End"));
    ASSERT_NO_FATAL_FAILURE(MakeCardRule());
    // Called mainly for its side effect: it opens the view and fills fAll, whose top wrapper is
    // the group placed below. The single card it places is not looked at again.
    ASSERT_NE(PlaceCardFor(0, PMReal(100.0), PMReal(100.0)), UIDRef::gNull);
    InterfacePtr<ITBFormattingRulesMgr> rules(fDocument, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    InterfacePtr<IHierarchy> page(DB(), pages->GetNthPageUID(0), IID_IHIERARCHY);
    UIDRef placed;
    PMString error;
    PMReal x(300.0);
    PMReal y(300.0);
    // Passes the wrapper for all products where the other tests pass that of one product.
    ASSERT_EQ(rules->PlaceRuleOnSpread(WideString("Card"), fAll->get(), UIDRef(DB(), page->GetSpreadUID()), x, y,
                                       PMRect::kTopLeft, placed, error, kTrue),
              kSuccess)
        << error.GetUTF8String();
    InterfacePtr<ITBRuleFacade> facade(placed, IID_ITBRULEFACADE);
    ASSERT_TRUE(facade);
    // Two records, Chair and Table; had the group node been counted, the number would be 3.
    EXPECT_EQ(InterfacePtr<ITBRecordSetsPersistData>(placed, IID_ITBRECORDSETSPERSISTDATA)->GetNumberOfRecords(), 2);
    EXPECT_EQ(facade->ComputeStatus(nullptr), 0);
    EXPECT_TRUE(facade->IsAssignedDataUpToDate());

    TBRecordSets sets(*InterfacePtr<ITBRecordSetsPersistData>(placed, IID_ITBRECORDSETSPERSISTDATA)->GetRecordSetsData());
    // One more than the 2 records stored at placement. Both the status and the up-to-date query
    // must notice it, so the two cannot drift apart.
    sets.SetNumberOfRecords(3);
    ASSERT_EQ(facade->ProcessSetRecordSetsDataCmd(sets, nullptr), kSuccess);
    EXPECT_EQ(facade->ComputeStatus(nullptr), ITBRuleFacade::kRuleStatusDataChanged);
    EXPECT_FALSE(facade->IsAssignedDataUpToDate());
}

TEST_F(TBFormattingRulesInsertRuleTest, TheRuleIsFilledForTheRecordAndItsTextGoesIntoTheStory)
{
    ASSERT_NO_FATAL_FAILURE(MakeProject({"Name"}, {{"A1", "Chair"}, {"A2", "Table"}}));
    ASSERT_NO_FATAL_FAILURE(MakeStory("End"));
    ASSERT_NO_FATAL_FAILURE(MakeCardRule());
    InterfacePtr<ITBFormattingRulesMgr> rules(fDocument, IID_ITBFORMATTINGRULESMGR);
    int32 inserted = 0;
    PMString error;
    // Inserts at position 0, ahead of "End", for the second record; the count of inserted
    // characters comes back in the argument that started at zero.
    ASSERT_EQ(rules->InsertRule(Definition("Name"), fProject, Record(1), PMString("Card"), fStory, 0, inserted, 1, 0,
                                error, 0),
              kSuccess)
        << error.GetUTF8String();
    EXPECT_EQ(Text(), "<FEFF>Table<FEFF>End<000D>") << "the field shows the second record's name";
    // One U+FEFF, the five letters of "Table" and another U+FEFF: 1 + 5 + 1 = 7. The story's own
    // "End" and return are not counted.
    EXPECT_EQ(inserted, 7);
    EXPECT_EQ(Dump().find("SnippetImport"), std::string::npos);
}

// A placed rule whose label names a field takes the rule that field now names: placed again
// for its records, labelled and sized as the label says; a field naming no rule leaves it.
TEST_F(TBFormattingRulesInsertRuleTest, APlacedRuleWhoseFieldNamesAnotherRuleIsReplacedByThatRule)
{
    // Only the second record's Layout names a rule that exists. "Nowhere" matches neither "Card"
    // nor "Wide" and serves the failing case at the end.
    ASSERT_NO_FATAL_FAILURE(MakeProject({"Name", "Layout"}, {{"A1", "Chair", "Nowhere"}, {"A2", "Table", "Wide"}}));
    ASSERT_NO_FATAL_FAILURE(MakeStory("End"));
    ASSERT_NO_FATAL_FAILURE(MakeCardRule());
    // Both rules share the same template, so the frame text cannot tell them apart; the checks
    // below rely on the stored rule name and the size from the label.
    ASSERT_NO_FATAL_FAILURE(MakeCardRule("Wide"));
    InterfacePtr<ITBFormattingRulesMgr> rules(fDocument, IID_ITBFORMATTINGRULESMGR);
    auto status = [](const UIDRef& item) {
        InterfacePtr<ITBRuleFacade> facade(item, IID_ITBRULEFACADE);
        return facade->ComputeStatus(nullptr);
    };
    auto label = [](const UIDRef& item, const char* text) {
        return Utils<ITBUtils>()->SetScriptLabel(InterfacePtr<IScript>(item, IID_ISCRIPT),
                                                 PMString(TBRulePaginationData::kScriptLabelKey), PMString(text));
    };
    auto ruleName = [](const UIDRef& item) {
        return InterfacePtr<ITBRulePersistData>(item, IID_ITBRULEPERSISTDATA)->GetRuleName().GetUTF8String();
    };
    // Each entry is a key, ":::", a value and a closing "$$$". This one reads as field Layout,
    // width 150 and height 80.
    const char* kLabel = "FIELDNAME:::Layout$$$WIDTH:::150$$$HEIGHT:::80$$$";

    const UIDRef placed = PlaceCardFor(1, PMReal(100.0), PMReal(100.0));
    ASSERT_NE(placed, UIDRef::gNull);
    ASSERT_EQ(status(placed), 0);
    // The Name field reads "Table", which differs from the item's rule "Card". That alone sets the
    // bit, although no rule called "Table" exists.
    ASSERT_EQ(label(placed, "FIELDNAME:::Name$$$"), kSuccess);
    EXPECT_EQ(status(placed), ITBRuleFacade::kRuleStatusFieldRuleChanged) << "the Name field reads Table";
    ASSERT_EQ(label(placed, kLabel), kSuccess);
    {
        // Locked, it is re-pointed all the same.
        InterfacePtr<ICommand> lock(CmdUtils::CreateCommand(kTBSetRulePageItemDataCmdBoss, UIDList(placed)));
        InterfacePtr<ITBRulePersistData> data(lock, IID_ITBRULEPERSISTDATA);
        // The command first takes over the item's present data, so that the flags set next are the
        // only thing it changes.
        data->Copy(InterfacePtr<ITBRulePersistData>(placed, IID_ITBRULEPERSISTDATA));
        data->SetFlags(ITBRulePersistData::kRulePersistDataLocked);
        ASSERT_EQ(CmdUtils::ProcessCommand(lock), kSuccess);
    }
    EXPECT_EQ(status(placed), ITBRuleFacade::kRuleStatusFieldRuleChanged | ITBRuleFacade::kRuleStatusLocked);
    TBRulePaginationData read;
    // The returned name is the field's content for the item's record, while the argument receives
    // the parts parsed from the label.
    EXPECT_EQ(InterfacePtr<ITBRuleFacade>(placed, IID_ITBRULEFACADE)->GetRuleNameFromField(read), PMString("Wide"));
    EXPECT_EQ(read.fFieldName, PMString("Layout"));
    EXPECT_EQ(read.GetWidth(), PMReal(150.0));

    UIDList items(placed);
    bool16 replaced = kFalse;
    PMString error;
    TBUpdateDocumentStats stats;
    // No mark for update precedes this call, unlike in the refill test: the differing field rule
    // is enough to have the item replaced, even while it is locked.
    ASSERT_EQ(rules->UpdatePageItemIfNecesary(items, replaced, error, &stats), kSuccess) << error.GetUTF8String();
    EXPECT_TRUE(replaced);
    ASSERT_EQ(items.Length(), 1);
    const UIDRef fresh = items.GetRef(0);
    EXPECT_FALSE(placed.ExistsInDB());
    EXPECT_EQ(ruleName(fresh), "Wide");
    EXPECT_EQ(FrameText(fresh), "<FEFF>Table<FEFF>") << "filled from the records the old item stored";
    const PMRect bounds =
        Utils<IGeometryFacade>()->GetItemBounds(fresh, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    EXPECT_EQ(bounds.Width(), PMReal(150.0));
    EXPECT_EQ(bounds.Height(), PMReal(80.0));
    InterfacePtr<IScriptLabel> labels(fresh, IID_ISCRIPTLABEL);
    ASSERT_TRUE(labels);
    // The label travels to the new item, so a later update can look up the same field again.
    EXPECT_EQ(labels->GetTag(PMString(TBRulePaginationData::kScriptLabelKey)), PMString(kLabel));
    EXPECT_EQ(status(fresh), 0) << "the field now names the rule the item shows, unlocked";
    EXPECT_EQ(stats.GetRulesNotUpdated().size(), 0u);

    // The first record's field names no rule: the item keeps its rule rather than naming one
    // that the next update would find missing.
    const UIDRef orphaned = PlaceCardFor(0, PMReal(300.0), PMReal(100.0));
    ASSERT_NE(orphaned, UIDRef::gNull);
    ASSERT_EQ(label(orphaned, kLabel), kSuccess);
    UIDList others(orphaned);
    // Still true from the first update; without the reset the check below could not show that
    // nothing was replaced. The separate stats object likewise keeps this failure apart from the
    // earlier success.
    replaced = kFalse;
    TBUpdateDocumentStats failed;
    EXPECT_NE(rules->UpdatePageItemIfNecesary(others, replaced, error, &failed), kSuccess);
    EXPECT_FALSE(replaced);
    ASSERT_TRUE(orphaned.ExistsInDB());
    // After a refused update the list still names the item it was given, so a caller can go on
    // using it.
    EXPECT_EQ(others.GetRef(0), orphaned);
    EXPECT_EQ(ruleName(orphaned), "Card");
    // The failure is filed under the rule the item still has, "Card", and not under the missing
    // "Nowhere".
    EXPECT_EQ(failed.GetRulesNotUpdated().count(WideString("Card")), 1u);
    EXPECT_EQ(status(orphaned), ITBRuleFacade::kRuleStatusFieldRuleChanged);
}

// A placed rule whose update-key script fails asks for its key and says the script failed;
// one that gives the key it was placed with asks for nothing.
TEST_F(TBFormattingRulesInsertRuleTest, AFailingUpdateKeyScriptMarksThePlacedRule)
{
    ASSERT_NO_FATAL_FAILURE(MakeProject({"Name"}, {{"A1", "Chair"}, {"A2", "Table"}}));
    ASSERT_NO_FATAL_FAILURE(MakeStory("End"));
    ASSERT_NO_FATAL_FAILURE(MakeCardRule());
    const UIDRef placed = PlaceCardFor(1, PMReal(100.0), PMReal(100.0));
    ASSERT_NE(placed, UIDRef::gNull);
    InterfacePtr<ITBFormattingRulesMgr> rules(fDocument, IID_ITBFORMATTINGRULESMGR);
    // Rewrites the key script of the stored rule while the placed item stays untouched, so each
    // status that follows compares the same item with a changed rule. It returns nothing, as the
    // ASSERT inside requires.
    auto keyScript = [&](const char* script) {
        const UIDRef rule = rules->P_GetRuleUIDRef(WideString("Card"));
        InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
        data->Copy(InterfacePtr<ITBRuleData>(rule, IID_ITBRULEDATA));
        data->SetRegenerateFlags(0x8);
        data->SetRegenerationKeyGenerationScript(WideString(script));
        ASSERT_EQ(rules->P_ProcessUpdateRuleDataCmd(rule, data, nullptr), kSuccess);
    };
    auto status = [&]() { return InterfacePtr<ITBRuleFacade>(placed, IID_ITBRULEFACADE)->ComputeStatus(nullptr); };
    ASSERT_NO_FATAL_FAILURE(keyScript("error('no key')"));
    // The comparison is exact: a failed script sets both bits, and editing the rule's script adds
    // no other.
    EXPECT_EQ(status(), ITBRuleFacade::kRuleStatusKeyScriptFailed | ITBRuleFacade::kRuleStatusKeyChanged);
    // A document's key script reaches no file, process or loaded code.
    for (const char* reaching : {"return tostring(io.open('/etc/hostname'))", "return os.getenv('HOME')",
                                 "return require('os')"}) {
        // If these calls ran, they would yield a value and not an error. With tostring, even an
        // absent file would give a string, so the failed bit shows that the call itself was
        // refused.
        ASSERT_NO_FATAL_FAILURE(keyScript(reaching));
        EXPECT_EQ(status(), ITBRuleFacade::kRuleStatusKeyScriptFailed | ITBRuleFacade::kRuleStatusKeyChanged)
            << reaching;
    }
    ASSERT_NO_FATAL_FAILURE(keyScript("return ''"));
    // Status is worked out anew on each call: once the script succeeds with the item's own key,
    // both bits go away without the item being placed again.
    EXPECT_EQ(status(), 0) << "the key it was placed with";
}

}  // namespace
