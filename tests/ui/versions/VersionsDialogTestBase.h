/*
 * Test base that builds a two-page document tied to a CSV-backed data source and scripts a
 * headless user against the dialogs opened on it. SetUp stores the key field before a test makes
 * its document; VersionedDocument then creates source, document and layers and refreshes the
 * version data. A test queues its dialog work with InDialog before opening the dialog, acts
 * through Choose, Set, Click, OK or Cancel inside that work, and afterwards reads the alerts or
 * the undo step count.
 */
#pragma once
// A front document whose versions come from a File data source, and the versions dialogs
// opened on it with what the user does in them.

#include "FileSource.h"
#include "ITBLayoutUtils.h"
#include "ITBPreferenceManager.h"
#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "ITBVersionData.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "commands/ICommandHistory.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "testing/DocumentBuilder.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "user/HeadlessUser.h"

#include <functional>
#include <string>
#include <vector>

// Both the constructor flag and SetTranslatable keep the text literal, so field names, layer names
// and typed values reach the model as written.
inline PMString VersionsDialogText(const std::string& text)
{
    PMString plain(text.c_str(), PMString::kDontTranslateDuringCall);
    plain.SetTranslatable(kFalse);
    return plain;
}

// The separator depends on whether anything has been joined yet, so DE and FR give "DE|FR", while
// an empty name at the front leaves no trace: an empty name and DE give just "DE".
inline std::string VersionsDialogJoined(const K2Vector<PMString>& names)
{
    std::string joined;
    for (const PMString& name : names) joined += (joined.empty() ? "" : "|") + name.GetUTF8String();
    return joined;
}

class VersionsDialogTestBase : public UIHostTest {
protected:
    // Each Page and Position pair has one DE and one FR record, so the two positions on page 1
    // both have a counterpart in each version. SKU is unique per row, as the key field needs.
    static constexpr const char* kCSV =
        "SKU,Name,Version,Page,Position\n"
        "DE-100,Lampe,DE,1,1\n"
        "FR-100,Lampe,FR,1,1\n"
        "DE-200,Kissen,DE,1,2\n"
        "FR-200,Coussin,FR,1,2\n";

    void SetUp() override
    {
        // A fatal failure in the base set-up only returns from that function; the macro stops this
        // one too, before it uses a session that may not be there.
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        // Alerts() reads this record, so alerts left from before must not be counted in this test.
        HeadlessUser::Get().ClearRecord();
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        InterfacePtr<ITBPreferenceManager> settings(workspace, IID_ITBPREFERENCEMANAGER);
        ASSERT_TRUE(settings);
        settings->SetKeyValue(VersionsDialogText("KeyFields"), VersionsDialogText("SKU"), VersionsDialogText("File"),
                              kFalse);
    }

    // Frame-based on Page and Position, the common layer as asked.
    UIDRef VersionedDocument(bool commonLayer = true, const std::string& csv = kCSV)
    {
        // The source comes first because the version data refers to it by the name "Markets" and
        // the refresh below reads from it.
        fProject = MakeFileSource(fSandbox, "Markets", csv);
        const UIDRef document = DocumentBuilder().Pages(2).Build();
        DocumentManager::Get().SetFrontDocument(document);
        fHost->RunIdle();
        // The layer names equal the values in the Version column, and both layers exist before the
        // refresh runs.
        for (const char* layer : {"DE", "FR"})
            ::Utils<ITBLayoutUtils>()->CreateNewLayer(document, VersionsDialogText(layer), nullptr);
        InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
        versions->SetDataSourceName(VersionsDialogText("Markets"));
        versions->SetVersionField(VersionsDialogText("Version"));
        versions->SetVersioningMethod(ITBVersionData::kFrameBased);
        versions->SetPageField(VersionsDialogText("Page"));
        versions->SetPositionField(VersionsDialogText("Position"));
        versions->SetCommonLayerEnabled(commonLayer ? kTrue : kFalse);
        // Refresh only after all the settings are in place; an earlier call would work from a
        // half-configured document.
        versions->Process_RefreshInternalData();
        fHost->RunIdle();
        return document;
    }
    static InterfacePtr<ITBVersionData> Versions(const UIDRef& document)
    {
        return InterfacePtr<ITBVersionData>(document, IID_ITBVERSIONDATA);
    }
    // Compare the count before and after an action to tell how many undo steps it added.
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
    static ITBUIDialogs* Dialogs() { return ::Utils<ITBUIDialogs>().get(); }

    // While dialog `resource` waits for its user: `work` with the dialog's panel; then the
    // dialog is closed with OK unless `work` closed it.
    static void InDialog(int32 resource, std::function<void(IPMUnknown* panel, IDialog* dialog)> work)
    {
        // This only queues the work and returns, so call it before the code that opens the dialog.
        // The callback holds its own copy of `work`, but anything `work` captured by reference
        // must still exist when the dialog runs.
        HeadlessUser::Get().QueueDialogCallback(resource, [work](IPMUnknown* panel) {
            InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
            // The dialog is looked up from the panel's parents and is null when none is found. The
            // reference is held only until `work` returns, so `work` must not keep the pointer.
            InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
            work(panel, dialog.get());
        });
    }
    // All the user actions below go through here; false means the step could not be performed, so
    // tests should check the result.
    static bool Do(IDialog* dialog, DialogStep step) { return ScriptedDialogUser::PerformStep(dialog, step) != kFalse; }
    static bool Choose(IDialog* dialog, uint32 widget, const std::string& text)
    {
        return Do(dialog, {.fKind = DialogStep::Kind::kChoose, .fWidget = WidgetID(widget),
                           .fText = VersionsDialogText(text)});
    }
    static bool Set(IDialog* dialog, uint32 widget, const std::string& text)
    {
        return Do(dialog, {.fKind = DialogStep::Kind::kSet, .fWidget = WidgetID(widget),
                           .fText = VersionsDialogText(text)});
    }
    static bool Click(IDialog* dialog, uint32 widget)
    {
        return Do(dialog, {.fKind = DialogStep::Kind::kClick, .fWidget = WidgetID(widget)});
    }
    static bool OK(IDialog* dialog) { return Do(dialog, {.fKind = DialogStep::Kind::kOK}); }
    static bool Cancel(IDialog* dialog) { return Do(dialog, {.fKind = DialogStep::Kind::kCancel}); }

    // Every entry of a list, "|" between.
    static std::string Entries(ITBUIUtils* utils, uint32 list)
    {
        // Here the separator depends on the index, so empty entries keep their place: an empty
        // entry followed by DE gives "|DE", unlike VersionsDialogJoined.
        std::string all;
        for (int32 i = 0; i < utils->GetListLength(WidgetID(list)); ++i)
            all += (i ? "|" : "") + utils->GetListString(WidgetID(list), i).GetUTF8String();
        return all;
    }
    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> alerts;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            alerts.push_back(event.fText.GetUTF8String());
        return alerts;
    }

    UIDRef fProject;
};
