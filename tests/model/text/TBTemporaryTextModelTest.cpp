// The scratch story that carries formatted text from one story into others.

#include "ModelHostTest.h"

#include "TBError.h"
#include "TBID.h"
#include "TBTemporaryTextModel.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommandSequence.h"
#include "database/IDataBase.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "testing/TestAttributes.h"
#include "text/IStoryList.h"
#include "text/ITextAttrRealNumber.h"
#include "text/ITextModel.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

#include <string>

namespace {

class TBTemporaryTextModelTest : public ModelHostTest {
protected:
    TBTemporaryTextModelTest() : ModelHostTest("scratchstory") {}

    void Build(const char* first, const char* second)
    {
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 300, 300), first).Run(1, 2, {TestAttributes::PointSize(9)});
        builder.TextFrame(0, PMRect(36, 320, 300, 600), second);
        fDocument = builder.Build();
        fSource = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        fTarget = InterfacePtr<ITextModel>(builder.GetStory(1), IID_ITEXTMODEL);
        ASSERT_TRUE(fSource && fTarget);
    }
    IDataBase* DB() const { return fDocument.GetDataBase(); }
    int32 StoryCount() const
    {
        InterfacePtr<IStoryList> stories(DB(), DB()->GetRootUID(), IID_ISTORYLIST);
        return stories->GetAllTextModelCount();
    }
    static std::string Text(ITextModel* story)
    {
        return DocumentDumper::EscapeText(story->GetText(0, story->TotalLength()));
    }
    double SizeAt(int32 at) const
    {
        InterfacePtr<ITextAttrRealNumber> size(static_cast<ITextAttrRealNumber*>(
            StyleUtils::QueryEffectiveAttribute(fTarget, at, kTextAttrPointSizeBoss, IID_ITEXTATTRREALNUMBER)));
        return size ? size->Get().GetValue() : 0.0;
    }

    UIDRef fDocument;
    InterfacePtr<ITextModel> fSource;
    InterfacePtr<ITextModel> fTarget;
};

TEST_F(TBTemporaryTextModelTest, CopiesGoInFrontAndComeOutWithTheirFormattingAsOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(Build("abcd", "XY"));
    const std::string before = DocumentDumper::Dump(fDocument);
    const int32 stories = StoryCount();
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    {
        TBTemporaryTextModel scratch(DB());
        EXPECT_EQ(StoryCount(), stories + 1);
        scratch.CopyOut(fTarget, 1);
        EXPECT_EQ(Text(fTarget), "XY<000D>") << "nothing copied in, nothing comes out";
        scratch.CopyInto(fSource, 2, 2);  // "cd", "c" at 9 pt
        scratch.CopyInto(fSource, 0, 2);  // "ab", "b" at 9 pt
        int32 length = 0;
        InterfacePtr<ITextModel> story(scratch.QueryTextModelAndLength(&length));
        ASSERT_TRUE(story);
        EXPECT_EQ(length, 4);
        EXPECT_EQ(Text(story), "abcd<000D>") << "the second copy stands before the first";
        scratch.CopyOut(fTarget, 1);
        scratch.CopyOut(fTarget, 0);
    }
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_EQ(Text(fTarget), "abcdXabcdY<000D>");
    const double expected[] = {12, 9, 9, 12, 12, 12, 9, 9, 12, 12};
    for (int32 at = 0; at < 10; ++at) EXPECT_EQ(SizeAt(at), expected[at]) << at;
    EXPECT_EQ(StoryCount(), stories) << "the scratch story goes with its object";

    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

TEST_F(TBTemporaryTextModelTest, CopyFailuresThrowWithTheGlobalErrorReset)
{
    ASSERT_NO_FATAL_FAILURE(Build("abcd", "XY"));
    TBTemporaryTextModel scratch(DB());
    try {
        scratch.CopyInto(fSource, 2, 10);
        ADD_FAILURE() << "a range past the story's end copied";
    } catch (const TBError& error) {
        EXPECT_EQ(error.GetErrorCode(), kTBTextCopyErr);
        EXPECT_NE(error.GetErrorText().GetUTF8String().find("2"), std::string::npos);
    }
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    scratch.CopyInto(fSource, 0, 1);
    try {
        scratch.CopyOut(fTarget, 50);
        ADD_FAILURE() << "pasted past the story's end";
    } catch (const TBError& error) {
        EXPECT_EQ(error.GetErrorCode(), kTBTextPasteErr);
    }
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    EXPECT_EQ(Text(fTarget), "XY<000D>");
}

}  // namespace
