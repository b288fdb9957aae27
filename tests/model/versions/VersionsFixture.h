/*
 * Builds the two-page document that the version tests work on and holds its version data for the
 * length of a test. SetUp starts the host through the base class, then builds the document and
 * asks it for the interface; TearDown lets go of the interface before the host shuts down. Data
 * gives the same object by its implementing class. The helpers around it count and replay undo
 * steps, create frames, find stories and turn results into text.
 */
#pragma once
// A host with the model plug-in and the pagination module's stand-in (banked frames keep its
// attributes), a two-page document and its version data.

#include "ModelHostTest.h"
#include "PaginationModuleDouble.h"

#include "ITBVersionData.h"
#include "TBID.h"
#include "TBVersionData.h"

#include "commands/ICommandHistory.h"
#include "layout/FrameUtils.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageList.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

class VersionsTest : public ModelHostTest {
protected:
    VersionsTest() : ModelHostTest("versions") {}

    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleDouble::GetPlugIn()}; }

    void SetUp() override
    {
        // A fatal failure in the base only leaves the base's own SetUp. The macro stops this one
        // as well, which would otherwise build a document without a working host.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        DocumentBuilder builder;
        builder.Pages(2).Name("Cat");
        fDocument = builder.Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        fVersions = InterfacePtr<ITBVersionData>(fDocument, IID_ITBVERSIONDATA);
        ASSERT_TRUE(fVersions);
    }

    void TearDown() override
    {
        // The test holds a reference into the document, so it is released while the host and its
        // object model are still running.
        fVersions.reset();
        ModelHostTest::TearDown();
    }

    // Reaches the methods the interface does not offer; the result is null if the document's
    // version data is of another class.
    TBVersionData* Data() const { return dynamic_cast<TBVersionData*>(fVersions.get()); }

    // A version data of no document (the one a modify command carries).
    static InterfacePtr<ITBVersionData> LooseData()
    {
        // The new object's reference passes to the returned pointer, so the object lives as long
        // as the caller keeps that pointer.
        return InterfacePtr<ITBVersionData>(
            static_cast<ITBVersionData*>(::CreateObject(kTBModifyVersionDataCmdBoss, IID_ITBVERSIONDATA)));
    }

    static ICommandHistory* History()
    {
        InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
        // The local pointer gives up its reference on return, so the caller must not release the
        // result; it relies on the session to keep the history.
        return history.get();
    }
    int32 Steps() const { return History()->CountUndoSteps(fDocument); }
    void Undo() const { History()->Undo(fDocument); }
    void Redo() const { History()->Redo(fDocument); }

    // A new frame on the first page, on the document's active layer.
    UIDRef PageItemOnFirstPage(int32 n = 0) const
    {
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)));
        // Frames are 100 wide and 110 apart, so different values of n do not overlap: n = 2 runs
        // from 256 to 356.
        return FrameUtils::CreateSpline(layer, PMRect(36 + 110 * n, 520, 136 + 110 * n, 620));
    }

    static std::string Names(const K2Vector<ITBVersionData::Version>& versions)
    {
        std::string names;
        for (const auto& version : versions)
            names += version.fName.GetUTF8String() + (version.fVisible ? "+" : "") + " ";
        return names;
    }
    static std::string Text(const PMString& text) { return text.GetUTF8String(); }

    // The story of a text frame (one reference), or nil.
    static ITextModel* Story(const UIDRef& frame)
    {
        InterfacePtr<IGraphicFrameData> graphic(frame, IID_IGRAPHICFRAMEDATA);
        // When a step finds nothing, the next one is given the null reference and yields nil in
        // turn, so a frame without text ends in nil and not in a crash.
        InterfacePtr<IMultiColumnTextFrame> text(
            graphic ? UIDRef(frame.GetDataBase(), graphic->GetTextContentUID()) : UIDRef::gNull,
            IID_IMULTICOLUMNTEXTFRAME);
        InterfacePtr<ITextModel> story(text ? text->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
        // Hands its reference to the caller, who should take it straight into an InterfacePtr, as
        // otherwise it is never released.
        return story.forget();
    }

    UIDRef fDocument;
    InterfacePtr<ITBVersionData> fVersions;
};
