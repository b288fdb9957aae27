// The per-frame rules of a record that name their fields by number: object style and
// swatch fields the record must have, empty values skipped, and the fitting that follows.

#include "TemplateProducts.h"

#include "ITBPaginationPageItemAttributes.h"
#include "ITBProductStyle.h"
#include "TBError.h"
#include "TBID.h"
#include "TBTemplateFrameFitting.h"
#include "TBTemplateStyles.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/IGraphicAttributeUtils.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/IObjectStyle.h"
#include "layout/ISwatchList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TemplateRuleSwatchesAttributes = ITBPaginationPageItemAttributes;

// Runs the pagination rules for a single record on a picture frame and checks which of them took
// effect, and in what order. Each test names fields through numbered attributes, calls Apply, and
// reads the frame's height, fill and stroke to tell a rule that was skipped from one that failed
// or was carried out. The height doubles as a progress marker: 50 means the fitting was never
// reached, 30 that it ran. One test also calls the swatch field lookup directly, for a record and
// for a product wrapper.
PMString TemplateRuleSwatchesText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

class TBTemplateRuleSwatchesTest : public TemplateProductsFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TemplateProductsFixture::SetUp());
        // "Empty" is a column with no value, while "Weight", used below, is no column at all. The
        // rules treat the two differently: the first is skipped, the second is an error.
        MakeCatalogue({"Name", "Colour", "Empty"}, {{"Oak", "#FF0000", ""}});
        DocumentBuilder builder;
        fDocument = builder.Pages(1).TextFrame(0, PMRect(36, 36, 136, 136), "x").Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        InterfacePtr<IHierarchy> text(builder.GetFrame(0), IID_IHIERARCHY);
        const UIDRef layer(fDocument.GetDataBase(), text->GetParentUID());
        fFrame = FrameUtils::CreateSpline(layer, PMRect(36, 300, 136, 350));
        // The picture is 30 points deep in a frame of 50. No multiple is set in this fixture, so
        // fitting gives exactly 30.
        const UIDRef picture = FrameUtils::CreateImageItem(fDocument.GetDataBase(), 100, 30);
        InterfacePtr<ICommand> place(FrameUtils::CreatePlaceItemInFrameCmd(picture, fFrame));
        ASSERT_EQ(CmdUtils::ProcessCommand(place), kSuccess);
        fAttributes = PaginationModuleDouble::Of(fFrame);
        fAttributes->SetAttribute(TemplateRuleSwatchesText(TBTemplateFrameFitting::kAnchorKey), TemplateRuleSwatchesText("0x92100kTBTLStringKey"));
        fAttributes->SetAttribute(TemplateRuleSwatchesText(TemplateRuleSwatchesAttributes::kFittingKey), TemplateRuleSwatchesText(TemplateRuleSwatchesAttributes::kFittingFrameDepthToContentDepth));
        CmdUtils::DiscardHistory(fDocument.GetDataBase());
        fStyle.reset(static_cast<ITBProductStyle*>(::CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
        ASSERT_TRUE(fStyle);
        fStyle->Initialise(UIDList(fFrame), 1);
    }

    // "none", or "<code>: <text>" of the failure answered.
    std::string Apply()
    {
        // The text is needed beside the code because the tests look in it for the missing field
        // and the attribute that named it.
        PMString error;
        const ErrorCode code = fStyle->ApplyTarnolyPaginationRules(fFrame, fProject.get(), Record(0), &error);
        if (code == kSuccess) return "none";
        return std::to_string(code) + ": " + error.GetUTF8String();
    }
    double Height() const
    {
        return ToDouble(Utils<IGeometryFacade>()
                            ->GetItemBounds(fFrame, Transform::PasteboardCoordinates(), Geometry::kOuterStrokeBounds)
                            .Height());
    }
    // The temporary pointer lives until the end of the full expression, and the UID is returned by
    // value, so nothing dangles.
    UID Fill() const { return InterfacePtr<IPageItemAppearance>(fFrame, IID_IPAGEITEMAPPEARANCE)->GetFillSwatch(); }
    UID Stroke() const
    {
        // The result of the lookup is not looked at, so the variable starts invalid: a lookup that
        // writes nothing then answers as no stroke swatch.
        UID swatch = kInvalidUID;
        Utils<IGraphicAttributeUtils>()->GetUIDAttribute(fFrame, kStrokeSwatchAttrBoss, &swatch);
        return swatch;
    }
    UID Swatch(const char* name) const
    {
        InterfacePtr<ISwatchList> swatches(SwatchUtils::QuerySwatchList(fDocument.GetDataBase()));
        return swatches->FindSwatch(PMString(name));
    }

    UIDRef fDocument, fFrame;
    // Points at the attributes of fFrame, set in SetUp once the frame exists. The fixture never
    // deletes it.
    PaginationModuleDouble* fAttributes = nullptr;
    InterfacePtr<ITBProductStyle> fStyle;
};

