#pragma once
// The plug-in's own dialogs: one object on the dialog's boss holds a dialog's behaviour,
// which the boss's generic controller and observer hand on to it. Openers set a mode and
// named input values, run the dialog and read its result and output values by name.
//
// Named values keep the type they were stored with: a typed read of a name stored with
// another type answers that type's empty value, so a mix-up shows as an empty field, never
// as memory read as the wrong type.

#include "TBUIID.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IDs.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

#include <memory>
#include <string>
#include <typeinfo>

class IActiveContext;
class ISubject;
struct LazyNotificationData;

class ITBUIDialog : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIDIALOG;

    enum eMode : int32 { kNewMode = 1, kEditMode = 2 };

    virtual void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) = 0;
    virtual void AutoAttach() = 0;
    virtual void AutoDetach() = 0;
    virtual void LazyUpdate(ISubject* subject, PMIID protocol, const LazyNotificationData* data) = 0;
    virtual void InitializeDialogFields(IActiveContext* context) = 0;
    // kInvalidWidgetID when the fields are valid, else the widget to select.
    virtual WidgetID ValidateDialogFields(IActiveContext* context) = 0;
    virtual void ApplyDialogFields(IActiveContext* context, const WidgetID& widget) = 0;

    // `type` names what the value holds (see SetSharedValue); a later store under the same
    // name replaces value and type.
    virtual void SetValue(const std::string& name, const std::shared_ptr<void>& value,
                          const std::string& type = std::string()) = 0;
    // The stored pointer whatever its type, empty when the name is absent.
    virtual std::shared_ptr<void> GetValue(const std::string& name) const = 0;
    // The type the name was stored with, empty when the name is absent.
    virtual std::string GetValueType(const std::string& name) const = 0;
    virtual bool HasValue(const std::string& name) const = 0;
    virtual void RemoveValue(const std::string& name) = 0;
    virtual void ClearValues() = 0;

    virtual void SetStringValue(const std::string& name, const PMString& value) = 0;
    virtual PMString GetStringValue(const std::string& name) const = 0;
    virtual void SetBoolValue(const std::string& name, bool16 value) = 0;
    virtual bool16 GetBoolValue(const std::string& name) const = 0;
    virtual void SetInt32Value(const std::string& name, int32 value) = 0;
    virtual int32 GetInt32Value(const std::string& name) const = 0;
    // Holds a reference to `object` (non-nil) for as long as the value is stored.
    virtual void SetInterfaceValue(const std::string& name, IPMUnknown* object) = 0;
    // The stored object with a reference for the caller; nil when absent.
    virtual IPMUnknown* QueryInterfaceValue(const std::string& name) const = 0;

    // 1 once the user confirmed and the fields were applied, else 0.
    virtual void SetDialogResult(int32 result) = 0;
    virtual int32 GetDialogResult() const = 0;
    virtual void SetDialogMode(int32 mode) = 0;
    virtual int32 GetDialogMode() const = 0;

    // A shared object passed down the dialog chain (one object, not a copy).
    template <class T>
    void SetSharedValue(const std::string& name, const std::shared_ptr<T>& value)
    {
        SetValue(name, std::static_pointer_cast<void>(value), typeid(T).name());
    }
    // The shared object stored under `name` as a T, empty when absent or stored as another type.
    template <class T>
    std::shared_ptr<T> GetSharedValue(const std::string& name) const
    {
        if (GetValueType(name) != typeid(T).name()) return {};
        return std::static_pointer_cast<T>(GetValue(name));
    }
};
