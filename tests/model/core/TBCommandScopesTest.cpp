// The sequence and undo-support scopes around real document edits, and the command that
// discards a document's history.

#include "CommandsHostFixture.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBDisableUndoSupportContext.h"

#include "base/PMRect.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ICommandMgr.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <optional>
#include <stdexcept>

namespace {

// Each test starts from a one-page document whose story reads "Hello" and whose history is empty,
// so text and step counts can be checked against fixed values.
class TBCommandScopesTest : public CommandsHostFixture {
protected:
    void SetUp() override
    {
        CommandsHostFixture::SetUp();
        fDocument = fBuilder.Pages(1).TextFrame(0, PMRect(10, 10, 300, 300), "Hello").Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fStory = fBuilder.GetStory(0);
        // Building the document must leave no undo step, because later checks compare Steps() with
        // 0 and 1.
        ASSERT_EQ(Steps(), 0);
    }

    // Inserts `text` at the start of the story through the host's text command.
    ErrorCode Insert(const char* text)
    {
        InterfacePtr<ITextModelCmds> commands(fStory, IID_ITEXTMODELCMDS);
        if (!commands) return kFailure;
        // Inserting at position 0 puts later text in front of earlier text: X and then Y turns
        // "Hello" into "YXHello".
        InterfacePtr<ICommand> insert(commands->InsertCmd(0, boost::shared_ptr<WideString>(new WideString(text))));
        return Commands()->ProcessCommand(insert);
    }
    std::string StoryText() const
    {
        InterfacePtr<ITextModel> text(fStory, IID_ITEXTMODEL);
        // TotalLength() counts the story's final character too, so one is taken off to leave just
        // the typed text.
        return PMString(text->GetText(0, text->TotalLength() - 1)).GetUTF8String();
    }
    int32 Steps() const { return CmdUtils::GetUndoStepCount(fDocument.GetDataBase()); }

    DocumentBuilder fBuilder;
    UIDRef fDocument, fStory;
};

TEST_F(TBCommandScopesTest, ScopeAbortsUnlessTheWorkSaidItSucceeded)
{
    // `initial` goes to the scope's constructor, and an empty `finalState` means SetState is not
    // called at all.
    struct Case {
        const char* name;
        int32 initial;
        std::optional<int32> finalState;
        bool kept;
    };
    const Case cases[] = {
        {"started failed, never set", 1, std::nullopt, false},
        {"started failed, set to success", 1, kSuccess, true},
        {"started successful", 0, std::nullopt, true},
        {"cancelled", 0, kCancel, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one document and kept edits stay in it, so the baseline is taken afresh.
        // The text goes "Hello", "YXHello", "YXYXHello" and stays there after the cancelled case,
        // with 0, 1, 2 and 2 steps.
        const std::string before = StoryText();
        const int32 steps = Steps();
        {
            // The inner block ends the scope before the checks, since the edits are kept or
            // aborted when the object is destroyed.
            TBAbortableCmdSequenceContext sequence(c.initial);
            sequence.SetName("0x53500kTBRemoveFieldMarkersKey");
            ASSERT_EQ(Insert("X"), kSuccess);
            ASSERT_EQ(Insert("Y"), kSuccess);
            if (c.finalState) sequence.SetState(*c.finalState);
        }
        EXPECT_EQ(StoryText(), c.kept ? "YX" + before : before);
        EXPECT_EQ(Steps(), c.kept ? steps + 1 : steps) << "both edits form one step, or none";
    }
}

TEST_F(TBCommandScopesTest, ScopeLeftByAnExceptionAbortsWhateverItsState)
{
    // State 0 alone would keep the edit on a normal exit, as the table above shows, so that pass
    // proves the exception itself causes the abort.
    for (int32 initial : {1, 0}) {
        try {
            TBAbortableCmdSequenceContext sequence(initial);
            ASSERT_EQ(Insert("X"), kSuccess);
            throw std::runtime_error("half done");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(StoryText(), "Hello") << "initial state " << initial;
        EXPECT_EQ(Steps(), 0);
    }
}

TEST_F(TBCommandScopesTest, UndoSupportIsOffInsideTheScopeAndRestoredAfter)
{
    InterfacePtr<ICommandMgr> manager(fDocument, IID_ICOMMANDMGR);
    ASSERT_TRUE(manager);
    {
        TBDisableUndoSupportContext noUndo(fDocument);
        EXPECT_FALSE(manager->GetUndoSupport());
        ASSERT_EQ(Insert("X"), kSuccess);
    }
    EXPECT_TRUE(manager->GetUndoSupport());
    EXPECT_EQ(Steps(), 0) << "the edit made without undo support left no step";

    // Starting from off shows that the scope puts back the earlier value instead of simply
    // switching support on.
    manager->SetUndoSupport(kFalse);
    {
        TBDisableUndoSupportContext noUndo(fDocument);
    }
    EXPECT_FALSE(manager->GetUndoSupport()) << "off before, off after";
    manager->SetUndoSupport(kTrue);

    // An object without the switch: nothing switched, nothing restored.
    {
        TBDisableUndoSupportContext nothing(fStory);
    }
    EXPECT_TRUE(manager->GetUndoSupport());
}

TEST_F(TBCommandScopesTest, DiscardHistoryEmptiesTheDocumentsHistoryAndNeverFails)
{
    ASSERT_EQ(Insert("X"), kSuccess);
    ASSERT_EQ(Steps(), 1);
    InterfacePtr<ICommand> discard(Commands()->QueryTBDiscardHistoryCmd(fDocument));
    ASSERT_TRUE(discard);
    EXPECT_EQ(Commands()->ProcessCommand(discard), kSuccess);
    EXPECT_EQ(Steps(), 0);
    // Only the history goes; the inserted X stays in the text.
    EXPECT_EQ(StoryText(), "XHello");

    // A null reference still yields a command, and processing it succeeds.
    InterfacePtr<ICommand> nowhere(Commands()->QueryTBDiscardHistoryCmd(UIDRef::gNull));
    ASSERT_TRUE(nowhere);
    EXPECT_EQ(Commands()->ProcessCommand(nowhere), kSuccess);
}

}  // namespace
