// Two processors that write back or re-point what a walk meets: edited values go into the
// records a key field beside them names, and the instances of a field take a new computed
// command with their placed counts.

#include "ModelHostTest.h"

#include "../project/TBTestProjects.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPageItemData.h"
#include "ITBProject.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBUtils.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBFrameProcessorManager.h"
#include "TBNumericOptions.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBRuleFieldData.h"
#include "TBTextUtils.h"
#include "TBUpdateComputedFieldTagProcessor.h"
#include "TBUpdateRelatedFieldsTagProcessor.h"
#include "TaggedFrameDocument.h"
#include "text/MarkerData.h"

#include "commands/CmdUtils.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "text/IStoryLockData.h"
#include "text/ITextModel.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds stories whose fields stand between start and end markers, and runs two processors over
// them against one small data source. Walk lays out the text, keeps the resulting document and
// story in the fixture and sends the processor through it. The related-fields processor needs
// UpdateFields after the walk before the records are checked. The computed-field processor has
// done its work when the walk ends, so its tests read the markers, the frame's command and the
// placed counts directly.
PMString RelatedAndComputedFieldsText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Data source "Shop": records A and B with VARTNR (not flagged as a key, a key all the same
// by its name) and Price 10 and 20.
class TBRelatedAndComputedFieldsTest : public ModelHostTest {
protected:
    TBRelatedAndComputedFieldsTest() : ModelHostTest("relatedfields") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        InterfacePtr<ITBProject> project(OpenTestProject(RelatedAndComputedFieldsText("Shop")), IID_ITBPROJECT);
        // The cast gives null if the host opened some other kind of project, which the assertion
        // turns into a stop before the first use.
        auto* shop = dynamic_cast<TBProject*>(project.get());
        ASSERT_TRUE(shop);
        InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
        for (const char* name : {"VARTNR", "Price"}) {
            auto* definition = new TBFieldDefinition;
            definition->SetName(RelatedAndComputedFieldsText(name));
            definitions->Append(definition);
        }
        for (const auto& [key, price] : {std::pair{"A", "10"}, std::pair{"B", "20"}}) {
            auto* record = new TBRecord(RelatedAndComputedFieldsText(key));
            for (const auto& [name, value] : {std::pair{"VARTNR", key}, std::pair{"Price", price}}) {
                auto* field = new TBField(RelatedAndComputedFieldsText(name), RelatedAndComputedFieldsText(value));
                // The fields of A and B share one definition per name, so a change made through
                // A's price holds for B's price too.
                field->SetFieldDefinition(definitions->GetByName(RelatedAndComputedFieldsText(name)));
                field->SetFormattedContentAsOK(RelatedAndComputedFieldsText(value));
                record->AddField(field);
            }
            shop->AddRecord(record);
        }
        shop->BuildIndex();
        fShop = shop;
    }

    // The record found is used without a null check, so the key has to be A or B.
    ITBField* Price(const char* key) const { return fShop->FindRecord(RelatedAndComputedFieldsText(key))->GetFieldByName(RelatedAndComputedFieldsText("Price")); }

    // One story of fields "(key,field,shown)" separated by spaces, walked by `processor`.
    void Walk(const std::vector<std::vector<const char*>>& fields, ITBTagProcessor* processor)
    {
        std::u16string text;
        std::vector<std::pair<int32, InterfacePtr<IPMUnknown>>> runs;
        for (const auto& field : fields) {
            // Taken before the field is appended, so it is the index of the start marker. For "10"
            // as the first field the markers are at 0 and 3, the space at 4, and the next field
            // starts at 5.
            const int32 start = static_cast<int32>(text.size());
            const std::string shown = field[2];
            text += u'\uFEFF';
            // Widens byte by byte, which is right for ASCII text alone; a UTF-8 sequence would
            // become several characters and shift the end marker.
            text += std::u16string(shown.begin(), shown.end());
            text += u'\uFEFF';
            text += u' ';
            // "specifier" in the field's place picks the kind of marker; the name written into it
            // is then "Price".
            const bool specifier = std::string(field[1]) == "specifier";
            const int16 startType = specifier ? ITBTagBoundsAttrData::eSpecifierStart : ITBTagBoundsAttrData::eFieldStart;
            const int16 endType = startType == ITBTagBoundsAttrData::eSpecifierStart
                                      ? ITBTagBoundsAttrData::eSpecifierEnd
                                      : ITBTagBoundsAttrData::eFieldEnd;
            const PMString name = RelatedAndComputedFieldsText(specifier ? "Price" : field[1]);
            runs.emplace_back(start, MakeMarkerData(startType, name, RelatedAndComputedFieldsText(field[0]), RelatedAndComputedFieldsText("Shop")));
            runs.emplace_back(start + 1 + static_cast<int32>(shown.size()),
                              MakeMarkerData(endType, name, RelatedAndComputedFieldsText(field[0]), RelatedAndComputedFieldsText("Shop")));
        }
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 400, 300), WideString(std::u16string_view(text)));
        // Marker data covers exactly one character, the U+FEFF at that index. The runs wait until
        // here because the builder needs the whole text first.
        for (auto& [at, data] : runs) builder.Run(at, 1, {data});
        fDocument = builder.Build();
        // A later call replaces both the document and the story, so tests that look into the text
        // see the last walk's result.
        fStory = builder.GetStory(0);
        TBTextUtils::ProcessAllDocumentStories(fDocument, processor);
    }

    // A plain pointer that holds no reference: it is good only as long as the project stays open
    // in the host.
    TBProject* fShop = nullptr;
    UIDRef fDocument;
    UIDRef fStory;
};

