#pragma once
// Base of the plug-in's own dialogs (see ITBUIDialog): named values, mode and result, and
// nothing done for any dialog step. Registered as it is for dialogs that only carry values.

#include "ITBUIDialog.h"
#include "objectmodel/CPMUnknown.h"

#include <map>

class IPanelControlData;

class TBUIDialog : public CPMUnknown<ITBUIDialog> {
public:
    explicit TBUIDialog(IPMUnknown* boss) : CPMUnknown<ITBUIDialog>(boss) {}

    void Update(MessageID, ISubject*, PMIID, void*) override {}
    void AutoAttach() override {}
    void AutoDetach() override {}
    void LazyUpdate(ISubject*, PMIID, const LazyNotificationData*) override {}
    void InitializeDialogFields(IActiveContext*) override {}
    WidgetID ValidateDialogFields(IActiveContext*) override { return kInvalidWidgetID; }
    void ApplyDialogFields(IActiveContext*, const WidgetID&) override {}

    void SetValue(const std::string& name, const std::shared_ptr<void>& value, const std::string& type) override;
    std::shared_ptr<void> GetValue(const std::string& name) const override;
    std::string GetValueType(const std::string& name) const override;
    bool HasValue(const std::string& name) const override { return fValues.count(name) != 0; }
    void RemoveValue(const std::string& name) override { fValues.erase(name); }
    void ClearValues() override { fValues.clear(); }

    void SetStringValue(const std::string& name, const PMString& value) override;
    PMString GetStringValue(const std::string& name) const override;
    void SetBoolValue(const std::string& name, bool16 value) override;
    bool16 GetBoolValue(const std::string& name) const override;
    void SetInt32Value(const std::string& name, int32 value) override;
    int32 GetInt32Value(const std::string& name) const override;
    void SetInterfaceValue(const std::string& name, IPMUnknown* object) override;
    IPMUnknown* QueryInterfaceValue(const std::string& name) const override;

    void SetDialogResult(int32 result) override { fDialogResult = result; }
    int32 GetDialogResult() const override { return fDialogResult; }
    void SetDialogMode(int32 mode) override { fDialogMode = mode; }
    int32 GetDialogMode() const override { return fDialogMode; }

protected:
    // Watches `widget` of `panel` (nil: the dialog's own panel), at any depth, with the boss's
    // observer. False when there is no such widget or it has no subject.
    bool16 AttachToWidget(const WidgetID& widget, PMIID protocol, IPanelControlData* panel = nullptr);
    void DetachFromWidget(const WidgetID& widget, PMIID protocol, IPanelControlData* panel = nullptr);

private:
    struct Stored {
        std::shared_ptr<void> fValue;
        std::string fType;
    };
    std::map<std::string, Stored> fValues;
    int32 fDialogResult = 0;
    int32 fDialogMode = 0;
};
