// The per-frame pagination rules of a populated product through the product template: the
// swatch a field names, then the frame fitted to its content, one undo taking both back.

#include "TemplateProducts.h"

#include "ITBPaginationPageItemAttributes.h"
#include "ITBProductStyle.h"
#include "TBError.h"
#include "TBID.h"
#include "TBTemplateFrameFitting.h"

#include "commands/CmdUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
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

// Builds a one-page document with a spline frame holding a picture, writes pagination attributes
// on that frame, and runs the product style's rules on it with a record of a small catalogue.
// SetUp leaves the frame at its drawn size with the attributes already in place, so a test only
// picks a record, or overwrites attributes first. Results are read back from the document through
// Bounds and Fill, while the last test also compares the error codes returned. Frame and style
// persist between calls inside one test, so each call starts from the size the previous one left.
PMString TemplatePaginationRulesText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

class TBTemplatePaginationRulesTest : public TemplateProductsFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TemplateProductsFixture::SetUp());
        // The records differ on purpose: record 0 has a colour value and a height with a unit,
        // record 1 a plain name and a bare number. Tests choose between them with Record(0) and
        // Record(1).
        MakeCatalogue({"Name", "Colour", "Height"}, {{"Oak", "#FF0000", "12mm"}, {"Elm", "Teal", "20"}});
        DocumentBuilder builder;
        fDocument = builder.Pages(1).TextFrame(0, PMRect(36, 36, 136, 136), "x").Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        // The text frame serves only to reach a layer: its parent becomes the parent of the spline
        // created below.
        InterfacePtr<IHierarchy> text(builder.GetFrame(0), IID_IHIERARCHY);
        const UIDRef layer(fDocument.GetDataBase(), text->GetParentUID());
        // The frame starts 50 points deep with its bottom edge at 350, the two figures the
        // assertions compare against.
        fFrame = FrameUtils::CreateSpline(layer, PMRect(36, 300, 136, 350));
        // At 30 points the picture is shallower than the frame, so a frame fitted to its content
        // visibly changes size.
        const UIDRef picture = FrameUtils::CreateImageItem(fDocument.GetDataBase(), 100, 30);
        InterfacePtr<ICommand> place(FrameUtils::CreatePlaceItemInFrameCmd(picture, fFrame));
        ASSERT_EQ(CmdUtils::ProcessCommand(place), kSuccess);
        PaginationModuleDouble* attributes = PaginationModuleDouble::Of(fFrame);
        attributes->SetIndexedAttribute(ITBPaginationPageItemAttributes::kSwatchField, "Colour");
        attributes->SetAttribute(TemplatePaginationRulesText(TBTemplateFrameFitting::kAnchorKey), TemplatePaginationRulesText("0x92100kTBBLStringKey"));
        attributes->SetAttribute(TemplatePaginationRulesText(ITBPaginationPageItemAttributes::kFittingKey),
                                 TemplatePaginationRulesText(ITBPaginationPageItemAttributes::kFittingFrameDepthToContentDepth));
        // The content depth is rounded up to a multiple of this: 30 gives 3 times 12, or 36.
        attributes->SetIndexedAttribute(TBTemplateFrameFitting::kFittingMultiple, "12");
        // With the set-up steps gone from the history, an Undo in a test can reach only what the
        // rules did.
        CmdUtils::DiscardHistory(fDocument.GetDataBase());
        fStyle.reset(static_cast<ITBProductStyle*>(::CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
        ASSERT_TRUE(fStyle);
        fStyle->Initialise(UIDList(fFrame), 1);
    }

    PMRect Bounds() const
    {
        return Utils<IGeometryFacade>()->GetItemBounds(fFrame, Transform::PasteboardCoordinates(),
                                                       Geometry::kOuterStrokeBounds);
    }
    UID Fill() const
    {
        InterfacePtr<IPageItemAppearance> appearance(fFrame, IID_IPAGEITEMAPPEARANCE);
        return appearance->GetFillSwatch();
    }

    UIDRef fDocument, fFrame;
    InterfacePtr<ITBProductStyle> fStyle;
};