// The price goes into every record a key marker of the text names, whichever record the
// price marker itself names; a value the record already has changes nothing.
TEST_F(TBRelatedAndComputedFieldsTest, EditedValuesGoIntoTheRecordsTheKeysBesideThemName)
{
    // In "two keys" the price marker names B, yet 16 reaches A as well, because both keys stand in
    // the text. In "unchanged" the key names B, whose price is 20 already, so no flag is set. In
    // "no key" the 99 has no record to go to, not even the A its own marker names.
    const struct {
        const char* name;
        std::vector<std::vector<const char*>> fields;
        const char* a;
        const char* b;
        bool16 updated;
    } rows[] = {
        {"the price marker names B", {{"A", "VARTNR", "A"}, {"B", "Price", "15"}}, "15", "20", kTrue},
        {"two keys", {{"A", "VARTNR", "A"}, {"B", "VARTNR", "B"}, {"B", "Price", "16"}}, "16", "16", kTrue},
        {"unchanged", {{"B", "VARTNR", "B"}, {"A", "Price", "20"}}, "10", "20", kFalse},
        {"no key", {{"A", "Price", "99"}}, "10", "20", kFalse},
    };
    for (const auto& row : rows) {
        for (const auto& [key, price] : {std::pair{"A", "10"}, std::pair{"B", "20"}}) {
            Price(key)->SetContent(RelatedAndComputedFieldsText(price), ITBField::kContentSourceDefault, nullptr);
            // The rows share the two records. The flag is cleared after the content is set, so
            // that whatever setting it did to the flag is not taken for the processor's work.
            Price(key)->SetUpdatedByUser(kFalse);
        }
        TBUpdateRelatedFieldsTagProcessor processor;
        Walk(row.fields, &processor);
        // Has to follow the walk, which is where the processor meets the keys and the shown
        // values.
        processor.UpdateFields();
        EXPECT_EQ(Price("A")->GetContent().GetUTF8String(), row.a) << row.name;
        EXPECT_EQ(Price("B")->GetContent().GetUTF8String(), row.b) << row.name;
        EXPECT_EQ(Price("A")->UpdatedByUser() || Price("B")->UpdatedByUser(), row.updated) << row.name;
    }
}

