// A placed field shows what its field command computes while a content context lives, and
// gets its own texts back when the context ends.

#include "ModelHostTest.h"

#include "ITBTagBoundsAttrData.h"
#include "TBField.h"
#include "TBFieldContentContext.h"
#include "TBID.h"
#include "TBProjectProductField.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "TBRuleFieldData.h"
#include "ITBTextMarkers.h"

#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "objectmodel/InterfacePtr.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>

namespace {

// Marks the text as not to be translated, so that contents and commands are compared exactly as
// written here.
PMString ContextText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

}  // namespace

// Holds one record, "k1", with one field, "Name". Its raw text "Lamp" and formatted text "Lamp!"
// differ on purpose, so an expected value tells which of the two a command read and which a
// context replaced.
class TBFieldContentContextTest : public ModelHostTest {
protected:
    TBFieldContentContextTest() : ModelHostTest("context") {}

    void SetUp() override
    {
        // A fatal failure in the base set-up returns from that function alone; the macro makes
        // this one stop too.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fRecord = new TBRecord(ContextText("k1"));
        // This reference is the fixture's own and is given back in TearDown. The fixture takes
        // none on fName, so the field must not be used once the record is released.
        fRecord->AddRef();
        fName = new TBField(ContextText("Name"), ContextText("Lamp"));
        fRecord->AddField(fName);
        fName->SetFormattedContentAsOK(ContextText("Lamp!"));
    }
    void TearDown() override
    {
        fRecord->Release();
        ModelHostTest::TearDown();
    }

