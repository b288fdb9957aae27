// Frames sized from field values: "width x depth" or a depth alone, in any unit of the
// session, the user's decimal separator read as a point, and the errors of attributes and
// fields that cannot be used.

#include "TemplateProducts.h"

#include "ITBPaginationPageItemAttributes.h"
#include "TBError.h"
#include "TBID.h"
#include "TBTemplateFrameFitting.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"
#include "testing/DocumentBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TemplateFieldFittingAttributes = ITBPaginationPageItemAttributes;
using TemplateFieldFittingFitting = TBTemplateFrameFitting;

// The flag keeps the text from being run through the string tables, so keys, field names and
// values reach the code exactly as written here.
PMString TemplateFieldFittingText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Each test makes its own frames on fLayer, names a catalogue record by its row number and
// compares the raised code as text. FitDepth covers the depth fitting; the other entry points are
// called directly through Raised.
class TBTemplateFieldFittingTest : public TemplateProductsFixture {
protected:
    void SetUp() override
    {
        // A fatal assertion returns only from the function it stands in, so without this wrapper a
        // failed base set-up would run on into the catalogue code.
        ASSERT_NO_FATAL_FAILURE(TemplateProductsFixture::SetUp());
        // Tests address these rows by position, from 0 for "Oak" to 5 for "Box", so a row inserted
        // in the middle shifts the records the cases name. "Name" and "Size" are the only fields;
        // "Weight" has to stay absent for the tests of a missing field.
        MakeCatalogue({"Name", "Size"}, {{"Oak", "80 x 120"},
                                         {"Elm", "80 X 120"},
                                         {"Ash", "120"},
                                         {"Fir", "80x120"},
                                         {"Yew", "12,5 mm"},
                                         {"Box", "ab"}});
        DocumentBuilder builder;
        // The text frame is only a way to a parent for the graphic frames. It ends at 136 while
        // those start at 300, so they never overlap.
        fDocument = builder.Pages(1).TextFrame(0, PMRect(36, 36, 136, 136), "x").Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        InterfacePtr<IHierarchy> text(builder.GetFrame(0), IID_IHIERARCHY);
        // Taking the text frame's own parent puts the new frames at the same level of the
        // hierarchy, with no search for a layer.
        fLayer = UIDRef(fDocument.GetDataBase(), text->GetParentUID());
    }

    // A graphic frame from (36, 300) to (136, 350) whose fitting field is `field`.
    UIDRef Frame(const char* field = "Size")
    {
        const UIDRef frame = FrameUtils::CreateSpline(fLayer, PMRect(36, 300, 136, 350));
        // A null field leaves the attribute unset, while "" sets it to an empty text. The two
        // raise different errors, so they must not be merged.
        if (field) PaginationModuleDouble::Of(frame)->SetAttribute(TemplateFieldFittingText(TemplateFieldFittingAttributes::kFittingFieldKey), TemplateFieldFittingText(field));
        return frame;
    }
    ITBProductGroupWrapper* Product(int32 record)
    {
        // The one group holds the one record asked for, hence index 0 twice.
        return Groups({{record}})->GetByIndex(0)->GetByIndex(0);
    }

    // Runs `fit`: "none", or the code raised and its first parameter.
    template <typename Fit>
    static std::string Raised(Fit fit)
    {
        // Only TBError becomes a text, the decimal form of its code, which is why expectations are
        // built with std::to_string. Any other exception passes through and fails the test.
        try {
            fit();
            return "none";
        } catch (const TBError& error) {
            return std::to_string(error.GetErrorCode());
        }
    }
    std::string FitDepth(const UIDRef& frame, int32 record, PMRect::PointIndex anchor = PMRect::kTopLeft)
    {
        InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
        // The references captured are good because Raised runs the lambda before it returns.
        return Raised([&] { TemplateFieldFittingFitting(ITBProductStyle::eUsageContext(1)).FitFrameToFieldDepth(hierarchy, Product(record), anchor); });
    }

    static PMRect Bounds(const UIDRef& frame)
    {
        return Utils<IGeometryFacade>()->GetItemBounds(frame, Transform::PasteboardCoordinates(),
                                                       Geometry::kOuterStrokeBounds);
    }
    // The separators belong to the session, not to a frame, so they apply to every later fit in
    // the test, whenever its frame was made. Both are set together to keep them different from
    // each other.
    static void SetDecimal(const char* decimal, const char* thousands)
    {
        InterfacePtr<ISessionEnvironment> environment(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT);
        environment->SetSeparators(TemplateFieldFittingText(decimal), TemplateFieldFittingText(thousands));
    }

