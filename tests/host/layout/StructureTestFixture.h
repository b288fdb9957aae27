#pragma once
// The fixture of the layout structure tests: a fresh object model with the "probe" test
// plug-in (whose delete clean-up tests script), a session, a sandbox folder, and helpers to
// run commands and to walk undo and redo against whole-document dumps.

#include "base/FileUtils.h"
#include "base/PMRect.h"
#include "base/UID.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IPageList.h"
#include "layout/ISpreadList.h"
#include "layout/ITransform.h"
#include "layout/NewDocumentSettings.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/PlugInManager.h"
#include "session/SessionSetup.h"
#include "testing/DocumentDumper.h"
#include "testing/HostTestFixture.h"
#include "text/StoryUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class ICommand;
class PlugIn;

// The probe plug-in adds IDeleteCleanup to spline items; what its clean-up does is scripted here.
struct CleanupScript {
    // Called for every spline item a delete asks; answer a command (one reference) or null.
    std::function<ICommand*(const UIDRef& item)> fPre;
    std::function<ICommand*(const UIDRef& item)> fPost;
    std::vector<std::string> fLog;  // "pre <uid>", "post <uid>" as asked
};
CleanupScript& TheCleanupScript();
PlugIn* ProbePlugIn();

class StructureTest : public HostTestFixture {
protected:
    StructureTest() : HostTestFixture("structure") {}

    void SetUp() override
    {
        MakeSandbox();
        StartHost({ProbePlugIn()}, false);
        if (HasFatalFailure()) return;
        TheCleanupScript() = CleanupScript();
    }

    void TearDown() override
    {
        TheCleanupScript() = CleanupScript();
        StopHost();
        RemoveSandbox();
    }

    // Processes the command (adopting the reference) and answers its error code, which it
    // then clears so that the next command runs.
    static ErrorCode Run(ICommand* adopted)
    {
        InterfacePtr<ICommand> command(adopted);
        if (!command) return -1;
        const ErrorCode result = CmdUtils::ProcessCommand(command);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }

    // Processes the command and answers its item list afterwards (empty on failure).
    static UIDList RunForItems(ICommand* adopted)
    {
        InterfacePtr<ICommand> command(adopted);
        if (!command) return UIDList();
        const ErrorCode result = CmdUtils::ProcessCommand(command);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result == kSuccess ? command->GetItemListReference() : UIDList();
    }

    // Undo gives `before`, redo `after`, and undo again `before` (the database is left undone).
    static void ExpectUndoRedo(IDataBase* db, const std::string& before, const std::string& after)
    {
        ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
        EXPECT_EQ(DocumentDumper::Dump(db), before) << "after undo";
        ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
        EXPECT_EQ(DocumentDumper::Dump(db), after) << "after redo";
        ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
        EXPECT_EQ(DocumentDumper::Dump(db), before) << "after undoing again";
    }

    // A document of `pages` US Letter pages, `perSpread` to a spread, with an empty history.
    static IDataBase* NewDocument(int32 pages, int32 perSpread = 1)
    {
        NewDocumentSettings settings;
        settings.fPageCount = pages;
        settings.fPagesPerSpread = perSpread;
        UIDRef document;
        if (DocumentManager::Get().NewDocument(settings, &document) != kSuccess) return nullptr;
        return document.GetDataBase();
    }

    static UID PageAt(IDataBase* db, int32 index)
    {
        InterfacePtr<IPageList> pages(db, db->GetRootUID(), IID_IPAGELIST);
        return pages ? pages->GetNthPageUID(index) : kInvalidUID;
    }

    static UID SpreadAt(IDataBase* db, int32 index)
    {
        InterfacePtr<ISpreadList> spreads(db, db->GetRootUID(), IID_ISPREADLIST);
        return spreads ? spreads->GetNthSpreadUID(index) : kInvalidUID;
    }

    // A frame on the active layer of the page's spread, `onPage` in the page's space; a text
    // frame of a new (empty) story with `withStory`. Made by commands; the history is cleared.
    static UIDRef Frame(const UIDRef& page, const PMRect& onPage, bool withStory = false)
    {
        IDataBase* db = page.GetDataBase();
        InterfacePtr<ITransform> pageTransform(page, IID_ITRANSFORM);
        const UIDRef layer = PageItemUtils::GetPageItemParent(page);
        const UID story = withStory ? StoryUtils::CreateStory(db).GetUID() : kInvalidUID;
        // The page's matrix in its parent is its place on the spread, which is the layer's space too.
        const UIDRef frame =
            PageItemUtils::CreateSplineItem(layer, pageTransform->GetInnerToParentMatrix().Transform(onPage), story);
        CmdUtils::DiscardHistory(db);
        return frame;
    }

    static UIDList List(IDataBase* db, std::initializer_list<UID> uids)
    {
        UIDList list(db);
        for (UID uid : uids) list.Append(uid);
        return list;
    }
};
