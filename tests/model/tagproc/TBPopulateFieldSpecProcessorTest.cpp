// Field specifiers in text filled from the product a wrapper holds.

#include "../tagging/PlacedFieldFixture.h"

#include "ITBPreferenceManager.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "TBPlaceHolderField.h"
#include "TBPopulateFieldSpecProcessor.h"
#include "TBRuleFieldData.h"
#include "TBTextUtils.h"

#include "session/ISession.h"
#include "ITBUtils.h"
#include "objectmodel/Boss.h"
#include "commands/CmdUtils.h"
#include "database/IDataBase.h"
#include "layout/IBehaviorList.h"
#include "layout/IFormFieldUtils.h"
#include "layout/IGotoURLBehaviorData.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/MultiStateIDs.h"
#include "scripting/IScript.h"
#include "scripting/IScriptLabel.h"

#include <gtest/gtest.h>

// The fixture's story starts as "ab". A test puts specifiers into it, fills them through the
// processor, and reads back the text with its markers drawn as brackets, the marker data, and the
// placed counts the records keep.
class TBPopulateFieldSpecProcessorTest : public PlacedFieldFixture {
protected:
    TBPopulateFieldSpecProcessorTest() : PlacedFieldFixture("fieldspecs") {}

    void TearDown() override
    {
        fWrapper = InterfacePtr<ITBProductGroupWrapper>();
        PlacedFieldFixture::TearDown();
    }
    // A specifier of `field` at `at` around `inner`.
    void Specifier(const char* field, int32 at, const char* inner = "")
    {
        Utils<ITBTextMarkers> markers;
        const WideString text{PMString(inner).Units()};
        // Start, content and end go in from left to right, so each position takes in what is
        // already there: "x" at 1 puts the start at 1, x at 2 and the end at 3. Without content no
        // insert command is run and the end goes to at + 1.
        ASSERT_TRUE(markers->InsertFieldMarker(fStory.get(), at, ITBTagBoundsAttrData::eSpecifierStart, PMString(field)));
        if (text.Length() > 0) {
            InterfacePtr<ICommand> insert(
                Commands()->InsertCmd(at + 1, boost::shared_ptr<WideString>(new WideString(text))));
            ASSERT_EQ(Run(insert.forget()), kSuccess);
        }
        ASSERT_TRUE(markers->InsertFieldMarker(fStory.get(), at + 1 + text.Length(),
                                               ITBTagBoundsAttrData::eSpecifierEnd, PMString(field)));
    }
    // Fills the document's specifiers from record `record` (none: no wrapper).
    void Fill(int32 record)
    {
        if (record >= 0) {
            InterfacePtr<ITBProductGroupWrapperFactory> factory(fProject, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
            fWrapper = InterfacePtr<ITBProductGroupWrapper>(factory->QueryWrapperForRecord(Record(record)));
        }
        // The processor gets a plain pointer, so fWrapper has to outlive it. With record -1 it
        // gets null even if an earlier call left a wrapper in the member.
        TBPopulateFieldSpecProcessor processor(record >= 0 ? fWrapper.get() : nullptr, 1);
        TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
    }
    // The marker at `at`: its type, record key and error flag, as "2:K1:0".
    std::string MarkerAt(int32 at)
    {
        // In the expectations 2 and 3 are a field's start and end, and 4 is the start of a
        // specifier left unfilled. The key is empty where no record is linked, as in "2::1", and
        // "none" means that there is no marker at the position.
        InterfacePtr<ITBTagBoundsAttrData> marker(Utils<ITBTextMarkers>()->QueryMarkerDataAt(fStory.get(), at));
        if (!marker) return "none";
        return std::to_string(marker->GetType()) + ":" + marker->GetUniqueIdentifier().GetUTF8String() + ":" +
               std::to_string(marker->GetError());
    }

    InterfacePtr<ITBProductGroupWrapper> fWrapper;
};

TEST_F(TBPopulateFieldSpecProcessorTest, ASpecifierBecomesAFieldOfTheRecordOrPlainText)
{
    Specifier("Price", 1);
    ASSERT_EQ(Drawn(), "a[]b");
    Fill(0);
    EXPECT_EQ(Drawn(), "a[10]b");
    EXPECT_EQ(MarkerAt(1), "2:K1:0");
    EXPECT_EQ(MarkerAt(4), "3:K1:0");
    EXPECT_EQ(Placed(0, "Price"), 1);

    // Met again as a field, with another product: the count moves from the old record to the new.
    Fill(1);
    EXPECT_EQ(Drawn(), "a[99]b");
    EXPECT_EQ(MarkerAt(1), "2:K2:0");
    EXPECT_EQ(Placed(0, "Price"), 0);
    EXPECT_EQ(Placed(1, "Price"), 1);

    // Tagging off: the content alone, for the field met again too.
    Switches(kFalse, kFalse);
    // The story is now "[]a[99]b". Filling from K1 gives "Lamp" for the new specifier and 10 for
    // the field met again, both without markers, so "Lamp", "a", "10" and "b" run together.
    Specifier("Name", 0);
    Fill(0);
    EXPECT_EQ(Drawn(), "Lampa10b");
}

// A combined data source's rows hold placeholders where their sources give nothing: the
// field comes from the row that really holds it, not from the group's first row.
TEST_F(TBPopulateFieldSpecProcessorTest, ACombinedSourceFillsAFieldFromTheRowThatHoldsIt)
{
    InterfacePtr<ITBProject> shop(OpenTestProject(PMString("Shop"), kTBCombinedProjectBoss), IID_ITBPROJECT);
    ASSERT_TRUE(shop && shop->IsCombined());
    InterfacePtr<ITBFieldDefinitionList> definitions(shop, IID_ITBFIELDDEFINITIONLIST);
    for (const char* name : {"SKU", "Price"}) {
        ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
        definition->SetName(PMString(name));
        definition->SetType(ITBFieldDefinition::kAlpha);
        definition->SetKeyField(std::string(name) == "SKU" ? kTrue : kFalse);
        definition->GetTextOptionsPtr()->SetTagged(kTrue);
        // Appended in this order, SKU is definition 0 and Price is definition 1, which the rows
        // below rely on.
        definitions->Append(definition);
    }
    InterfacePtr<ITBRecordList> rows(shop, IID_ITBRECORDLIST);
    for (const char* key : {"S1", "S2"}) {
        auto* row = new TBRecord(PMString(key));
        row->SetIndex(rows->Length());
        auto* sku = new TBField(PMString("SKU"), PMString(key));
        sku->SetFieldDefinition(definitions->GetByIndex(0));
        row->AddField(sku);
        // Only the second row's source gives a price.
        ITBField* price = std::string(key) == "S1" ? static_cast<ITBField*>(new TBPlaceHolderField)
                                                   : new TBField(PMString("Price"), PMString("42"));
        // The placeholder gets the Price definition as well, so having a definition does not tell
        // the two rows apart.
        price->SetFieldDefinition(definitions->GetByIndex(1));
        row->AddField(price);
        row->CreateRegularFieldsFormattedContent();
        rows->Append(row);
    }
    dynamic_cast<TBProject*>(shop.get())->BuildIndex();

    Specifier("Price", 1);
    InterfacePtr<ITBProductGroupWrapperFactory> factory(shop, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    // One product made of both rows, S1 first. A lookup that stopped at the first row would meet
    // the placeholder; the 42, the key S2 and the count on row 1 all have to come from the second.
    InterfacePtr<ITBProductGroupWrapper> product(factory->QueryWrapperForRecords(rows.get()));
    ASSERT_TRUE(product);
    {
        TBPopulateFieldSpecProcessor processor(product.get(), 1);
        TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
    }
    EXPECT_EQ(Drawn(), "a[42]b");
    EXPECT_EQ(MarkerAt(1), "2:S2:0");
    EXPECT_EQ(rows->GetAt(1)->GetFieldByName(PMString("Price"))->GetPlacedCount(), 1);
}

TEST_F(TBPopulateFieldSpecProcessorTest, AFieldThatCannotBeFilledKeepsItsMarkersAndItsCount)
{
    Specifier("Price", 1);
    Fill(0);
    ASSERT_EQ(Placed(0, "Price"), 1);
    // The new product's field has no definition: the marker's handling stops after the old
    // count was given back, and that step is taken back with it.
    ITBFieldDefinition* definition = Record(1)->GetFieldByName(PMString("Price"))->GetFieldDefinition();
    // Only the link is cleared; the definition stays in the local variable and is put back at the
    // end. K1's count must be 1 again after Fill(1), and K2's must not have risen.
    dynamic_cast<TBField*>(Record(1)->GetFieldByName(PMString("Price")))->SetFieldDefinition(nullptr);
    Fill(1);
    EXPECT_EQ(Drawn(), "a[10]b");
    EXPECT_EQ(MarkerAt(1), "2:K1:0");
    EXPECT_EQ(Placed(0, "Price"), 1);
    EXPECT_EQ(Placed(1, "Price"), 0);
    dynamic_cast<TBField*>(Record(1)->GetFieldByName(PMString("Price")))->SetFieldDefinition(definition);
}

TEST_F(TBPopulateFieldSpecProcessorTest, AnUnknownFieldIsFlaggedRemovedOrLeftAsTheSettingsSay)
{
    Specifier("Colour", 1, "x");
    Fill(0);
    // The specifier pair has turned into a field pair with no key and the error flag set, and its
    // content x is gone.
    EXPECT_EQ(Drawn(), "a[]b");
    EXPECT_EQ(MarkerAt(1), "2::1");
    EXPECT_EQ(MarkerAt(2), "3::1");

    Switches(kFalse, kFalse);
    Specifier("Colour", 0, "y");
    Fill(0);
    EXPECT_EQ(Drawn(), "ab");  // both go, the new one with its content

    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    ASSERT_TRUE(store);
    store->SetKeyValue(PMString("IgnoreUnknownFields"), PMString("true"), PMString("Tabrova"), kFalse);
    Specifier("Colour", 0, "z");
    Fill(0);
    // With the key set to true the unknown specifier is left as it was: still type 4, no error,
    // its content z in place.
    EXPECT_EQ(Drawn(), "[z]ab");
    EXPECT_EQ(MarkerAt(0), "4::0");
}

TEST_F(TBPopulateFieldSpecProcessorTest, FillersOfOnePassTakeTheSettingAsThePassBegan)
{
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    ASSERT_TRUE(store);
    const PMString key("IgnoreUnknownFields"), scope("Tabrova");
    store->SetKeyValue(key, PMString("false"), scope, kFalse);
    {
        // The object has to be named: it holds the setting for as long as it lives, and a
        // temporary would be gone before the next line. The store changes to true during its life,
        // yet Fill still flags the field.
        const TBPopulateFieldSpecProcessor::PassSettings pass;
        store->SetKeyValue(key, PMString("true"), scope, kFalse);
        Specifier("Colour", 1, "x");
        Fill(0);
        EXPECT_EQ(Drawn(), "a[]b");  // flagged, as the setting was when the pass began
        EXPECT_EQ(MarkerAt(1), "2::1");
    }
    // Without a pass each filler reads the store again.
    Specifier("Colour", 0, "z");
    Fill(0);
    // Only the new specifier's three characters are compared; the field flagged earlier stands
    // further on in the story.
    EXPECT_EQ(Drawn().substr(0, 3), "[z]");
    EXPECT_EQ(MarkerAt(0), "4::0");
    store->SetKeyValue(key, PMString("false"), scope, kFalse);
}

TEST_F(TBPopulateFieldSpecProcessorTest, PageNumberCharactersAreKeptAndWithoutAWrapperNothingChanges)
{
    Specifier("Price", 1, "\x18");
    // Without a wrapper the specifier stays a specifier, type 4. With K1 the pair becomes a field
    // of that record, but the character inside is kept where the price 10 would go.
    Fill(-1);
    EXPECT_EQ(MarkerAt(1), "4::0");
    Fill(0);
    EXPECT_EQ(Drawn(), "a[\x18]b");
    EXPECT_EQ(MarkerAt(1), "2:K1:0");
}

namespace {

// A button on the page's layer, labelled with `label`, with one Go To URL behaviour.
UIDRef Button(const UIDRef& document, const char* label)
{
    IDataBase* db = document.GetDataBase();
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    InterfacePtr<ISpread> spread(db, spreads->GetNthSpreadUID(0), IID_ISPREAD);
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    InterfacePtr<IHierarchy> layer(db, spread->GetSpreadLayerUID(layers->GetNthLayerUID(0)), IID_IHIERARCHY);
    const UID button = db->NewUID(kMultiStateObjectItemBoss);
    // Parent and child are linked from both sides: the layer lists the button, and the button
    // names the layer.
    layer->AddChild(button);
    InterfacePtr<IHierarchy>(db, button, IID_IHIERARCHY)->SetParentUID(::GetUID(layer));
    const UID behaviour = db->NewUID(kGotoURLBehaviorBoss);
    InterfacePtr<IBehaviorList>(db, button, IID_IBEHAVIORLIST)->AddBehavior(behaviour);
    Utils<ITBUtils>()->SetScriptLabel(InterfacePtr<IScript>(db, button, IID_ISCRIPT), PMString(label));
    CmdUtils::EndCommandSequence(sequence);
    return UIDRef(db, button);
}

std::string PopulateFieldSpecProcessorLabel(const UIDRef& item)
{
    InterfacePtr<IScriptLabel> label(item, IID_ISCRIPTLABEL);
    // "?" stands for a missing interface, so it cannot be mistaken for an empty label.
    return label ? label->GetTag(PMString(IScriptLabel::kDefaultScriptLabelKey)).GetUTF8String() : "?";
}

std::string URL(const UIDRef& button)
{
    InterfacePtr<IBehaviorList> behaviours(button, IID_IBEHAVIORLIST);
    InterfacePtr<IGotoURLBehaviorData> data(button.GetDataBase(), behaviours->GetNthBehaviorUID(0),
                                            IID_IGOTOURLBEHAVIORDATA);
    return data ? data->GetURL().GetUTF8String() : "?";
}

}  // namespace

TEST_F(TBPopulateFieldSpecProcessorTest, FormFieldsShowAFixedValueOrTheirFieldsContent)
{
    const char* fixed = "<tbscript><formfield><name field=\"Price\" value=\"9\"/></formfield></tbscript>";
    const UIDRef withValue = Button(fDocument, fixed);
    // This label starts with a blank and must still be read as a script.
    const UIDRef withField = Button(fDocument, " <tbscript><formfield><name field=\"Name\"/></formfield></tbscript>");
    // A fixed value needs no product, and its label stays as it was.
    TBPopulateFieldSpecProcessor alone(nullptr, 1);
    alone.ProcessFormField(withValue, nullptr);
    EXPECT_EQ(Utils<IFormFieldUtils>()->GetValue(withValue).GetUTF8String(), "9");
    EXPECT_EQ(PopulateFieldSpecProcessorLabel(withValue), fixed);

    InterfacePtr<ITBProductGroupWrapperFactory> factory(fProject, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    fWrapper = InterfacePtr<ITBProductGroupWrapper>(factory->QueryWrapperForRecord(Record(0)));
    TBPopulateFieldSpecProcessor processor(fWrapper.get(), 1);
    processor.ProcessFormField(withField, nullptr);
    EXPECT_EQ(Utils<IFormFieldUtils>()->GetValue(withField).GetUTF8String(), "Lamp");
    // The label now holds the content as well, unlike the one with the fixed value, which had to
    // stay the same.
    const std::string written = PopulateFieldSpecProcessorLabel(withField);
    EXPECT_NE(written.find("Lamp"), std::string::npos) << written;
    // Nothing changed, nothing written: no undo step.
    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    // The value shown is already "Lamp", so the second run must not add a step: the count is equal
    // before and after.
    processor.ProcessFormField(withField, nullptr);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps);

    // The Go To URL behaviours follow the field's hyperlink destination.
    Definition("Name")->SetHyperlinkDestination(PMString("https://shop.example/{SKU}"));
    EXPECT_EQ(URL(withField), "");
    // This is a static call, so the record comes from the arguments and not from the processor,
    // which was made for K1. {SKU} is replaced by that record's SKU, K2.
    TBPopulateFieldSpecProcessor::ProcessGotoURLBehaviour(withField, Record(1), Record(1)->GetFieldByName(PMString("Name")));
    EXPECT_EQ(URL(withField), "https://shop.example/K2");
}

TEST_F(TBPopulateFieldSpecProcessorTest, ATabularCellsSpecifierNamesItsCellWithQuotesDoubled)
{
    Specifier("Price", 1);
    TBRuleFieldData own;
    // The cell's own command is stored as a string on the start marker at 1. It gives the first
    // name in the result, SIZES, although the specifier itself is for Price.
    own.SetCommand(WideString(std::u16string(u"SIZES")));
    ASSERT_EQ(Utils<ITBTextMarkers>()->SetAdditionalMarkerData(fStory.get(), 1, own.GetAsString()), kSuccess);
    InterfacePtr<ITBProductGroupWrapperFactory> factory(fProject, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    fWrapper = InterfacePtr<ITBProductGroupWrapper>(factory->QueryWrapperForRecord(Record(0)));
    TBPopulateFieldSpecProcessor processor(fWrapper.get(), PMString("it's"), 1);
    TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
    TBRuleFieldData stored;
    ASSERT_TRUE(stored.SetFromString(Utils<ITBTextMarkers>()->GetAdditionalMarkerData(fStory.get(), 1)));
    // The quote in "it's" is doubled because the names stand between single quotes; a lone one
    // would end the name after "it". The data is still found at 1, since filling puts text only
    // after the start marker.
    EXPECT_EQ(PMString(stored.GetCommand()).GetUTF8String(), "TABLESTR('SIZES','it''s')");
}
