// The pagination module's page-item attributes as pagination reads them: keyed values compared
// without letter case, numbered ones by number, and the stamping command that gives listed
// items the attributes it carries, all or none, as one undoable step; without the module,
// items have none and the command cannot be made.

#include "ModelHostTest.h"
#include "PaginationModuleDouble.h"

#include "ITBPaginationPageItemAttributes.h"
#include "TBID.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IGraphicFrameData.h"
#include "objectmodel/InterfacePtr.h"
#include "testing/DocumentBuilder.h"

#include <gtest/gtest.h>

namespace {

using Attributes = ITBPaginationPageItemAttributes;

// A test puts attributes on the first of three text frames through the module double, and `Stamp`
// copies them onto a command that carries the same interface and runs it over a list of items.
// `Keyed` then reads each target back through the interface, so a check sees what a reader of the
// document would see. The first fixture loads the double as an extra plug-in and the second does
// not, and that alone decides whether items have the interface and the command can be made. Source
// and targets share one document, so one undo history covers the whole run.
PMString PaginationPageItemAttributesText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

class TBPaginationPageItemAttributesTest : public ModelHostTest {
protected:
    TBPaginationPageItemAttributesTest() : ModelHostTest("paginationattributes") {}
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleDouble::GetPlugIn()}; }

    // A fatal failure in the base set-up only returns from that function, so the macro is what
    // ends this one too, before a document is built on a host that did not start. The frames are
    // kept in the order they were built: index 0 is the source of attributes, 1 and 2 are the
    // targets.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        DocumentBuilder builder;
        fDocument = builder.Pages(1)
                        .TextFrame(0, PMRect(36, 36, 136, 136), "one")
                        .TextFrame(0, PMRect(36, 200, 136, 300), "two")
                        .TextFrame(0, PMRect(36, 400, 136, 500), "three")
                        .Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        for (int32 i = 0; i < 3; ++i) fFrames.push_back(builder.GetFrame(i));
    }

    // The stamping command carrying `from`'s attributes for `items`; its result.
    static ErrorCode Stamp(const UIDRef& from, const UIDList& items)
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBPaginationAttributesCmdBoss));
        InterfacePtr<Attributes> carried(command, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
        InterfacePtr<Attributes> source(from, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
        // Both interfaces must be there: the command's to be filled and the item's to be read. If
        // either is missing the helper gives kFailure and nothing is processed.
        if (!carried || !source) return kFailure;
        // The attributes and the item list are both inputs, so they are set before the command is
        // processed.
        carried->CopyAttributes(source, kTrue);
        command->SetItemList(items);
        const ErrorCode result = CmdUtils::ProcessCommand(command);
        // The result is taken first because it is what the caller checks. The global code is then
        // cleared, since a failed command can leave it set and later commands would be refused
        // while it is.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }
    static PMString Keyed(const UIDRef& item, const char* key)
    {
        InterfacePtr<Attributes> attributes(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
        PMString value;
        // "(none)" covers both an item without the interface and a key that is not set, so one
        // comparison serves for either. The call fills `value` in the condition, before the
        // conditional picks it.
        return attributes && attributes->GetAttribute(PaginationPageItemAttributesText(key), value) ? value : PaginationPageItemAttributesText("(none)");
    }

    UIDRef fDocument;
    std::vector<UIDRef> fFrames;
};

class TBPaginationPageItemAttributesWithoutModuleTest : public ModelHostTest {
protected:
    TBPaginationPageItemAttributesWithoutModuleTest() : ModelHostTest("paginationattributes") {}
};

}  // namespace

TEST_F(TBPaginationPageItemAttributesTest, KeyedValuesAreReadWithoutLetterCaseAndNumberedOnesByNumber)
{
    // Values are written through the double's own class and read through the public interface
    // further down, so both must be looking at the same frame's data.
    PaginationModuleDouble* module = PaginationModuleDouble::Of(fFrames[0]);
    ASSERT_TRUE(module);
    // The value is in capitals. The first case below still expects it to equal kFittingPageFlow,
    // which holds only if letter case is put aside.
    module->SetAttribute(PaginationPageItemAttributesText(Attributes::kFittingKey), PaginationPageItemAttributesText("0x92100KFITTINGATTRIBUTEVALUEPAGEFLOW"));
    module->SetAttribute(PaginationPageItemAttributesText(Attributes::kReleaseAnchoredObjectsKey), PaginationPageItemAttributesText(Attributes::kReleaseAnchoredObjectsYes));
    module->SetIndexedAttribute(Attributes::kObjectStyleField, "Style");
    module->SetIndexedAttribute(Attributes::kEmptyFrameAction, Attributes::kWhenBoxIsEmptyDelete);
    InterfacePtr<Attributes> attributes(fFrames[0], IID_ITBPAGINATIONPAGEITEMATTRIBUTES);

    // The second case has the right key with another value. The last has a key that was not set
    // and asks for an empty value: it must be false, so "not set" is not the same as "set to
    // nothing".
    struct Case {
        const char* fKey;
        const char* fValue;
        bool16 fHas;
    } cases[] = {
        {Attributes::kFittingKey, Attributes::kFittingPageFlow, kTrue},
        {Attributes::kFittingKey, Attributes::kFittingFrameDepthToContentDepth, kFalse},
        {Attributes::kReleaseAnchoredObjectsKey, Attributes::kReleaseAnchoredObjectsYes, kTrue},
        {Attributes::kFittingFieldKey, "", kFalse},
    };
    for (const Case& c : cases) EXPECT_EQ(Attributes::HasKeyedValue(attributes, c.fKey, c.fValue), c.fHas) << c.fKey;
    // No attributes at all answers false, so a caller may pass on the result of a query without
    // testing it first.
    EXPECT_FALSE(Attributes::HasKeyedValue(nullptr, Attributes::kFittingKey, Attributes::kFittingPageFlow));

    EXPECT_EQ(attributes->GetIndexedAttribute(Attributes::kObjectStyleField), PaginationPageItemAttributesText("Style"));
    EXPECT_EQ(attributes->GetIndexedAttribute(Attributes::kEmptyFrameAction), PaginationPageItemAttributesText(Attributes::kWhenBoxIsEmptyDelete));
    // A number that was not set reads as an empty string. Unlike a keyed read, this call has no
    // separate answer for "not set".
    EXPECT_TRUE(attributes->GetIndexedAttribute(Attributes::kSwatchField).IsEmpty());
    EXPECT_TRUE(attributes->GetIndexedAttribute(Attributes::kTextStrokeSwatchField).IsEmpty());
}

TEST_F(TBPaginationPageItemAttributesTest, TheStampingCommandGivesEveryListedItemTheAttributesOrNone)
{
    PaginationModuleDouble::Of(fFrames[0])
        ->SetAttribute(PaginationPageItemAttributesText(Attributes::kFittingKey), PaginationPageItemAttributesText(Attributes::kFittingPageFlow));
    IDataBase* db = fDocument.GetDataBase();
    // With the steps of the set-up gone from the history, the Undo below can only take back the
    // stamping.
    CmdUtils::DiscardHistory(db);

    // The list takes its database from the first reference, and further items are added as bare
    // UIDs of that same database.
    UIDList both(fFrames[1]);
    both.Append(fFrames[2].GetUID());
    ASSERT_EQ(Stamp(fFrames[0], both), kSuccess);
    EXPECT_EQ(Keyed(fFrames[1], Attributes::kFittingKey), PaginationPageItemAttributesText(Attributes::kFittingPageFlow));
    EXPECT_EQ(Keyed(fFrames[2], Attributes::kFittingKey), PaginationPageItemAttributesText(Attributes::kFittingPageFlow));
    // One Undo must clear both frames. Were each item stamped in a step of its own, one of them
    // would still have its value here.
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(Keyed(fFrames[1], Attributes::kFittingKey), PaginationPageItemAttributesText("(none)"));
    EXPECT_EQ(Keyed(fFrames[2], Attributes::kFittingKey), PaginationPageItemAttributesText("(none)"));

    // A text frame's content cannot carry attributes: the command fails and the frame listed
    // before it is left as it was.
    InterfacePtr<IGraphicFrameData> data(fFrames[2], IID_IGRAPHICFRAMEDATA);
    // The frame that can be stamped comes first, so the command meets the bad item after a good
    // one. The Undo above left this frame without a value, so "(none)" afterwards shows that
    // nothing of the failed run stayed on it.
    UIDList mixed(fFrames[1]);
    mixed.Append(data->GetTextContentUID());
    EXPECT_NE(Stamp(fFrames[0], mixed), kSuccess);
    EXPECT_EQ(Keyed(fFrames[1], Attributes::kFittingKey), PaginationPageItemAttributesText("(none)"));
}

TEST_F(TBPaginationPageItemAttributesWithoutModuleTest, ItemsHaveNoAttributesAndTheCommandCannotBeMade)
{
    DocumentBuilder builder;
    ASSERT_NE(builder.Pages(1).TextFrame(0, PMRect(36, 36, 136, 136), "one").Build(), UIDRef::gNull);
    EXPECT_FALSE(InterfacePtr<Attributes>(builder.GetFrame(0), IID_ITBPAGINATIONPAGEITEMATTRIBUTES));
    // The boss is supplied by the module, so asking for it here gives a nil command and no error
    // to handle. Code that makes this command has to test the pointer before using it.
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBPaginationAttributesCmdBoss));
    EXPECT_FALSE(command);
}
