/*
 * Prepares a frame that adornments can be put on and turns what is drawn into data a test can
 * check. A test changes the frame through the model's commands, or changes a setting, then draws
 * the first spread, and the helpers search the paints that were recorded. All drawings share one
 * port, whose list is cleared before each, so the paints are those of the latest drawing.
 */
#pragma once
// The drop fixture's data source and document, with a graphic frame on page 1, ways to tag
// it and give it rule data through the model's commands, and a drawing of the spread on a
// recording port.

#include "AdornmentTestSupport.h"
#include "ITBCommands.h"
#include "ITBRulePersistData.h"
#include "LayoutDropFixture.h"
#include "TBID.h"
#include "TBUISettings.h"
#include "base/WideString.h"
#include "commands/ICommand.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDisplayList.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/LayoutDrawing.h"
#include "layout/IPageItemAdornmentList.h"
#include "layout/IPageList.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "ITBPreferenceManager.h"

#include <cmath>
#include <string>
#include <vector>

class PageItemAdornmentTest : public LayoutDropTest {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp returns only from that function; the macro makes
        // this one stop too, before it uses a document that may not exist.
        ASSERT_NO_FATAL_FAILURE(LayoutDropTest::SetUp());
        IDataBase* db = fDocument.GetDataBase();
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        fLayer = PageItemUtils::GetPageItemParent(UIDRef(db, pages->GetNthPageUID(0)));
        // The frame is 100 wide and 80 high and starts at y 300, clear of the text frame, which
        // ends at y 136.
        fFrame = FrameUtils::CreateSpline(fLayer, PMRect(100, 300, 200, 380));
        ASSERT_TRUE(fFrame.GetDataBase());
        fPort.reset(DrawingUtils::NewRecordingPort());
    }
    void TearDown() override
    {
        // Settings are written through the session's workspace, so they are put back while the
        // host still runs; the base TearDown ends it.
        SetSetting("PrintFieldMarkers", "no");
        SetSetting("ImageFrameLabel", "");
        fPort.reset();
        LayoutDropTest::TearDown();
    }

    static void SetSetting(const char* key, const char* value) { SetTabrovaSetting(key, value); }
    static ErrorCode Tag(const UIDRef& item, const char* key, const char* field = "Picture")
    {
        InterfacePtr<ICommand> tag(Utils<ITBCommands>()->QueryTBSetPageItemDataCmd(
            item, LayoutText("catalogue"), LayoutText(key), LayoutText(field), 0));
        return tag ? CmdUtils::ProcessCommand(tag) : kFailure;
    }
    static ErrorCode SetRuleData(const UIDList& items, const char* rule, bool locked = false)
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetRulePageItemDataCmdBoss, items));
        // The rule's data sits on the command itself and has to be filled in before the command is
        // processed.
        InterfacePtr<ITBRulePersistData> data(command, IID_ITBRULEPERSISTDATA);
        data->SetRuleName(WideString(rule));
        if (locked) data->SetFlags(1);
        return CmdUtils::ProcessCommand(command);
    }
    static int32 CountAdornments(const UIDRef& item, ClassID adornment)
    {
        InterfacePtr<IPageItemAdornmentList> list(item, IID_IPAGEITEMADORNMENTLIST);
        if (!list) return 0;
        int32 count = 0;
        // Duplicates count separately, so an adornment listed twice gives 2.
        for (ClassID cls : list->GetAdornments()) count += cls == adornment ? 1 : 0;
        return count;
    }

    // The spread drawn for `flags`; the paints it made.
    const std::vector<IDisplayList::Paint>& Draw(int32 flags = kDrawScreenExtras)
    {
        return DrawFirstSpread(fDocument, fPort.get(), flags);
    }
    // The texts the drawing showed.
    std::vector<std::string> Texts(int32 flags = kDrawScreenExtras)
    {
        std::vector<std::string> texts;
        // This draws again, so paints held by reference from an earlier Draw do not survive it.
        for (const IDisplayList::Paint& paint : Draw(flags))
            if (paint.fOperation == "text") texts.push_back(paint.fText);
        return texts;
    }
    static bool IsColour(const IDisplayList::Paint& paint, double r, double g, double b)
    {
        // Components match within a tolerance: 0.5 equals 0.5000001 here, but not 128/255, about
        // 0.50196.
        return std::abs(paint.fRed - r) < 1e-6 && std::abs(paint.fGreen - g) < 1e-6 && std::abs(paint.fBlue - b) < 1e-6;
    }
    // The paint showing `text`, or null.
    const IDisplayList::Paint* TextPaint(const std::vector<IDisplayList::Paint>& paints, const std::string& text)
    {
        // The result points into `paints`; when those came from Draw, it must not be used after
        // the next drawing.
        for (const IDisplayList::Paint& paint : paints)
            if (paint.fOperation == "text" && paint.fText == text) return &paint;
        return nullptr;
    }
    // The fills of that colour.
    static int32 CountFills(const std::vector<IDisplayList::Paint>& paints, double r, double g, double b)
    {
        int32 count = 0;
        for (const IDisplayList::Paint& paint : paints)
            count += paint.fOperation == "fill" && IsColour(paint, r, g, b) ? 1 : 0;
        return count;
    }

    UIDRef fLayer;
    UIDRef fFrame;
    InterfacePtr<IGraphicsPort> fPort;
};
