// Formatted text copied out of a story into a scrap and pasted into another story.

#include "StyleFixture.h"

#include "text/ITextUtils.h"
#include "text/TextScrap.h"

#include "objectmodel/Utils.h"

class TextScrapTest : public StyleTest {
protected:
    // A second story of the document, shown by no frame.
    InterfacePtr<ITextModel> MakeScratchStory()
    {
        Utils<ITextUtils> utils;
        const UIDRef story = utils->CreateNewStory(DB());
        return InterfacePtr<ITextModel>(story, IID_ITEXTMODEL);
    }
};

TEST_F(TextScrapTest, APastedCopyKeepsItsCharacterAndParagraphFormattingAndUndoesAsOneStep)
{
    MakeStory("Hello\rworld");
    // In "Hello\rworld" the paragraph mark sits at 5, so size 9 covers "llo" at 2 to 4. The copy
    // below takes six characters from 1, "ello", the mark and "w", with sizes 12, 9, 9, 9, 12, 12.
    ASSERT_EQ(Apply(2, 3, {TestAttributes::PointSize(9)}), kSuccess);
    auto paragraph = boost::make_shared<AttributeBossList>(List({TestAttributes::FontStyle(Str("Bold"))}));
    ASSERT_EQ(Run(Commands()->ApplyCmd(0, 1, paragraph, kParaAttrStrandBoss)), kSuccess);
    InterfacePtr<ITextModel> scratch = MakeScratchStory();
    ASSERT_TRUE(scratch);

    boost::shared_ptr<TextScrap> scrap;
    ASSERT_EQ(fStory->CopyRange(1, 6, scrap), kSuccess);
    ASSERT_TRUE(scrap);
    // A later edit of the source does not reach the copy.
    ASSERT_EQ(Apply(2, 3, {TestAttributes::PointSize(30)}), kSuccess);

    // The snapshot comes after the scratch story and the later source edit, so the two undos at
    // the end have only the two pastes to take back.
    const std::string before = DocumentDumper::Dump(fDocument);
    InterfacePtr<ITextModelCmds> commands(scratch, IID_ITEXTMODELCMDS);
    ASSERT_EQ(Run(commands->PasteCmd(0, scrap)), kSuccess);
    ASSERT_EQ(Run(commands->PasteCmd(0, scrap)), kSuccess);
    EXPECT_EQ(CmdUtils::GetUndoStepName(DB()).GetUTF8String(), "Paste");

    fStory = scratch;
    EXPECT_EQ(Text(), "ello<000D>wello<000D>w<000D>");
    // Both pastes go in at 0, so the second stands before the first and the six copied sizes
    // appear twice. A 30 here would mean that the scrap still followed its source.
    const double sizes[] = {12, 9, 9, 9, 12, 12, 12, 9, 9, 9, 12, 12};
    for (int32 at = 0; at < 12; ++at) EXPECT_EQ(SizeAt(at), sizes[at]) << at;
    // The "w" of one copy runs into the "ello" of the other, so the bold run is 5 + 6 = 11 long.
    // The last "w" and the story's own mark make up the 2 left over.
    EXPECT_NE(ParaRuns().find("run 0 11:"), std::string::npos) << ParaRuns();
    EXPECT_NE(ParaRuns().find("Bold\nrun 11 2: none"), std::string::npos)
        << "the paragraphs the copies end keep their paragraph attributes; the rest joins the story's last\n"
        << ParaRuns();

    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

TEST_F(TextScrapTest, RangesACopyCannotCarryAreRefused)
{
    MakeStory("Hello");
    boost::shared_ptr<TextScrap> scrap;
    EXPECT_EQ(fStory->CopyRange(0, 0, scrap), kFailure) << "empty";
    // The story is five letters and a mark at 5, so three from 3 would take in that mark.
    EXPECT_EQ(fStory->CopyRange(3, 3, scrap), kFailure) << "the final paragraph mark";
    EXPECT_EQ(fStory->CopyRange(-1, 2, scrap), kFailure);
    EXPECT_FALSE(scrap);
    // Without a scrap the factory gives no command at all, so there is nothing to process.
    EXPECT_FALSE(InterfacePtr<ICommand>(Commands()->PasteCmd(0, nullptr)));
    ASSERT_EQ(fStory->CopyRange(0, 2, scrap), kSuccess);
    EXPECT_EQ(Run(Commands()->PasteCmd(fStory->TotalLength(), scrap)), kFailure) << "after the final mark";
    EXPECT_EQ(Text(), "Hello<000D>");
}
