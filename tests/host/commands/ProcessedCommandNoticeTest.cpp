// Notices of processed commands in a running session: the workspace hears every command
// that was done, by its class, and a text frame threaded into a story is done through the
// threading command, which the document's command manager names as well.

#include "commands/CmdUtils.h"
#include "commands/CommandsIDs.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IFrameList.h"
#include "layout/IPageList.h"
#include "layout/LayerCommandUtils.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "testing/DocumentBuilder.h"
#include "testing/HostTestFixture.h"
#include "text/ITextModel.h"
#include "text/StoryUtils.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The messages a subject tells on one protocol while it lives, with the class of the
// command each names.
class Notices : public IObserver {
public:
    Notices(ISubject* subject, PMIID protocol) : fSubject(subject), fProtocol(protocol)
    {
        fSubject->AttachObserver(this, fProtocol);
    }
    ~Notices() override { fSubject->DetachObserver(this, fProtocol); }
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    void AddRef() const override {}
    void Release() const override {}
    void AutoAttach() override {}
    void AutoDetach() override {}
    void Update(MessageID message, ISubject*, PMIID, void* changedBy) override
    {
        fMessages.push_back(message.Get());
        fCommands.push_back(::GetClass(static_cast<ICommand*>(changedBy)).Get());
    }
    void LazyUpdate(ISubject*, PMIID, MessageID) override {}
    PMIID GetAttachIID() const override { return IID_IOBSERVER; }

    std::vector<uint32> fMessages;
    std::vector<uint32> fCommands;

private:
    ISubject* fSubject;
    PMIID fProtocol;
};

class ProcessedCommandNoticeTest : public HostTestFixture {
protected:
    ProcessedCommandNoticeTest() : HostTestFixture("commands") {}
    void SetUp() override
    {
        MakeSandbox();
        StartHost({}, false);
        ASSERT_EQ(GetExecutionContextSession()->OpenWorkspace(SessionSetup::GetDefaultWorkspaceFile()), kSuccess);
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        fWorkspace = InterfacePtr<ISubject>(workspace, IID_ISUBJECT);
        ASSERT_TRUE(fWorkspace);
    }
    void TearDown() override
    {
        fWorkspace.reset();
        StopHost();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        RemoveSandbox();
    }

    InterfacePtr<ISubject> fWorkspace;
};

TEST_F(ProcessedCommandNoticeTest, TheWorkspaceHearsEachDoneCommandByItsClassButNotFailuresOrUndo)
{
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1).Build();
    Notices heard(fWorkspace, IID_IPROCESSEDCOMMAND_PROTOCOL);

    InterfacePtr<ICommand> layer(LayerCommandUtils::CreateNewLayerCmd(document, PMString("Prices")));
    ASSERT_EQ(CmdUtils::ProcessCommand(layer), kSuccess);
    InterfacePtr<ICommand> again(LayerCommandUtils::CreateNewLayerCmd(document, PMString("Prices")));
    EXPECT_NE(CmdUtils::ProcessCommand(again), kSuccess) << "the name is taken";
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    ASSERT_EQ(CmdUtils::Undo(document.GetDataBase()), kSuccess);

    EXPECT_EQ(heard.fMessages, (std::vector<uint32>{kNewLayerCmdBoss.Get()}));
    EXPECT_EQ(heard.fCommands, heard.fMessages) << "the changer is the command";
}

// The second frame of a thread joins the story through the threading command, inside the
// frame's making: both command notices name it, and the workspace hears it before the
// command that made the frame.
TEST_F(ProcessedCommandNoticeTest, ThreadingAFrameIsToldAsTheThreadingCommand)
{
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 300, 300), "Long text");
    const UIDRef document = builder.Build();
    InterfacePtr<ISubject> documentSubject(document, IID_ISUBJECT);
    Notices workspace(fWorkspace, IID_IPROCESSEDCOMMAND_PROTOCOL);
    Notices commandManager(documentSubject, IID_ICOMMANDMGR);

    const UIDRef story = builder.GetStory(0);
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    const UIDRef page(document.GetDataBase(), pages->GetNthPageUID(0));
    const UIDRef second = StoryUtils::CreateTextFrame(page, PMRect(36, 320, 300, 600), story.GetUID());
    ASSERT_TRUE(second.GetDataBase());

    InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
    InterfacePtr<IFrameList> frames(text->QueryFrameList());
    EXPECT_EQ(frames->GetFrameCount(), 2);
    const uint32 threading = kThreadTextFrameCmdBoss.Get();
    EXPECT_EQ(workspace.fMessages, (std::vector<uint32>{threading, kNewPageItemCmdBoss.Get()}));
    // About to be done and done, for the frame's making around its threading.
    EXPECT_EQ(commandManager.fMessages, (std::vector<uint32>{kBeforeDoMessage.Get(), kBeforeDoMessage.Get(),
                                                             kAfterDoMessage.Get(), kAfterDoMessage.Get()}));
    EXPECT_EQ(commandManager.fCommands,
              (std::vector<uint32>{kNewPageItemCmdBoss.Get(), threading, threading, kNewPageItemCmdBoss.Get()}));

    // Undone with the frame's making, as one step.
    ASSERT_EQ(CmdUtils::Undo(document.GetDataBase()), kSuccess);
    EXPECT_EQ(frames->GetFrameCount(), 1);
}

}  // namespace