// The edited text is read back as the write-back of a field reads it: a number through
// the price's mask, or refused with a warning; styled content only with its style codes.
// What is refused leaves the record's value as it was.
TEST_F(TBRelatedAndComputedFieldsTest, EditedValuesAreReadThroughTheFieldsMaskOrRefused)
{
    ITBFieldDefinition* price = Price("A")->GetFieldDefinition();
    // Set through A's field, but the definition is shared, so it governs B's price, the one the
    // rows check.
    price->SetType(ITBFieldDefinition::kNumeric);
    price->SetNumericOptions(
        TBNumericOptions(RelatedAndComputedFieldsText("Price"), RelatedAndComputedFieldsText("$###,###.##;-$###,###.##"), TBNumericOptions::kFormatCategoryCurrency));
    // The mask's currency sign and group commas are taken out: "$1,234.50" is stored as 1234.50,
    // and "-$5.00" fits the part after the semicolon. A bare "12" passes too. Text that merely
    // starts like a number is refused, as in "1e3", "10-20" or "$1,234.50 each", and so is
    // "$1,23.4" with its group of two digits.
    const struct {
        const char* fShown;
        const char* fStored;
        bool fRefused;
    } rows[] = {
        {"$1,234.50", "1234.50", false},
        {"-$5.00", "-5.00", false},
        {"12", "12", false},
        {"N/A", "20", true},
        {"1e3", "20", true},
        {"10-20", "20", true},
        {"$1,23.4", "20", true},
        {"$1,234.50 each", "20", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fShown);
        HeadlessUser::Get().ClearRecord();
        // Back to 20 for each row, so a refused row is compared with a known value and not with
        // what the row before it stored.
        Price("B")->SetContent(RelatedAndComputedFieldsText("20"), ITBField::kContentSourceDefault, nullptr);
        TBUpdateRelatedFieldsTagProcessor processor;
        Walk({{"B", "VARTNR", "B"}, {"A", "Price", row.fShown}}, &processor);
        processor.UpdateFields();
        EXPECT_EQ(Price("B")->GetContent().GetUTF8String(), row.fStored);
        const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
        // Fatal on purpose, since the text of the first alert is read next and an empty list has
        // none.
        ASSERT_EQ(alerts.size(), row.fRefused ? 1u : 0u);
        if (row.fRefused) {
            EXPECT_EQ(alerts[0].fText.GetUTF8String(), std::string("The text \"") + row.fShown +
                                                           "\" of the numeric field \"Price\" is not a number: "
                                                           "the field keeps its value.");
        }
    }

    // Styled content whose codes the document does not keep: its plain text would replace it.
    price->SetType(ITBFieldDefinition::kAlpha);
    // The type was set back to text first, so the refusal below comes from the style codes and not
    // from the number mask.
    price->GetTextOptionsPtr()->SetContentHasStyleTags(kTrue);
    HeadlessUser::Get().ClearRecord();
    TBUpdateRelatedFieldsTagProcessor styled;
    Walk({{"B", "VARTNR", "B"}, {"A", "Price", "bold"}}, &styled);
    styled.UpdateFields();
    // The 20 was set for the last row of the table, which was refused, so it is still the value
    // that "bold" would have replaced.
    EXPECT_EQ(Price("B")->GetContent().GetUTF8String(), "20");
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), 1u);
}

TEST_F(TBRelatedAndComputedFieldsTest, InstancesOfTheFieldTakeTheNewCommandWithTheirCounts)
{
    TaggedFrameDocument document;
    ASSERT_NO_FATAL_FAILURE(document.Build());
    const UIDRef frame = document.TaggedFrame("Shop", "A", "Price");
    const PMString command = RelatedAndComputedFieldsText("TABLESTR('2','M')");
    Utils<ITBUtils> utils;
    // Read after the frame was tagged, so it already includes that frame.
    const int32 counted = Price("A")->GetPlacedCount();
    // The second run meets a frame that holds the command already; its count must be given back
    // and taken again in equal measure there too.
    for (int run = 0; run < 2; ++run) {
        TBUpdateComputedFieldTagProcessor processor(nullptr, RelatedAndComputedFieldsText("Price"), command);
        TBFrameProcessorManager(document.fDocument).ProcessFrames(&processor);
        PMString stored;
        ASSERT_TRUE(utils->GetComputedFieldCommand(frame, stored));
        EXPECT_EQ(stored, command);
        EXPECT_EQ(Price("A")->GetPlacedCount(), counted) << "run " << run << ": the count moved, none added or lost";
    }

    // In text: the field marker's data holds the command; a specifier of the field stays.
    TBUpdateComputedFieldTagProcessor processor(nullptr, RelatedAndComputedFieldsText("Price"), command);
    Walk({{"A", "Price", "10"}, {"A", "specifier", "Price"}}, &processor);
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    Utils<ITBTextMarkers> markers;
    TBRuleFieldData data;
    ASSERT_TRUE(data.SetFromString(markers->GetAdditionalMarkerData(story, 0)));
    EXPECT_EQ(PMString(data.GetCommand()), command);
    // Index 5 is the specifier's start marker: the first field takes 0 to 3 with its two digits
    // and the space takes 4.
    EXPECT_TRUE(markers->GetAdditionalMarkerData(story, 5).IsEmpty()) << "the specifier is left alone";

    // A locked story keeps the command it has, and its count.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    // Set in a sequence of its own that ends before the walk, so the processor finds the story
    // locked.
    InterfacePtr<IStoryLockData>(story, IID_ISTORYLOCKDATA)->SetInsertLock(kTrue);
    CmdUtils::EndCommandSequence(sequence);
    const int32 before = Price("A")->GetPlacedCount();
    // The command differs from the stored one, as the same command again would hide a write into
    // the locked story.
    TBUpdateComputedFieldTagProcessor locked(nullptr, RelatedAndComputedFieldsText("Price"), RelatedAndComputedFieldsText("TABLESTR('3','L')"));
    // Goes over the existing document; the fixture's Walk would build a new story without the
    // lock.
    TBTextUtils::ProcessAllDocumentStories(fDocument, &locked);
    ASSERT_TRUE(data.SetFromString(markers->GetAdditionalMarkerData(story, 0)));
    EXPECT_EQ(PMString(data.GetCommand()), command);
    EXPECT_EQ(Price("A")->GetPlacedCount(), before);
}

}  // namespace
