/*
 * Starts a host and builds a one-frame document before each test, then takes both down again. The
 * sandbox must exist before the host starts, and on the way down the story is released before the
 * host stops. Tests send their commands through Run, which returns the result and resets the
 * global error code, so that an expected failure does not reach the next command. The document and
 * story members are filled in SetUp and shared by the helpers that read the story.
 */
#pragma once
// A document with one text frame whose story ("Intro") receives the tests' tables.

#include "tables/ITableModel.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "testing/HostTestFixture.h"
#include "text/ITextModel.h"

#include <string>

class TableTestFixture : public HostTestFixture {
protected:
    TableTestFixture() : HostTestFixture("tables") {}

    void SetUp() override
    {
        MakeSandbox();
        StartHost({}, true);
        // A fatal assertion in a called function returns from that function alone, so SetUp has to
        // stop itself before it builds on a host that did not start.
        if (HasFatalFailure()) return;

        DocumentBuilder builder;
        fDocument = builder.TextFrame(0, PMRect(36, 36, 576, 756), "Intro").Build();
        fStoryRef = builder.GetStory(0);
        fStory = InterfacePtr<ITextModel>(fStoryRef, IID_ITEXTMODEL);
        ASSERT_TRUE(fStory);
    }

    void TearDown() override
    {
        fStory.reset();
        StopHost();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        RemoveSandbox();
    }

    ErrorCode Run(ICommand* command)
    {
        // Holds the command for the length of the call, so callers can pass a freshly created one
        // straight in. A null command, from a creator that refused its arguments, counts as
        // kFailure.
        InterfacePtr<ICommand> held(command);
        if (!held) return kFailure;
        const ErrorCode result = CmdUtils::ProcessCommand(held);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }

    // Where the cell's thread starts; -1 when the story has none for it.
    int32 CellStart(const UIDRef& table, const GridAddress& cell) const
    {
        InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
        int32 start = -1;
        // A span of length 0 means that the story has no thread for this cell, and the start is
        // then not used.
        if (fStory->GetOwnedThreadSpan(table.GetUID(), model->GetGridID(cell), &start) == 0) return -1;
        return start;
    }

    std::string Text() const { return DocumentDumper::EscapeText(fStory->GetText(0, fStory->TotalLength())); }

    UIDRef fDocument;
    UIDRef fStoryRef;
    InterfacePtr<ITextModel> fStory;
};