TEST_F(TBTemplatePaginationRulesTest, TheRecordsSwatchIsAppliedAndTheFrameFittedAboutItsAnchor)
{
    // The sequence bundles the new swatch, the fill and the resize into one step. Without it a
    // single Undo below could not be expected to restore both size and fill.
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    fStyle->ApplyTarnolyPaginationRules(fFrame, fProject.get(), Record(0));
    CmdUtils::EndCommandSequence(sequence);
    InterfacePtr<ISwatchList> swatches(SwatchUtils::QuerySwatchList(fDocument.GetDataBase()));
    // A swatch made from a colour value is named by that value, which is how it is found again.
    EXPECT_EQ(Fill(), swatches->FindSwatch(PMString("#FF0000")));
    // 30 points of picture rounded up to 36; the bottom-left corner stays where it was.
    EXPECT_NEAR(ToDouble(Bounds().Height()), 36.0, 1e-9);
    EXPECT_NEAR(ToDouble(Bounds().Bottom()), 350.0, 1e-9);

    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_NEAR(ToDouble(Bounds().Height()), 50.0, 1e-9);
    EXPECT_FALSE(Fill().IsValid());
}

TEST_F(TBTemplatePaginationRulesTest, ASwatchNameThatIsNoSwatchFillsWithTheStockSwatchOrNothing)
{
    // Teal is neither a swatch of this document nor a colour value, and no stock swatch exists
    // here, so the fill stays unset. The fitting still runs and gives 36.
    fStyle->ApplyTarnolyPaginationRules(fFrame, fProject.get(), Record(1));
    EXPECT_FALSE(Fill().IsValid());
    EXPECT_NEAR(ToDouble(Bounds().Height()), 36.0, 1e-9);
}

TEST_F(TBTemplatePaginationRulesTest, DepthsFromAFieldAreLengthsInTheFieldsUnits)
{
    PaginationModuleDouble* attributes = PaginationModuleDouble::Of(fFrame);
    attributes->SetAttribute(TemplatePaginationRulesText(ITBPaginationPageItemAttributes::kFittingKey),
                             TemplatePaginationRulesText(ITBPaginationPageItemAttributes::kFittingFrameDepthToFieldDepth));
    // An empty field name switches the swatch rule off, so the codes below come from the fitting
    // alone.
    attributes->SetIndexedAttribute(ITBPaginationPageItemAttributes::kSwatchField, "");
    // Answered as "<code>" or "none".
    const auto apply = [&](int32 record) -> std::string {
        const ErrorCode code = fStyle->ApplyTarnolyPaginationRules(fFrame, fProject.get(), Record(record));
        return code == kSuccess ? "none" : std::to_string(code);
    };
    // The width field must be named, if only as empty.
    attributes->SetAttribute(TemplatePaginationRulesText(ITBPaginationPageItemAttributes::kFittingFieldKey), TemplatePaginationRulesText("Height"));
    EXPECT_EQ(apply(0), std::to_string(kTBAttributeMissingErr));
    attributes->SetAttribute(TemplatePaginationRulesText(ITBPaginationPageItemAttributes::kFittingFieldWidthKey), TemplatePaginationRulesText(""));
    EXPECT_EQ(apply(0), "none");
    // 12 mm is 12 / 25.4 * 72 = 34.0157 points. The multiple of 12 from SetUp is still set but
    // does not round a depth taken from a field, or this would be 36.
    EXPECT_NEAR(ToDouble(Bounds().Height()), 34.015748, 1e-5) << "12mm, as units gives it";
    EXPECT_NEAR(ToDouble(Bounds().Bottom()), 350.0, 1e-9);
    EXPECT_EQ(apply(1), "none");
    // A number without a unit counts as points, so "20" gives 20.
    EXPECT_NEAR(ToDouble(Bounds().Height()), 20.0, 1e-9);

    // No column has this name, which is reported differently from a field name left empty.
    attributes->SetAttribute(TemplatePaginationRulesText(ITBPaginationPageItemAttributes::kFittingFieldKey), TemplatePaginationRulesText("Weight"));
    EXPECT_EQ(apply(1), std::to_string(kTBFittingFieldNotFoundErr));
    // Now the depth and width names are both empty, leaving nothing to fit to.
    attributes->SetAttribute(TemplatePaginationRulesText(ITBPaginationPageItemAttributes::kFittingFieldKey), TemplatePaginationRulesText(""));
    EXPECT_EQ(apply(1), std::to_string(kTBFittingFieldsEmptyErr));
    // The width name alone is enough to get past the empty check. Record 1 then supplies "Elm",
    // which cannot be read as a length.
    attributes->SetAttribute(TemplatePaginationRulesText(ITBPaginationPageItemAttributes::kFittingFieldWidthKey), TemplatePaginationRulesText("Name"));
    EXPECT_EQ(apply(1), std::to_string(kTBFieldValueNotALengthErr));
}

}  // namespace