    UIDRef fDocument, fLayer;
};

TEST_F(TBTemplateFieldFittingTest, AFieldGivesTheDepthOrTheWidthAndTheDepth)
{
    struct Case {
        int32 record;
        std::string raised;
        double width, height;
    };
    // A width of 100 with a depth of 50 is the untouched frame, so the failing rows also prove
    // that nothing was resized. Record 2 holds one number, which becomes the depth and leaves the
    // width at 100; record 1 shows that a capital "X" separates as well.
    const Case cases[] = {
        {0, "none", 80.0, 120.0},
        {1, "none", 80.0, 120.0},
        {2, "none", 100.0, 120.0},
        // Without blanks the "x" is part of one text that no unit reads.
        {3, std::to_string(kTBFieldValueNotALengthErr), 100.0, 50.0},
        {5, std::to_string(kTBFieldValueNotALengthErr), 100.0, 50.0},
    };
    for (const Case& c : cases) {
        // A new frame for each case, since a fit changes the size the next one would start from.
        const UIDRef frame = Frame();
        EXPECT_EQ(FitDepth(frame, c.record), c.raised) << c.record;
        EXPECT_NEAR(ToDouble(Bounds(frame).Width()), c.width, 1e-9) << c.record;
        EXPECT_NEAR(ToDouble(Bounds(frame).Height()), c.height, 1e-9) << c.record;
        EXPECT_NEAR(ToDouble(Bounds(frame).Top()), 300.0, 1e-9) << c.record;
    }
    // About the bottom right the corner stays where it was.
    const UIDRef frame = Frame();
    // The right edge stays at 136 and the width becomes 80, so the left edge moves to 136 - 80 =
    // 56.
    EXPECT_EQ(FitDepth(frame, 0, PMRect::kBottomRight), "none");
    EXPECT_NEAR(ToDouble(Bounds(frame).Right()), 136.0, 1e-9);
    EXPECT_NEAR(ToDouble(Bounds(frame).Bottom()), 350.0, 1e-9);
    EXPECT_NEAR(ToDouble(Bounds(frame).Left()), 56.0, 1e-9);
}

TEST_F(TBTemplateFieldFittingTest, TheUsersDecimalSeparatorReadsAsAPointOnceAfterANumber)
{
    SetDecimal(",", ".");
    const UIDRef frame = Frame();
    EXPECT_EQ(FitDepth(frame, 4), "none");
    // "12,5 mm" is read as 12.5 mm, and with 72 points and 25.4 mm to the inch that is about 35.43
    // points.
    EXPECT_NEAR(ToDouble(Bounds(frame).Height()), 12.5 * 72.0 / 25.4, 1e-6);

    // Only the first separator is replaced, so the second comma of "12,5,6" stays. Letters before
    // it block the replacement, but a missing whole part does not: ",5" becomes ".5".
    const std::pair<const char*, const char*> cases[] = {
        {"12,5,6", "12.5,6"}, {"ab,5", "ab,5"}, {",5", ".5"}, {"7", "7"}};
    for (const auto& [in, out] : cases) {
        PMString text = TemplateFieldFittingText(in);
        // The text is changed in place, so each case needs its own copy.
        TemplateFieldFittingFitting::StripUserDecimal(text);
        EXPECT_EQ(text.GetUTF8String(), out);
    }
    // With a point as separator a comma is no decimal: the text is no measurement.
    SetDecimal(".", ",");
    // The same record as above, so the separator alone makes the difference.
    EXPECT_EQ(FitDepth(Frame(), 4), std::to_string(kTBFieldValueNotALengthErr));
}