    // A story whose first character is a field start marker with the command as its data.
    InterfacePtr<ITextModel> MarkedStory(const char* command)
    {
        DocumentBuilder builder;
        // The markers stand at 0 and 5 with "Lamp" at 1 to 4, so index 2 is ordinary text.
        builder.TextFrame(0, PMRect(36, 36, 300, 100), WideString(std::u16string(u"\uFEFFLamp\uFEFF")));
        InterfacePtr<ITBTagBoundsAttrData> data(
            static_cast<ITBTagBoundsAttrData*>(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
        data->SetType(ITBTagBoundsAttrData::eFieldStart);
        data->SetFieldName(ContextText("Name"));
        data->SetUniqueIdentifier(ContextText("k1"));
        builder.Run(0, 1, {InterfacePtr<IPMUnknown>(data, IID_ITBTAGBOUNDSATTRDATA)});
        // A function that returns a value cannot use the ASSERT macros, so a failed build is
        // recorded here and the code runs on.
        EXPECT_NE(builder.Build(), UIDRef::gNull);
        InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
        // The command is stored in its serialised rule form on the marker at index 0, which exists
        // only once the document is built.
        TBRuleFieldData rule;
        rule.SetCommand(WideString(ContextText(command)));
        EXPECT_EQ(Utils<ITBTextMarkers>()->SetAdditionalMarkerData(story, 0, rule.GetAsString()), kSuccess);
        return story;
    }

    TBRecord* fRecord = nullptr;
    TBField* fName = nullptr;
};

TEST_F(TBFieldContentContextTest, MarkerCommandsOverrideBothTextsUntilTheContextEnds)
{
    InterfacePtr<ITextModel> story = MarkedStory("UPPER(Name)");
    {
        // UPPER gives "LAMP!" and not "LAMP", which shows that the command read the formatted
        // text. The block ends the context before the field's own texts are checked.
        TBFieldContentContext context(story, 0, nullptr, fRecord, fName);
        EXPECT_EQ(context.GetTargetField(), fName);
        EXPECT_EQ(context.GetCommand(), ContextText("UPPER(Name)"));
        // A field read in a command gives the field's formatted content.
        EXPECT_EQ(fName->GetFormattedContent(), ContextText("LAMP!"));
        EXPECT_EQ(fName->GetContent(), ContextText("LAMP!")) << "the marker path overrides the raw content too";
        EXPECT_EQ(context.GetLinkedField().GetField(), fName) << "an unresolved link names the marker's field";

        PMString lower("LOWER(Name)");
        context.ApplyNewCommand(nullptr, fRecord, lower);
        EXPECT_EQ(fName->GetFormattedContent(), ContextText("lamp!"));
        // The joined result is "{Lamp!}", shown without its braces. Its capital L shows that the
        // command read the field's own text, since the override in force at this point is "lamp!".
        PMString braced("CONCAT('{',FIELDSTR(Name),'}')");
        context.ApplyNewCommand(nullptr, fRecord, braced);
        EXPECT_EQ(fName->GetFormattedContent(), ContextText("Lamp!")) << "braces around a result go";
        EXPECT_EQ(context.GetCommand(), braced);
    }
    EXPECT_EQ(fName->GetContent(), ContextText("Lamp"));
    EXPECT_EQ(fName->GetFormattedContent(), ContextText("Lamp!"));
}

TEST_F(TBFieldContentContextTest, WithoutRecordFieldOrCommandTheContextStaysInert)
{
    InterfacePtr<ITextModel> story = MarkedStory("UPPER(Name)");
    {
        // Each context lacks one thing: the record, a marker at its index (2 is inside "Lamp"), or
        // a command in the reference.
        TBFieldContentContext noRecord(story, 0, nullptr, nullptr, fName);
        TBFieldContentContext notAMarker(story, 2, nullptr, fRecord, fName);
        TBProjectProductField withoutKey(nullptr, fRecord, fName);
        TBFieldContentContext noCommand(&withoutKey);
        EXPECT_EQ(noRecord.GetTargetField(), nullptr);
        EXPECT_EQ(notAMarker.GetTargetField(), nullptr);
        EXPECT_EQ(noCommand.GetTargetField(), nullptr);
        PMString command("UPPER(Name)");
        // The command and record are valid here, yet a context without a target field must still
        // leave the field alone.
        noCommand.ApplyNewCommand(nullptr, fRecord, command);
        EXPECT_EQ(fName->GetFormattedContent(), ContextText("Lamp!"));
    }
    EXPECT_EQ(fName->GetFormattedContent(), ContextText("Lamp!"));
}

TEST_F(TBFieldContentContextTest, ReferenceCommandsOverrideOnlyTheFormattedText)
{
    struct Case {
        const char* command;
        const char* shown;
    };
    // Braces go only as a pair: "{x}" shows "x" and "{}" shows an empty text, while "{x" has no
    // closing brace and stays whole.
    const Case cases[] = {
        {"CONCAT('{','x','}')", "x"},
        {"CONCAT('{','}')", ""},
        {"CONCAT('{','x')", "{x"},
        {"UPPER(Name)", "LAMP!"},
    };
    for (const Case& c : cases) {
        TBProjectProductField reference(nullptr, fRecord, fName, ContextText(c.command));
        {
            // The inner block ends the context while the reference it was built from still exists,
            // and before the next case reads the field again.
            TBFieldContentContext context(&reference);
            EXPECT_EQ(fName->GetFormattedContent(), ContextText(c.shown)) << c.command;
            // Unlike a context made from a marker, one made from a reference leaves the raw text
            // as it was.
            EXPECT_EQ(fName->GetContent(), ContextText("Lamp")) << c.command;
        }
        EXPECT_EQ(fName->GetFormattedContent(), ContextText("Lamp!")) << c.command;
    }

    // This form is given the text to show instead of a command to compute it.
    TBFieldContentContext multiple(fName, ContextText("second part"));
    EXPECT_EQ(fName->GetFormattedContent(), ContextText("second part"));
    // The context is still in scope at the last check, so it is Forget, not the destructor, that
    // brings the field's own text back.
    multiple.Forget();
    EXPECT_EQ(fName->GetFormattedContent(), ContextText("Lamp!"));
}
