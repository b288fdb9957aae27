#pragma once
// Geometry tests run in a fresh object model and session with a sandbox folder of their
// own, on documents made by DocumentBuilder. Helpers make frames through the host's
// commands and read bounds through the geometry facade.

#include "../StartedHostTest.h"
#include "base/FileUtils.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/FrameUtils.h"
#include "layout/IGeometryFacade.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Utils.h"
#include "session/SessionSetup.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class GeometryTest : public StartedHostTest {
protected:
    GeometryTest() : StartedHostTest("geometry") {}

    // An empty document of `pages` pages, one per spread (US Letter).
    IDataBase* NewDocument(int32 pages = 1)
    {
        DocumentBuilder builder;
        fDocument = builder.Pages(pages).Build();
        return fDocument.GetDataBase();
    }
    IDataBase* DB() const { return fDocument.GetDataBase(); }

    UIDRef Page(int32 n) const
    {
        InterfacePtr<ISpreadList> spreads(DB(), DB()->GetRootUID(), IID_ISPREADLIST);
        for (int32 i = 0; spreads && i < spreads->GetSpreadCount(); ++i) {
            InterfacePtr<ISpread> spread(DB(), spreads->GetNthSpreadUID(i), IID_ISPREAD);
            if (n < spread->GetNumPages()) return UIDRef(DB(), spread->GetNthPageUID(n));
            n -= spread->GetNumPages();
        }
        return UIDRef::gNull;
    }

    // A spline on page `page`, `bounds` in the page's space; no undo step is left behind.
    UIDRef Spline(const PMRect& bounds, IPathGeometry::PathKind kind = IPathGeometry::kRectangle, int32 page = 0)
    {
        const UIDRef onPage = Page(page);
        const UIDRef item = FrameUtils::CreateSpline(PageItemUtils::GetPageItemParent(onPage),
                                                     PageItemUtils::PageToSpread(onPage, bounds), kind);
        CmdUtils::DiscardHistory(DB());
        return item;
    }

    static PMRect Bounds(const UIDRef& item, Transform::CoordinateSpace space = Transform::PasteboardCoordinates(),
                         Geometry::BoundsKind kind = Geometry::kPathBounds)
    {
        return Utils<IGeometryFacade>()->GetItemBounds(item, space, kind);
    }

    // Processes and releases `command`; a failure's code is answered and cleared.
    static ErrorCode Run(ICommand* made)
    {
        InterfacePtr<ICommand> command(made);
        if (!command) return kFailure;
        const ErrorCode result = CmdUtils::ProcessCommand(command);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }

    std::string Dump() const { return DocumentDumper::Dump(fDocument); }

    // The dumps before and after a step must come back with undo and redo.
    void ExpectUndoRedo(const std::string& before, const std::string& after) const
    {
        ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
        EXPECT_EQ(Dump(), before);
        ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess);
        EXPECT_EQ(Dump(), after);
    }
    UIDRef fDocument;
};

// Rectangles compared with a tolerance that survives square roots.
inline void ExpectRect(const PMRect& actual, const PMRect& expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.Left().GetValue(), expected.Left().GetValue(), tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.Top().GetValue(), expected.Top().GetValue(), tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.Right().GetValue(), expected.Right().GetValue(), tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.Bottom().GetValue(), expected.Bottom().GetValue(), tolerance) << actual << " vs " << expected;
}