TEST_F(TBTemplateFieldFittingTest, AttributesThatCannotBeUsedFailBeforeAnyResize)
{
    using Point = PMRect::PointIndex;
    const TemplateFieldFittingFitting fitting(ITBProductStyle::eUsageContext(1));
    const UIDRef empty = Frame("");
    InterfacePtr<IHierarchy> hierarchy(empty, IID_IHIERARCHY);
    const std::string emptyCode = std::to_string(kTBFittingFieldsEmptyErr);
    EXPECT_EQ(FitDepth(empty, 0), emptyCode);
    // The field name passed in does not help: the frame's own empty attribute is still an error
    // for this form.
    EXPECT_EQ(Raised([&] { fitting.FitFrameToFieldWidth(TemplateFieldFittingText("Size"), hierarchy, Product(2), Point::kTopLeft); }),
              emptyCode);
    // The second width form goes on to the field, which here is there.
    EXPECT_EQ(Raised([&] { fitting.FitFrameToFieldWidth2(TemplateFieldFittingText("Size"), hierarchy, Product(2), Point::kTopLeft); }),
              "none");
    // The width becomes the field's 120 points. The frame's centre lies at (36 + 136) / 2 = 86, so
    // the left edge goes to 86 - 60 = 26 although the call names the top left.
    EXPECT_NEAR(ToDouble(Bounds(empty).Width()), 120.0, 1e-9);
    EXPECT_NEAR(ToDouble(Bounds(empty).Left()), 26.0, 1e-9) << "about the frame's centre";
    // This form skips the empty attribute, so the error is about the field that the catalogue
    // lacks.
    EXPECT_EQ(Raised([&] { fitting.FitFrameToFieldWidth2(TemplateFieldFittingText("Weight"), hierarchy, Product(2), Point::kTopLeft); }),
              std::to_string(kTBFittingFieldNotFoundErr));

    // Here the attribute itself is missing; in the next line it is set but names a field the
    // product does not have.
    EXPECT_EQ(FitDepth(Frame(nullptr), 0), std::to_string(kTBAttributeMissingErr));
    EXPECT_EQ(FitDepth(Frame("Weight"), 0), std::to_string(kTBFittingFieldNotFoundErr));
}

TEST_F(TBTemplateFieldFittingTest, AnAttributeAsPointsIsALengthOrNothingForBlanks)
{
    const UIDRef frame = Frame();
    PaginationModuleDouble* attributes = PaginationModuleDouble::Of(frame);
    // Starts at 0 so that the -1 expected below can only have been written by the call.
    PMReal value(0.0);
    attributes->SetAttribute(TemplateFieldFittingText("0x92100kTBMinHeightStringKey"), TemplateFieldFittingText("  "));
    // Blanks count as "no length given": the result is false and the value -1, without an error.
    EXPECT_FALSE(TemplateFieldFittingFitting::GetAttributeAsPoints(attributes, "0x92100kTBMinHeightStringKey", 0, value));
    EXPECT_EQ(ToDouble(value), -1.0);
    // Blanks around the text are ignored, and one inch is 72 points.
    attributes->SetAttribute(TemplateFieldFittingText("0x92100kTBMinHeightStringKey"), TemplateFieldFittingText(" 1 in "));
    EXPECT_TRUE(TemplateFieldFittingFitting::GetAttributeAsPoints(attributes, "0x92100kTBMinHeightStringKey", 0, value));
    EXPECT_NEAR(ToDouble(value), 72.0, 1e-9);
    attributes->SetAttribute(TemplateFieldFittingText("0x92100kTBMinHeightStringKey"), TemplateFieldFittingText("tall"));
    EXPECT_EQ(Raised([&] { TemplateFieldFittingFitting::GetAttributeAsPoints(attributes, "0x92100kTBMinHeightStringKey", 0, value); }),
              std::to_string(kTBNumberAttributeNotNumberErr));
    // This key was never set on the frame, which is an error, unlike a value of blanks.
    EXPECT_EQ(Raised([&] { TemplateFieldFittingFitting::GetAttributeAsPoints(attributes, "0x92100kTBMaxHeightStringKey", 0, value); }),
              std::to_string(kTBAttributeMissingErr));

    // A null product is allowed and simply yields no field.
    EXPECT_EQ(TemplateFieldFittingFitting::FindField(TemplateFieldFittingText("Size"), nullptr), nullptr);
    // Fatal on purpose, because the next line dereferences the result.
    ASSERT_NE(TemplateFieldFittingFitting::FindField(TemplateFieldFittingText("Size"), Product(2)), nullptr);
    EXPECT_EQ(TemplateFieldFittingFitting::FindField(TemplateFieldFittingText("Size"), Product(2))->GetFormattedContent().GetUTF8String(), "120");
}

}  // namespace
