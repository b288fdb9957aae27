/*
 * Starts a host in a sandbox, builds the document and listens on the session's subject, so that a
 * test can change a selection and check both the result and the number of messages sent. Tests
 * read the selection through Selection() and edit through Run(), Insert() and Delete(), which
 * return the command's result and clear the global error code. The counter is attached after the
 * document is built and detached before the host stops. A derived fixture can add its own plug-in
 * through ExtraPlugIn(), which is asked for before the host starts.
 */
#pragma once
// A document with two text frames: the first holds "The quick brown fox jumps over the
// lazy dog" (story 0), the second "Cells" (story 1), which receives the tests' tables.
// Every selection-changed message the session hears is counted.

#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Utils.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"
#include "testing/DocumentBuilder.h"
#include "testing/HostTestFixture.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <boost/make_shared.hpp>

// Counts the selection-changed messages on the session's subject.
class SelectionMessageCounter : public IObserver {
public:
    // The counter is a member of the fixture and lives as long as it does, so it takes no part in
    // reference counting.
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    void AddRef() const override {}
    void Release() const override {}
    void AutoAttach() override {}
    void AutoDetach() override {}
    // Direct and deferred messages go to the same count. A change reported both ways would count
    // twice and fail the tests that expect one message.
    void Update(MessageID message, ISubject*, PMIID protocol, void*) override
    {
        if (message == kSelectionChangedMessage && protocol == IID_IACTIVECONTEXT) ++fCount;
    }
    void LazyUpdate(ISubject*, PMIID protocol, MessageID message) override
    {
        if (message == kSelectionChangedMessage && protocol == IID_IACTIVECONTEXT) ++fCount;
    }
    PMIID GetAttachIID() const override { return IID_IOBSERVER; }

    int32 fCount = 0;
};

class SelectionTestFixture : public HostTestFixture {
protected:
    SelectionTestFixture() : HostTestFixture("selection") {}

    void SetUp() override
    {
        MakeSandbox();
        if (PlugIn* extra = ExtraPlugIn())
            StartHost({extra}, false);
        else
            StartHost({}, false);
        // A fatal assertion inside StartHost() ends only that function, so this has to stop the
        // setup before a document is built without a host.
        if (HasFatalFailure()) return;
        DocumentBuilder builder;
        fDocument = builder.Pages(1)
                        .TextFrame(0, PMRect(36, 36, 500, 300), "The quick brown fox jumps over the lazy dog")
                        .TextFrame(0, PMRect(36, 320, 500, 700), "Cells")
                        .Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fStory = builder.GetStory(0);
        fCellStory = builder.GetStory(1);
        // The builder numbers frames and stories in the order of the TextFrame() calls, so index 0
        // is the sentence and index 1 is "Cells" in both.
        fFrames = {builder.GetFrame(0), builder.GetFrame(1)};
        InterfacePtr<ISubject> subject(GetExecutionContextSession(), IID_ISUBJECT);
        subject->AttachObserver(&fCounter, IID_IACTIVECONTEXT);
    }

    void TearDown() override
    {
        // The subject is tested because teardown also runs after a setup that stopped early.
        if (InterfacePtr<ISubject> subject{GetExecutionContextSession(), IID_ISUBJECT})
            subject->DetachObserver(&fCounter, IID_IACTIVECONTEXT);
        StopHost();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        RemoveSandbox();
    }

    virtual PlugIn* ExtraPlugIn() const { return nullptr; }

    // Asks by document and not for the active selection, so it still gives this view's manager
    // when a test opens another document in front.
    InterfacePtr<ISelectionManager> Selection() const
    {
        return InterfacePtr<ISelectionManager>(Utils<ISelectionUtils>()->QuerySelection(fDocument));
    }

public:
    // Public and static, as are the two below, so that classes outside the fixture can run edits
    // too. A null command counts as kFailure, and the result is saved before the global code is
    // reset, so one failure does not carry over into the next step.
    static ErrorCode Run(ICommand* command)
    {
        InterfacePtr<ICommand> held(command);
        const ErrorCode result = held ? CmdUtils::ProcessCommand(held) : kFailure;
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }

    static ErrorCode Insert(const UIDRef& story, int32 at, const char* text)
    {
        InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
        return Run(commands->InsertCmd(at, boost::make_shared<WideString>(text)));
    }

    static ErrorCode Delete(const UIDRef& story, int32 at, int32 length)
    {
        InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
        return Run(commands->DeleteCmd(at, length));
    }

protected:
    UIDRef fDocument;
    UIDRef fStory;
    UIDRef fCellStory;
    std::vector<UIDRef> fFrames;
    SelectionMessageCounter fCounter;
};
