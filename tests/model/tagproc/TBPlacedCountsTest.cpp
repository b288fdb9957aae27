// Placed counts kept through the steps that replace, re-fill or remove placed fields: after
// each, a recount of the document gives the numbers the fields kept.

#include "../tagging/PlacedFieldFixture.h"
#include "PlacedCountRecount.h"

#include "ITBPreferenceManager.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "TBPopulateFieldSpecProcessor.h"
#include "TBRuleFieldData.h"
#include "TBTextUtils.h"
#include "TBUpdateDocumentStats.h"
#include "TBUpdateDocumentTagProcessor.h"

#include "commands/ICommandSequence.h"
#include "session/ISession.h"

#include <gtest/gtest.h>

namespace {

class TBPlacedCountsTest : public PlacedFieldFixture {
protected:
    TBPlacedCountsTest() : PlacedFieldFixture("placedcounts") {}

    // Besides Name and Price: "Story", imported text taken from the field's content, and
    // "Sizes", a tabular field; record K3 has neither Price nor these.
    void HostStarted() override
    {
        PlacedFieldFixture::HostStarted();
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        for (const auto& [name, type] : {std::pair{"Story", ITBFieldDefinition::kImportedText},
                                         std::pair{"Sizes", ITBFieldDefinition::kTabular}}) {
            ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
            definition->SetName(PMString(name));
            definition->SetType(type);
            definition->SetImportTextFromField(kTrue);
            definition->GetTextOptionsPtr()->SetTagged(kTrue);
            definitions->Append(definition);
            for (int32 r = 0; r < 2; ++r) {
                auto* field = new TBField(PMString(name), PMString("chapter"));
                field->SetFieldDefinition(definition);
                field->SetFormattedContentAsOK(PMString("chapter"));
                dynamic_cast<TBRecord*>(Record(r))->AddField(field);
            }
        }
        auto* lacking = new TBRecord(PMString("K3"));
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        lacking->SetIndex(records->Length());
        for (const auto& [name, content] : {std::pair{"SKU", "K3"}, {"Name", "Stool"}}) {
            auto* field = new TBField(PMString(name), PMString(content));
            field->SetFieldDefinition(Definition(name));
            lacking->AddField(field);
        }
        lacking->CreateRegularFieldsFormattedContent();
        records->Append(lacking);
        dynamic_cast<TBProject*>(fProject.get())->BuildIndex();
    }
    void TearDown() override
    {
        fWrapper = InterfacePtr<ITBProductGroupWrapper>();
        PlacedFieldFixture::TearDown();
    }

