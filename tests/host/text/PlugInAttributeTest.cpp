// A plug-in's attribute class is persisted with the story: it comes back from a file, and
// a session without the plug-in keeps its data untouched until the plug-in is back.

#include "TextTestFixture.h"

#include "compose/IComposeScanner.h"
#include "text/IStoryList.h"

// Puts test attributes on a short story, then compares text dumps of the document or of its runs
// across a save, a restart, a clear or an undo. Both helpers end by opening the file into
// fDocument and returning its dump; one stays in the session, the other stops it and starts a new
// one. Neither leaves fStory pointing into the reopened document, so a test that edits afterwards
// fetches the model again. The last test questions the compose scanner instead.
class PlugInAttributeTest : public TextTest {
protected:
    std::string SaveCloseAndReopen(const char* file)
    {
        EXPECT_EQ(DocumentManager::Get().SaveDocumentAs(fDocument, File(file)), kSuccess);
        // The model belongs to the document, so its reference is dropped before the close.
        fStory.reset();
        EXPECT_EQ(DocumentManager::Get().CloseDocument(fDocument), kSuccess);
        EXPECT_EQ(DocumentManager::Get().OpenDocument(File(file), &fDocument), kSuccess);
        return DocumentDumper::Dump(fDocument);
    }

    // Does not reset fStory: the caller must have let go of it before the session stops.
    std::string Reopen(const char* file, bool withGamma)
    {
        Stop();
        Start(withGamma);
        EXPECT_EQ(DocumentManager::Get().OpenDocument(File(file), &fDocument), kSuccess);
        return DocumentDumper::Dump(fDocument);
    }
};

TEST_F(PlugInAttributeTest, PlugInAttributeRoundTripsThroughTheFile)
{
    MakeStory("abcd");
    ASSERT_EQ(Apply(1, 2, {MakeTestAttr(kTestAttrBoss, 7, "kept")}), kSuccess);
    const std::string before = DocumentDumper::Dump(fDocument);
    // Without this check the comparisons below could pass on dumps that both lack the attribute.
    ASSERT_NE(before.find("run 1 2: 0x7E01 value 7 note kept\n"), std::string::npos) << before;

    EXPECT_EQ(SaveCloseAndReopen("plug-in.tzd"), before);
    EXPECT_EQ(Reopen("plug-in.tzd", true), before) << "UIDs and data are the file's, not the session's";
}

TEST_F(PlugInAttributeTest, AbsentPlugInsAttributeIsKeptAndComesBack)
{
    MakeStory("abcd");
    ASSERT_EQ(Apply(1, 2, {MakeTestAttr(kTestAttrBoss, 7, "kept")}), kSuccess);
    const std::string before = DocumentDumper::Dump(fDocument);
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(fDocument, File("absent.tzd")), kSuccess);
    fStory.reset();

    // The run keeps its range and class number, but with no class loaded the dump cannot give
    // value or note.
    const std::string without = Reopen("absent.tzd", false);
    EXPECT_NE(without.find("run 1 2: 0x7E01 class 0x7E01 not loaded\n"), std::string::npos) << without;

    // Editing elsewhere in the story and saving again keeps the attribute's data as it was.
    InterfacePtr<IStoryList> stories(fDocument.GetDataBase(), fDocument.GetUID(), IID_ISTORYLIST);
    fStory = InterfacePtr<ITextModel>(stories->GetNthTextModelUID(0), IID_ITEXTMODEL);
    // Position 4 lies after "d" and before the final mark, so the run at 1 to 2 does not move.
    ASSERT_EQ(Insert(4, "e"), kSuccess);
    ASSERT_EQ(DocumentManager::Get().SaveDocument(fDocument), kSuccess);
    fStory.reset();

    const std::string back = Reopen("absent.tzd", true);
    EXPECT_NE(back.find("run 1 2: 0x7E01 value 7 note kept\n"), std::string::npos) << back;
    EXPECT_NE(back.find("text \"abcde<000D>\""), std::string::npos) << back;
}

TEST_F(PlugInAttributeTest, OneClassIsClearedOverARangeWhateverItsValueAndUndoBringsItBack)
{
    MakeStory("abcdef");
    ASSERT_EQ(Apply(0, 3, {MakeTestAttr(kTestAttrBoss, 1), MakeTestAttr(kPlainTestAttrBoss, 5)}), kSuccess);
    ASSERT_EQ(Apply(3, 2, {MakeTestAttr(kTestAttrBoss, 2)}), kSuccess);
    const std::string before = Runs();

    // Positions 1 to 3 span both runs: 1 and 2 lose value 1 but keep the other class, 3 loses
    // value 2, and 4 keeps it.
    ASSERT_EQ(Run(Commands()->ClearAttributeCmd(1, 3, kTestAttrBoss, kCharAttrStrandBoss)), kSuccess);
    EXPECT_EQ(Runs(),
              "run 0 1: 0x7E01 value 1 note ; 0x7E02 value 5 note \n"
              "run 1 2: 0x7E02 value 5 note \n"
              "run 3 1: none\n"
              "run 4 1: 0x7E01 value 2 note \n"
              "run 5 2: none\n");
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Runs(), before);
    // The paragraph strand holds no character attribute: clearing there changes nothing.
    ASSERT_EQ(Run(Commands()->ClearAttributeCmd(0, 6, kTestAttrBoss, kParaAttrStrandBoss)), kSuccess);
    EXPECT_EQ(Runs(), before);
    EXPECT_EQ(Commands()->ClearAttributeCmd(0, 1, ClassID(0x7E7E), kCharAttrStrandBoss), nullptr)
        << "a class nobody declared";
}

TEST_F(PlugInAttributeTest, CompositionAsksTheAttributesInEffectForTheirTextAdornments)
{
    MakeStory("abcd");
    ASSERT_EQ(Apply(0, 2, {MakeTestAttr(kTestAttrBoss, 3), MakeTestAttr(kPlainTestAttrBoss, 4)}), kSuccess);
    ASSERT_EQ(Apply(2, 1, {MakeTestAttr(kTestAttrBoss, 0)}), kSuccess);
    InterfacePtr<IComposeScanner> scanner(fStory, IID_ICOMPOSESCANNER);
    ASSERT_TRUE(scanner);
    using Requests = K2Vector<TextAdornmentRequest>;
    // Requests come in a fixed order, each pairing the attribute's class with the adornment it
    // asks for.
    EXPECT_EQ(scanner->GetTextAdornmentsAt(1),
              (Requests{{kTestAttrBoss, kTestAdornmentBoss}, {kPlainTestAttrBoss, kTestAdornmentBoss}}));
    // Character 2 does carry the attribute, with value 0; character 3 carries none, yet both give
    // an empty list.
    EXPECT_EQ(scanner->GetTextAdornmentsAt(2), Requests()) << "a value the report draws nothing for";
    EXPECT_EQ(scanner->GetTextAdornmentsAt(3), Requests());
    EXPECT_EQ(scanner->GetTextAdornmentsAt(99), Requests()) << "outside the story";
}
