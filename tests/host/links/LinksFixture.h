#pragma once
// Every links test runs in a fresh object model and session with a sandbox folder of its
// own, a one-page document, and image files it writes there.

#include "../StartedHostTest.h"
#include "ImageFiles.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/FrameUtils.h"
#include "layout/IHierarchy.h"
#include "layout/IImagePixelBounds.h"
#include "layout/IPageList.h"
#include "layout/PageItemUtils.h"
#include "links/IDataLink.h"
#include "links/ILink.h"
#include "links/ILinkFacade.h"
#include "links/ILinkManager.h"
#include "links/ILinkResource.h"
#include "links/LinkUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Utils.h"
#include "session/SessionSetup.h"
#include "testing/DocumentBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class LinksTest : public StartedHostTest {
protected:
    LinksTest() : StartedHostTest("links") {}

    void SetUp() override
    {
        StartedHostTest::SetUp();
        if (HasFatalFailure()) return;
        fDocument = DocumentBuilder().Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        ASSERT_TRUE(pages);
        fLayer = PageItemUtils::GetPageItemParent(UIDRef(DB(), pages->GetNthPageUID(0)));
        ASSERT_TRUE(fLayer.GetDataBase());
    }

    IDataBase* DB() const { return fDocument.GetDataBase(); }
    IDFile WriteFile(const std::string& name, const ImageFiles::Bytes& bytes) const
    {
        ImageFiles::Write(fSandbox / name, bytes);
        return IDFile(fSandbox / name);
    }
    // An empty graphic frame on the page, `bounds` in the spread's space.
    UIDRef Frame(const PMRect& bounds) const { return FrameUtils::CreateSpline(fLayer, bounds); }

    // Processes a command; a failure's code is answered and cleared.
    static ErrorCode Run(ICommand* command)
    {
        InterfacePtr<ICommand> held(command);
        if (!held) return kFailure;
        const ErrorCode result = CmdUtils::ProcessCommand(held);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }
    // Imports and places; the image item or UIDRef::gNull.
    UIDRef Place(const UIDRef& parent, const IDFile& file, const K2Vector<PMPoint>* points = nullptr)
    {
        const UIDRef image = LinkUtils::PlaceFile(parent, file, points);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return image;
    }

    InterfacePtr<ILinkManager> Manager() const { return InterfacePtr<ILinkManager>(fDocument, IID_ILINKMANAGER); }
    InterfacePtr<ILink> LinkOf(const UIDRef& item) const
    {
        return InterfacePtr<ILink>(DB(), LinkUtils::GetLinkOf(item), IID_ILINK);
    }
    PMRect PixelsOf(const UIDRef& image) const
    {
        InterfacePtr<IImagePixelBounds> pixels(image, IID_IIMAGEPIXELBOUNDS);
        return pixels ? pixels->GetPixelBounds() : PMRect();
    }
    UIDRef fDocument;
    UIDRef fLayer;
};