    // An update of the one field `field` over the document, as its own step.
    void UpdateField(const char* field)
    {
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        TBUpdateDocumentStats stats;
        {
            TBUpdateDocumentTagProcessor processor(fProject->GetProjectName(), PMString(field), &stats);
            TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
        }
        CmdUtils::EndCommandSequence(sequence);
    }
    // Fills the document's specifiers and fields from record `record`.
    void Fill(int32 record)
    {
        InterfacePtr<ITBProductGroupWrapperFactory> factory(fProject, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
        fWrapper = InterfacePtr<ITBProductGroupWrapper>(factory->QueryWrapperForRecord(Record(record)));
        TBPopulateFieldSpecProcessor processor(fWrapper.get(), 1);
        TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
    }
    std::string KeyAt(int32 at) const
    {
        InterfacePtr<ITBTagBoundsAttrData> marker(Utils<ITBTextMarkers>()->QueryMarkerDataAt(fStory.get(), at));
        return marker ? marker->GetUniqueIdentifier().GetUTF8String() : "none";
    }

    InterfacePtr<ITBProductGroupWrapper> fWrapper;
};

// The imported text takes its markers' place with markers of its own: the field stays
// placed once, however often it is updated.
TEST_F(TBPlacedCountsTest, AnImportedTextFieldKeepsItsCountThroughUpdates)
{
    ASSERT_EQ(PlaceField(0, "Story", 1), kSuccess);
    ASSERT_EQ(Drawn(), "a[chapter]b");
    ASSERT_EQ(Placed(0, "Story"), 1);
    for (const char* content : {"chapter two", "chapter three"}) {
        SCOPED_TRACE(content);
        Record(0)->GetFieldByName(PMString("Story"))->SetFormattedContentAsOK(PMString(content));
        UpdateField("Story");
        EXPECT_EQ(Drawn(), std::string("a[") + content + "]b");
        EXPECT_EQ(Placed(0, "Story"), 1);
        EXPECT_EQ(placedcounts::RecountDifferences(fDocument), "");
    }
}

// Re-filling a field the new product lacks, with unknown fields ignored, leaves the marker
// linked to its old record: its count stays there too.
TEST_F(TBPlacedCountsTest, AnIgnoredUnknownFieldKeepsItsLinkAndItsCount)
{
    ASSERT_EQ(PlaceField(0, "Price", 1), kSuccess);
    ASSERT_EQ(Placed(0, "Price"), 1);
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    ASSERT_TRUE(store);
    store->SetKeyValue(PMString("IgnoreUnknownFields"), PMString("true"), PMString("Tabrova"), kFalse);
    Fill(2);
    EXPECT_EQ(Drawn(), "a[10]b");
    EXPECT_EQ(KeyAt(1), "K1");
    EXPECT_EQ(Placed(0, "Price"), 1);
    EXPECT_EQ(placedcounts::RecountDifferences(fDocument), "");

    // Known fields are still re-filled, their counts moved.
    Fill(1);
    EXPECT_EQ(Drawn(), "a[99]b");
    EXPECT_EQ(KeyAt(1), "K2");
    EXPECT_EQ(placedcounts::RecountDifferences(fDocument), "");
}

// A tabular cell's placed status is kept under its marker's command, whatever else the
// marker's data holds: deleting the cell's text takes the status the recount gave.
TEST_F(TBPlacedCountsTest, ATabularCellsStatusGoesWithItsText)
{
    Utils<ITBTextMarkers> markers;
    const std::u16string marked{u"\uFEFFM\uFEFF"};
    ASSERT_EQ(Run(Commands()->InsertCmd(1, boost::shared_ptr<WideString>(new WideString(marked)))), kSuccess);
    ASSERT_TRUE(markers->ApplyCharAttribute(fStory.get(), 1, ITBTagBoundsAttrData::eFieldStart,
                                            fProject->GetProjectName(), PMString("K1"), PMString("Sizes"), 0, 1));
    ASSERT_TRUE(markers->ApplyCharAttribute(fStory.get(), 3, ITBTagBoundsAttrData::eFieldEnd,
                                            fProject->GetProjectName(), PMString("K1"), PMString("Sizes"), 0, 1));
    const PMString command("TABLESTR('Sizes','r1')");
    TBRuleFieldData cell;
    cell.SetCommand(WideString(command.Units()));
    cell.SetRevision(7);
    cell.SetSourceData(PMString("hash"));
    ASSERT_EQ(markers->SetAdditionalMarkerData(fStory.get(), 1, cell.GetAsString()), kSuccess);
    ASSERT_EQ(Drawn(), "a[M]b");

    ITBField* sizes = Record(0)->GetFieldByName(PMString("Sizes"));
    // Placed by hand, counted by the recount.
    ASSERT_EQ(placedcounts::RecountDifferences(fDocument), "Catalogue/K1/Sizes kept 0, counted 1\n");
    int16 status = -1;
    ASSERT_TRUE(fProject->GetTabularFieldPlacedStatus(Record(0), sizes, command, status));

    ASSERT_EQ(Run(Commands()->DeleteCmd(1, 3)), kSuccess);
    ASSERT_EQ(Drawn(), "ab");
    EXPECT_EQ(sizes->GetPlacedCount(), 0);
    EXPECT_FALSE(fProject->GetTabularFieldPlacedStatus(Record(0), sizes, command, status)) << "the cell is gone";
    EXPECT_EQ(placedcounts::RecountDifferences(fDocument), "");
}

}  // namespace
