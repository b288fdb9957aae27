#pragma once
// The dialog service (see ITBUIDialogs).

#include "ITBUIDialogs.h"
#include "objectmodel/CPMUnknown.h"

class TBUIDialogs : public CPMUnknown<ITBUIDialogs> {
public:
    explicit TBUIDialogs(IPMUnknown* boss) : CPMUnknown<ITBUIDialogs>(boss) {}

    bool16 EditPreferenceValue(const PMString& name, PMString& value, int32 type, const PMString& choices) override;
    bool16 ShowDefaultDataProviderPreferences() override;
    // A Yes/No/Cancel question: Yes 1, No 3, Cancel 2.
    int32 AskCreateMissingRecords() override;

    int32 ShowScriptDialog(IGenericDlgData* data) override;
    int32 UpdateScriptDialog(IGenericDlgData* data) override;
    int32 CloseScriptDialog(IGenericDlgData* data, int32 close) override;
    int32 GetScriptDialogValues(IGenericDlgData* data) override;
    int32 GetScriptDialogDrawIds(IGenericDlgData* data, std::vector<std::string>& ids) override;
    // The view dialog is not built yet: an error alert says so and nothing changes.
    ErrorCode ShowViewDialog(const UIDRef& view, int32 flags) override;
    // Shows the dialog again, after writing its values back, while it asks for that (2).
    ErrorCode ShowFieldOptionsDialog(ITBProject* project, ITBFieldDefinitionList* definitions,
                                     ITBFieldDefinition* definition, const K2Vector<ITBFieldDefinition*>& others,
                                     int32 flags, int32 unused) override;
    // The panel information dialog, modal, on the view; 1 when it was shown.
    int32 ShowViewInformationDialog(const UIDRef& view) override;
    // Packaging is not built yet: an error alert says so and nothing is written.
    int32 PackageProject(ITBProject* project) override;
    int32 ShowGroupingDialog(ITBDSVGroupOptions* options) override;
    // The cleansing options editor is not built yet: an error alert says so, nothing changes.
    int32 EditCleansingOptions(PMString& cleansing, PMString& sample) override;
    bool16 AskForAdvancedFormat(PMString& format) override;
    // Modal, so that OK cannot write into a definition its opener has let go of meanwhile.
    int32 ShowTabularDataDialog(IPMUnknown* item, ITBFieldDefinition* definition) override;

private:
    // Whether the other marked fields take the options of `definition` (Yes).
    static bool16 AskApplyFieldOptionsToOthers(ITBFieldDefinition* definition,
                                               const K2Vector<ITBFieldDefinition*>& others);
};