TEST_F(TBTemplateRuleSwatchesTest, WithoutStyleOrSwatchFieldsOnlyTheFittingIsDone)
{
    EXPECT_EQ(Apply(), "none");
    // Fitting depends on neither a style nor a swatch being named.
    EXPECT_NEAR(Height(), 30.0, 1e-9);
    EXPECT_FALSE(Fill().IsValid());
    EXPECT_FALSE(Stroke().IsValid());
}

TEST_F(TBTemplateRuleSwatchesTest, AFieldTheRecordLacksIsNamedWithItsAttributeBeforeAnyFitting)
{
    // Each case pairs an attribute number with the code its missing field raises and the wording
    // expected in the text. The object style case has an empty wording, and find of an empty
    // string succeeds at position 0, so only its code and field name are really tested.
    const struct {
        int16 number;
        ErrorCode code;
        const char* key;
    } cases[] = {
        {TemplateRuleSwatchesAttributes::kSwatchField, kTBSwatchFieldNotFoundErr, "\"Apply swatch\""},
        {TemplateRuleSwatchesAttributes::kFrameSwatchField, kTBSwatchFieldNotFoundErr, "\"Apply swatch to frame\""},
        {TemplateRuleSwatchesAttributes::kTextStrokeSwatchField, kTBSwatchFieldNotFoundErr, "\"Apply swatch to text stroke\""},
        {TemplateRuleSwatchesAttributes::kObjectStyleField, kTBObjectStyleFieldNotFoundErr, ""},
    };
    for (const auto& c : cases) {
        fAttributes->SetIndexedAttribute(c.number, "Weight");
        const std::string raised = Apply();
        // rfind with position 0 can match only at the start, which makes this a prefix test: the
        // code must come first, followed by a colon and a space.
        EXPECT_EQ(raised.rfind(std::to_string(c.code) + ": ", 0), 0u) << raised;
        EXPECT_NE(raised.find("Weight"), std::string::npos) << raised;
        EXPECT_NE(raised.find(c.key), std::string::npos) << raised;
        // The original depth shows that field names are resolved before the frame is touched, so a
        // failing record does not leave it resized.
        EXPECT_NEAR(Height(), 50.0, 1e-9) << "not fitted";
        // Blanking the attribute turns this rule off again. Otherwise its error could hide the one
        // the next case expects.
        fAttributes->SetIndexedAttribute(c.number, "");
    }
    // The attribute is named as the user reads it. A name that differs only in surrounding white space finds the field, for records and wrappers.
    fAttributes->SetIndexedAttribute(TemplateRuleSwatchesAttributes::kSwatchField, " Colour ");
    ITBField* byRecord = TBTemplateStyles::GetSwatchFieldWithThrow(fAttributes, Record(0), TemplateRuleSwatchesAttributes::kSwatchField,
                                                                   "0x92100kTBApplySwatchStringKey");
    ASSERT_NE(byRecord, nullptr);
    EXPECT_EQ(byRecord->GetFormattedContent().GetUTF8String(), "#FF0000");
    fAttributes->SetIndexedAttribute(TemplateRuleSwatchesAttributes::kSwatchField, "Weight");
    // The wrapper of the first product in the first group takes the other overload, which must
    // raise the same kind of failure as a record does.
    ITBProductGroupWrapper* product = Groups({{0}})->GetByIndex(0)->GetByIndex(0);
    EXPECT_THROW(TBTemplateStyles::GetSwatchFieldWithThrow(fAttributes, product, TemplateRuleSwatchesAttributes::kSwatchField,
                                                           "0x92100kTBApplySwatchStringKey"),
                 TBError);
    fAttributes->SetIndexedAttribute(TemplateRuleSwatchesAttributes::kSwatchField, "");
    // An attribute that names no field is not an error: the lookup answers null, and callers must
    // be ready for that.
    EXPECT_EQ(TBTemplateStyles::GetSwatchFieldWithThrow(fAttributes, product, TemplateRuleSwatchesAttributes::kSwatchField,
                                                        "0x92100kTBApplySwatchStringKey"),
              nullptr);
}

TEST_F(TBTemplateRuleSwatchesTest, AnEmptySwatchFieldIsSkippedAndTheLaterOnesApplied)
{
    // Three rules are set, two of them pointing at the field without a value. Only the frame
    // swatch has something to apply, so an empty value must not end the run early.
    fAttributes->SetIndexedAttribute(TemplateRuleSwatchesAttributes::kSwatchField, "Empty");
    fAttributes->SetIndexedAttribute(TemplateRuleSwatchesAttributes::kFrameSwatchField, "Colour");
    fAttributes->SetIndexedAttribute(TemplateRuleSwatchesAttributes::kObjectStyleField, "Empty");
    EXPECT_EQ(Apply(), "none");
    EXPECT_FALSE(Fill().IsValid());
    // Checked first because two invalid UIDs would compare equal and let the next line pass
    // without any swatch.
    ASSERT_TRUE(Swatch("#FF0000").IsValid());
    // The frame swatch goes to the stroke. The fill belongs to the other swatch attribute, which
    // was skipped, and so stays unset.
    EXPECT_EQ(Stroke(), Swatch("#FF0000"));
    EXPECT_NEAR(Height(), 30.0, 1e-9);
}

}  // namespace
