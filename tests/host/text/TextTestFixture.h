#pragma once
// Every text test runs in a fresh object model with the "gamma" plug-in (unless it
// restarts without it), a session, and a sandbox folder of its own. Helpers run the
// story's commands and tell what the story holds.

#include "TextTestPlugIn.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/PlugInManager.h"
#include "session/SessionSetup.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "testing/HostTestFixture.h"
#include "text/AttributeBossList.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class TextTest : public HostTestFixture {
protected:
    TextTest() : HostTestFixture("text") {}

    void SetUp() override
    {
        MakeSandbox();
        Start(true);
    }

    void TearDown() override
    {
        Stop();
        RemoveSandbox();
    }

    void Start(bool withGamma)
    {
        if (withGamma) {
            StartHost({GammaPlugIn()}, true);
        } else {
            StartHost({}, true);
        }
    }

    void Stop()
    {
        fStory.reset();
        StopHost();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }

    // A one-page document with one text frame holding `text`; fStory is its story.
    UIDRef MakeStory(const char* text)
    {
        DocumentBuilder builder;
        fDocument = builder.TextFrame(0, PMRect(36, 36, 576, 756), text).Build();
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        EXPECT_TRUE(fStory);
        return fDocument;
    }

    // Runs a command of the story's factory; a failure's error code is answered and cleared.
    ErrorCode Run(ICommand* command)
    {
        InterfacePtr<ICommand> held(command);
        if (!held) return kFailure;
        const ErrorCode result = CmdUtils::ProcessCommand(held);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }
    ErrorCode Insert(int32 at, const char* text)
    {
        return Run(Commands()->InsertCmd(at, boost::make_shared<WideString>(text)));
    }
    ErrorCode Delete(int32 at, int32 length) { return Run(Commands()->DeleteCmd(at, length)); }
    ErrorCode Apply(int32 start, int32 length, std::initializer_list<InterfacePtr<IPMUnknown>> attributes)
    {
        auto list = boost::make_shared<AttributeBossList>();
        for (const InterfacePtr<IPMUnknown>& attribute : attributes) list->ApplyAttribute(attribute);
        return Run(Commands()->ApplyCmd(start, length, list, kCharAttrStrandBoss));
    }

    InterfacePtr<ITextModelCmds> Commands() const { return InterfacePtr<ITextModelCmds>(fStory, IID_ITEXTMODELCMDS); }
    std::string Text() const { return DocumentDumper::EscapeText(fStory->GetText(0, fStory->TotalLength())); }
    // The story's runs as the dumper writes them (the lines after its text), unindented.
    std::string Runs() const
    {
        const std::string dump = DocumentDumper::DumpStory(fStory->GetUIDRef());
        std::string runs;
        for (size_t at = dump.find("\n  run "); at != std::string::npos; at = dump.find("\n  run ", at + 1))
            runs += dump.substr(at + 3, dump.find('\n', at + 1) - at - 2);
        return runs;
    }
    UIDRef fDocument;
    InterfacePtr<ITextModel> fStory;
};
