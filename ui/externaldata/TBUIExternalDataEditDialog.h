#pragma once
// The data source edit dialog: adds a data source of the workspace to a combined data source,
// or edits the prefixes and synchronisation of one of its members. It proposes prefixes from
// the data source's name, keeps them free of dots and refuses a prefix another member uses.
//
// Named values: "dataSourceName", "fieldPrefix", "keyPrefix" (stored form in, without the
// dot out), "autoSync" in for editing and out; "allDS" (the current members) and "dsName"
// (the combined data source) in.

#include "TBUIDialog.h"

class ITBUIUtils;

class TBUIExternalDataEditDialog : public TBUIDialog {
public:
    explicit TBUIExternalDataEditDialog(IPMUnknown* boss) : TBUIDialog(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& widget) override;
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;

    // The text before the name's last "." (all of it without one), trimmed: the prefix a data
    // source's name suggests, and the shown form of a stored prefix.
    static PMString DefaultPrefix(const PMString& name);

private:
    // Proposes the selected data source's prefix in an empty box, or in one that still shows
    // the previous data source's; a prefix the user typed stays.
    void UpdateDefaultPrefix(ITBUIUtils* utils, const WidgetID& box);
    void DataSourceChanged(ITBUIUtils* utils);
    static void RemoveDots(ITBUIUtils* utils, const WidgetID& box);

    PMString fPreviousDataSourceName;
};
