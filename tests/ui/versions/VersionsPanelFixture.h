/*
 * Test fixture that drives the real versions panel with scripted pointer steps and button
 * messages, then turns its state into short strings that tests can compare. A test normally builds
 * a document with VersionedDocument, which also brings it to the front, and opens the panel with
 * Show. Step, Click and Press act on the panel and run the host's idle work before returning, so
 * Rows, Plate and Shown read a settled state. PlaceMarker and AddMarker put field markers into
 * stories, and RefreshVersions makes the version data take account of changes.
 */
#pragma once
// The versions panel over real documents whose versions come from a File data source "Markets"
// (frame-based on Page and Position, the layers DE and FR), with the panel's widgets, clicks on
// its versions table, the undo history and text frames placed for the records.

#include "FileSource.h"
#include "ITBDSVUtils.h"
#include "ITBUITableController.h"
#include "ITBUIVersionsSprites.h"
#include "OpenPanel.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDisplayList.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IViewPort.h"
#include "ui/AGMGraphicsContext.h"
#include "ITBLayoutUtils.h"
#include "ITBPreferenceManager.h"
#include "ITBTableController.h"
#include "ITBUIUtils.h"
#include "ITBVersionData.h"
#include "TBUIID.h"
#include "TBUIVersionsInvalidSprite.h"
#include "TBUIVersionsPanelObserver.h"
#include "TBUIVersionsPanelTableRow.h"
#include "TBUIVersionsPanelTableEventHander.h"
#include "UIHostTest.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "testing/DocumentBuilder.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "session/ISubject.h"
#include "ui/ScriptedPointerUser.h"
#include "user/HeadlessUser.h"
#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"
#include "ui/ITip.h"
#include "ui/UIIDs.h"
#include "user/ModifierKeys.h"
#include "commands/ICommandHistory.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageList.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/StoryUtils.h"

#include <boost/make_shared.hpp>

#include <string>
#include <vector>

using Lines = std::vector<std::string>;

inline PMString VersionsTestText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Three DE and FR pairs: two positions on page 1 and one on page 2, so both pages of the test
// document have records. Only the Lampe pair has the same Name in both versions.
inline constexpr const char* kVersionsTestCSV =
    "SKU,Name,Version,Page,Position\n"
    "DE-100,Lampe,DE,1,1\n"
    "FR-100,Lampe,FR,1,1\n"
    "DE-200,Kissen,DE,1,2\n"
    "FR-200,Coussin,FR,1,2\n"
    "DE-300,Becher,DE,2,1\n"
    "FR-300,Tasse,FR,2,1\n";


class TBUIVersionsPanelTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        InterfacePtr<ITBPreferenceManager> settings(workspace, IID_ITBPREFERENCEMANAGER);
        ASSERT_TRUE(settings);
        // The key field is stored before any source is made, so that records can be addressed by
        // SKU, such as "DE-100" in AddMarker.
        settings->SetKeyValue(VersionsTestText("KeyFields"), VersionsTestText("SKU"), VersionsTestText("File"),
                              kFalse);
    }

    IPanelMgr* Panels() const
    {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
        return panels.get();
    }
    IControlView* Panel() const { return Panels()->GetPanelFromWidgetID(kTBUIVersionsPanelWidgetID); }
    void Show() const { ASSERT_EQ(Panels()->ShowPanelByWidgetID(kTBUIVersionsPanelWidgetID, kFalse), kSuccess); }
    // Looks only inside the versions panel, and gives null when the panel offers no widget data.
    IControlView* Widget(const WidgetID& id) const
    {
        InterfacePtr<IPanelControlData> widgets(Panel(), IID_IPANELCONTROLDATA);
        return widgets ? widgets->FindWidget(id, 9999) : nullptr;
    }
    // Inside this class the name hides the global Utils template, which is why the other methods
    // have to write ::Utils<...> with the leading colons.
    InterfacePtr<ITBUIUtils> Utils() const { return InterfacePtr<ITBUIUtils>(Panel(), IID_ITBUIUTILS); }
    // Works for any table in the panel; the widget must exist and carry a table controller, since
    // Rows and Plate use the result without a check.
    InterfacePtr<ITBTableController> Model(const WidgetID& table) const
    {
        return InterfacePtr<ITBTableController>(Widget(table), IID_ITBTABLECONTROLLER);
    }
    bool Enabled(const WidgetID& id) const { return Utils()->IsWidgetEnabled(id); }

    // Each row of the versions table: "header N", or the name with + when shown, "active"
    // when its layer is the active one, "*" when selected and "(common)" on the common row.
    Lines Rows() const
    {
        Lines lines;
        InterfacePtr<ITBTableController> model(Model(kTBUIVersionsTableWidgetID));
        for (TBTableRow* tableRow : model->GetRows()) {
            auto* row = TBUIVersionsPanelTableRow::From(tableRow);
            // A row of another type still takes up one entry, so indexes into the result match the
            // table's row indexes.
            if (!row) {
                lines.push_back("?");
                continue;
            }
            // Headers are told apart first and end here, because the name and layer state below
            // apply to version rows only.
            if (row->IsHeaderRow()) {
                lines.push_back("header " + std::to_string(row->GetHeaderLevel()));
                continue;
            }
            // The marks are added in a fixed order, so expected strings must follow it: a visible,
            // active and selected common row named DE reads "DE+ (common) active *".
            std::string line = row->GetName().GetUTF8String() + (row->IsVisible() ? "+" : "");
            if (row->IsCommonLayerRow()) line += " (common)";
            if (row->IsActiveLayerRow()) line += " active";
            if (row->IsSelected()) line += " *";
            lines.push_back(line);
        }
        return lines;
    }
    // The invalid plate of a table: "none", or its status and message.
    std::string Plate(const WidgetID& table) const
    {
        // Overlay sprites of other types are passed over and the first invalid plate decides the
        // answer, as status, a space and the message.
        InterfacePtr<ITBTableController> model(Model(table));
        for (ITBTableSprite* sprite : model->GetOverlaySprites())
            if (auto* plate = dynamic_cast<TBUIVersionsInvalidSprite*>(sprite))
                return std::to_string(plate->GetStatus()) + " " + plate->GetMessage().GetUTF8String();
        return "none";
    }

    // A document in front whose versions come from the data source "Markets" (frame-based on
    // Page and Position), refreshed.
    UIDRef VersionedDocument(bool commonLayer = true, const std::string& csv = kVersionsTestCSV,
                             bool withView = false)
    {
        const UIDRef project = MakeFileSource(fSandbox, "Markets", csv);
        fProject = project;
        // The view is built on the source before the document exists; without `withView`, fView
        // keeps the value it had.
        if (withView) fView = MakeView(project, "Markets", true);
        const UIDRef document = DocumentBuilder().Pages(2).Build();
        // The document goes to the front before its layers and version settings are made, so an
        // open panel sees those changes happen on the front document.
        Front(document);
        // One layer for each value of the Version column, made before the refresh.
        for (const char* layer : {"DE", "FR"})
            ::Utils<ITBLayoutUtils>()->CreateNewLayer(document, VersionsTestText(layer), nullptr);
        InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
        versions->SetDataSourceName(VersionsTestText("Markets"));
        versions->SetVersionField(VersionsTestText("Version"));
        versions->SetVersioningMethod(ITBVersionData::kFrameBased);
        versions->SetPageField(VersionsTestText("Page"));
        versions->SetPositionField(VersionsTestText("Position"));
        versions->SetCommonLayerEnabled(commonLayer ? kTrue : kFalse);
        // All the settings must be made by now, as the refresh works from them; the idle run that
        // follows lets the panel catch up.
        versions->Process_RefreshInternalData();
        fHost->RunIdle();
        // A source that could not be made shows up here as a failure of its own, not just as odd
        // panel contents later. The expectation does not stop the test.
        EXPECT_TRUE(project.GetDataBase());
        return document;
    }
    UIDRef fProject;
    UIDRef fView;

    // Use this to switch between documents: the idle run gives the panel its chance to follow
    // before the test reads it.
    void Front(const UIDRef& document) const
    {
        DocumentManager::Get().SetFrontDocument(document);
        fHost->RunIdle();
    }
    static InterfacePtr<ITBVersionData> Versions(const UIDRef& document)
    {
        return InterfacePtr<ITBVersionData>(document, IID_ITBVERSIONDATA);
    }
    // Sends a single step to the versions table, then idles. A drag made of several calls
    // therefore has idle work between its steps, and `wheel` matters only to steps that scroll.
    void Step(PointerStep::Kind kind, double x, double y, PMPoint wheel = PMPoint()) const
    {
        PointerStep step;
        step.fKind = kind;
        step.fWhere = PMPoint(x, y);
        step.fWheel = wheel;
        ScriptedPointerUser::Run(Widget(kTBUIVersionsTableWidgetID), {step});
        fHost->RunIdle();
    }
    // Returns every menu event still in the headless user's record, so a test that cares about one
    // action should clear the record first or compare only the new entries.
    static std::vector<std::string> Menus()
    {
        std::vector<std::string> menus;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kMenu))
            menus.push_back(event.fText.GetUTF8String());
        return menus;
    }
    // A double click is sent as one step of its own kind, not as two clicks; `keys` holds the
    // modifier keys pressed during it.
    void Click(double x, double y, uint32 keys = 0, bool twice = false) const
    {
        PointerStep step;
        step.fKind = twice ? PointerStep::Kind::kDoubleClick : PointerStep::Kind::kClick;
        step.fWhere = PMPoint(x, y);
        step.fModifiers = keys;
        ScriptedPointerUser::Run(Widget(kTBUIVersionsTableWidgetID), {step});
        fHost->RunIdle();
    }
    // The count belongs to the given document, so take it before and after an action to see how
    // many undo steps that action made.
    static int32 Steps(const UIDRef& document)
    {
        InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
        return history->CountUndoSteps(document);
    }
    static void Undo(const UIDRef& document)
    {
        InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
        history->Undo(document);
    }
    // "DE+ FR" : each version with + when its layer shows.
    static std::string Shown(const UIDRef& document)
    {
        std::string shown;
        for (const char* name : {"DE", "FR"}) {
            // Starts as hidden for each name, and the call's own result is not looked at: a layer
            // whose state is not filled in reads as hidden, like FR in "DE+ FR".
            bool16 visible = kFalse;
            ::Utils<ITBLayoutUtils>()->LayerVisible(document, VersionsTestText(name), visible);
            shown += std::string(shown.empty() ? "" : " ") + name + (visible ? "+" : "");
        }
        return shown;
    }
    // Names are parted by a space, so a name that contains one cannot be told from two names.
    static std::string Joined(const K2Vector<PMString>& names)
    {
        std::string joined;
        for (const PMString& name : names) joined += (joined.empty() ? "" : " ") + name.GetUTF8String();
        return joined;
    }
    // Tells the button's observers of a press directly, without a pointer step. The button's
    // enabled state is not consulted, so check Enabled separately where it matters.
    void Press(const WidgetID& button) const
    {
        InterfacePtr<ISubject> subject(Widget(button), IID_ISUBJECT);
        // Ends only this method when the button is missing; the calling test goes on unless it
        // checks for fatal failures.
        ASSERT_TRUE(subject);
        subject->Change(kPressedMessage, IID_IBOOLEANCONTROLDATA, nullptr);
        fHost->RunIdle();
    }

    // A new text frame on the layer showing "x" between the markers of the record's Name;
    // `n` places frames side by side.
    UIDRef PlaceMarker(const UIDRef& document, const char* layer, const char* key, int32 n = 0) const
    {
        // The frame creation below is given a page but no layer, so the layer has to be made
        // active first. It stays active afterwards, which also changes what Rows reports.
        EXPECT_TRUE(::Utils<ITBLayoutUtils>()->SetActiveLayer(document, VersionsTestText(layer)));
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        // Frames go on the first page, whatever page the record names.
        const UIDRef page(document.GetDataBase(), pages->GetNthPageUID(0));
        // Each frame is 54 by 54 and moves by 20 both across and down: n = 0 spans 36 to 90, n = 1
        // spans 56 to 110. Neighbours thus overlap by 34 each way, but no two share the same
        // corner.
        const UIDRef frame =
            StoryUtils::CreateTextFrame(page, PMRect(36 + 20 * n, 36 + 20 * n, 90 + 20 * n, 90 + 20 * n));
        AddMarker(frame, key, 0);
        return frame;
    }
    // The markers of the record's Name around a character inserted at `at` of the frame's story.
    static void AddMarker(const UIDRef& frame, const char* key, int32 at)
    {
        // The story is reached in two hops, from the graphic frame to its multi-column item and
        // from there to the text model. A missing link yields a null reference, so the failure
        // surfaces in the one check on the story.
        InterfacePtr<IGraphicFrameData> graphic(frame, IID_IGRAPHICFRAMEDATA);
        InterfacePtr<IMultiColumnTextFrame> text(
            graphic ? UIDRef(frame.GetDataBase(), graphic->GetTextContentUID()) : UIDRef::gNull,
            IID_IMULTICOLUMNTEXTFRAME);
        InterfacePtr<ITextModel> story(text ? text->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
        EXPECT_TRUE(story);
        // EXPECT_TRUE records the failure but carries on, so this return is what keeps the
        // commands below from using a null story.
        if (!story) return;
        InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
        // Three characters go in: a U+FEFF, the x and another U+FEFF. The two invisible ones carry
        // the start and end attributes.
        InterfacePtr<ICommand> insert(
            commands->InsertCmd(at, boost::make_shared<WideString>(std::u16string(u"\uFEFFx\uFEFF"))));
        EXPECT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
        // The attributes need characters to sit on, so this follows the insert. Offsets 0 and 2
        // are the two U+FEFF characters: with `at` = 5 the start lies at 5, the x at 6 and the end
        // at 7.
        for (const auto& [offset, type] :
             {std::pair{0, ITBTagBoundsAttrData::eFieldStart}, {2, ITBTagBoundsAttrData::eFieldEnd}})
            EXPECT_TRUE(::Utils<ITBTextMarkers>()->ApplyCharAttribute(story, at + offset, type,
                                                                      VersionsTestText("Markets"),
                                                                      VersionsTestText(key), VersionsTestText("Name"),
                                                                      0, 1));
    }
    // Call this after placing markers or changing the source, before reading the panel.
    void RefreshVersions(const UIDRef& document) const
    {
        Versions(document)->Process_RefreshInternalData();
        fHost->RunIdle();
    }
};
