#pragma once
// A File data source of three products with a numeric price and a barcode, a view of it
// started as a panel starts it, and a stand-in for a panel's widget: an object answering
// the panel utilities that name the view by its text, as any widget of a panel does.

#include "FileSource.h"
#include "ITBDSV.h"
#include "ITBDSVFilter.h"
#include "ITBDSVFilterList.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBField.h"
#include "ITBPanelUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBID.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "commands/ICommandHistory.h"
#include "objectmodel/ObjectModel.h"
#include "ui/IDialog.h"
#include "ui/ITextControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "ui/ScriptedDialogUser.h"
#include "user/UserScript.h"

#include <string>

constexpr ClassID kFilterTestPanelWidgetBoss{0x79c10};

inline const PlugInResources& FilterTestResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = PluginID(0x79c00);
        r.fName = "filter dialog test panel";
        r.fClasses = {{kFilterTestPanelWidgetBoss,
                       kInvalidClass,
                       {{IID_ITBPANELUTILS, kTBPanelUtilsImpl}, {IID_ITEXTCONTROLDATA, kTextControlDataImpl}}}};
        return r;
    }();
    return resources;
}

// The dialog window's title as the user reads it.
inline std::string FilterDialogTitleOf(IPMUnknown* panel)
{
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    InterfacePtr<IWindow> window(static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)));
    PMString title = window->GetTitle();
    title.Translate();
    return title.GetUTF8String();
}

// Condition `index` as "field operand value".
inline std::string FilterConditionOf(const ITBDSVFilter* filter, int32 index)
{
    PMString field, value;
    ITBDSVFilter::eOperand operand = ITBDSVFilter::kEquals;
    filter->GetParameter(index, field, operand, value);
    return field.GetUTF8String() + " " + std::to_string(static_cast<int32>(operand)) + " " + value.GetUTF8String();
}

class FilterDialogTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        static ResourcesOnlyPlugIn<&FilterTestResources> plugIn;
        return {&plugIn};
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fProject = MakeFileSource(fSandbox, "Catalogue",
                                  "SKU,Name,Price,EAN\n"
                                  "TB-100,Oak Desk Lamp,49.90,4006381333931\n"
                                  "TB-200,Linen Cushion,24.50,5901234123457\n"
                                  "TB-300,Ceramic Mug,12.00,9780201379624\n");
        InterfacePtr<ITBFieldDefinitionList> fields(fProject, IID_ITBFIELDDEFINITIONLIST);
        ASSERT_TRUE(fields);
        fields->GetByName(PMString("Price"))->SetType(ITBFieldDefinition::kNumeric);
        fields->GetByName(PMString("EAN"))->SetType(ITBFieldDefinition::kBarcode);
        // The prices read as numbers once their fields are formatted as numbers.
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        ASSERT_TRUE(records);
        for (int32 i = 0; i < records->Length(); ++i)
            records->GetAt(i)->GetFieldByName(PMString("Price"))->CreateFormattedContent(records->GetAt(i));
        fView = MakeView(fProject, "Catalogue");
        ASSERT_TRUE(fView.GetDataBase());
        InterfacePtr<ITBDSV>(fView, IID_ITBDSV)->Initialise(kFalse);
        fPanel.reset(CreateObject(kFilterTestPanelWidgetBoss, IID_ITBPANELUTILS));
        ASSERT_TRUE(fPanel);
        InterfacePtr<ITextControlData>(fPanel, IID_ITEXTCONTROLDATA)->SetString(PMString("Catalogue"), kFalse, kFalse);
        ASSERT_EQ(InterfacePtr<ITBPanelUtils>(fPanel, IID_ITBPANELUTILS)->GetDSVUIDRef(), fView);
        HeadlessUser::Get().ClearRecord();
    }
    void TearDown() override
    {
        fPanel.reset();
        UIHostTest::TearDown();
    }

    // Queues the lines as the host program reads --user files.
    static void Script(const std::string& lines)
    {
        std::string error;
        ASSERT_TRUE(UserScript::Load(lines, error)) << error;
    }

    // One step taken in the open dialog of `panel`, as a script line writes it.
    static bool Step(IPMUnknown* panel, const std::string& line)
    {
        DialogStep step;
        std::string error;
        EXPECT_TRUE(UserScript::ParseStep(line, step, error)) << error;
        return ScriptedDialogUser::PerformStep(DialogOf(panel), step);
    }
    static IDialog* DialogOf(IPMUnknown* panel)
    {
        InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
        InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
        return dialog.get();
    }

    InterfacePtr<ITBDSVFilter> ViewFilter() const { return InterfacePtr<ITBDSVFilter>(fView, IID_ITBDSVFILTER); }
    InterfacePtr<ITBDSVFilterList> Subsets() const
    {
        return InterfacePtr<ITBDSVFilterList>(fView, IID_ITBDSVFILTERLIST);
    }
    int32 ShownRecords() const
    {
        int32 records = 0, groups = 0;
        InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS)->CountRecordsAndGroups(records, groups);
        return records;
    }
    ErrorCode Undo(int32 steps = 1) const
    {
        InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
        return history->Undo(fView, steps);
    }
    // The alert texts the user saw, in order.
    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(event.fText.GetUTF8String());
        return texts;
    }

    UIDRef fProject;
    UIDRef fView;
    InterfacePtr<IPMUnknown> fPanel;
};
