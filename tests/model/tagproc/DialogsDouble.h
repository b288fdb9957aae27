#pragma once
// A stand-in for the user interface's dialog service in model tests: a plug-in that puts
// ITBUIDialogs on the utility boss and answers the missing-records question with the
// answer a test sets, counting the questions. One per test program.

#include "ITBUIDialogs.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"

constexpr ImplementationID kDialogsDoubleImpl{0x7E71};

class DialogsDouble : public CPMUnknown<ITBUIDialogs> {
public:
    explicit DialogsDouble(IPMUnknown* boss) : CPMUnknown<ITBUIDialogs>(boss) {}
    static PlugIn* GetPlugIn();

    bool16 EditPreferenceValue(const PMString&, PMString&, int32, const PMString&) override { return kFalse; }
    bool16 ShowDefaultDataProviderPreferences() override { return kFalse; }
    int32 AskCreateMissingRecords() override
    {
        ++gAsked;
        return gAnswer;
    }
    int32 ShowScriptDialog(IGenericDlgData*) override { return 0; }
    int32 UpdateScriptDialog(IGenericDlgData*) override { return 0; }
    int32 CloseScriptDialog(IGenericDlgData*, int32) override { return 0; }
    int32 GetScriptDialogWidget(IGenericDlgData*, const std::string&, IGenericDlgData*) override { return 0; }
    int32 GetScriptDialogDrawIds(IGenericDlgData*, std::vector<std::string>&) override { return 0; }

    static inline int32 gAnswer = 2;
    static inline int32 gAsked = 0;
};

namespace DialogsDoubleDetail {

inline InterfaceFactory*& FactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kPlugInID{0x7E70};

inline const PlugInResources& Resources()
{
    static const PlugInResources resources{
        kPlugInID, "dialogs-test", {}, {{kUtilsBoss, {{IID_ITBUIDIALOGS, kDialogsDoubleImpl}}}}, {}, {}};
    return resources;
}

}  // namespace DialogsDoubleDetail

inline PlugIn* DialogsDouble::GetPlugIn()
{
    static PlugIn plugIn(&DialogsDoubleDetail::Resources, &DialogsDoubleDetail::FactoryList);
    return &plugIn;
}

TZ_DEFINE_IMPLEMENTATION_(DialogsDoubleDetail::FactoryList, DialogsDouble, kDialogsDoubleImpl, nullptr)
