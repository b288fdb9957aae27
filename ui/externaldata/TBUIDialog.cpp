/*
 * Stores a dialog's values by name, each as an untyped shared pointer next to the name of its
 * type. The typed setters wrap a copy, or a counted reference for interfaces, and the typed
 * getters compare the type name before casting, so a wrong type reads like an absent value.
 * Separately, two helpers connect the dialog's observer to a widget's subject and disconnect it
 * again.
 */
#include "TBUIDialog.h"

#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IObserver.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"

REGISTER_IMPLEMENTATION(TBUIDialog, kTBUIDialogImpl)

namespace {

// Setter and getter must use the same tag. Code that calls SetValue directly with one of these
// must store exactly the matching type, since the cast relies on the tag alone.
constexpr const char* kTBUIDialogStringType = "PMString";
constexpr const char* kTBUIDialogBoolType = "bool16";
constexpr const char* kTBUIDialogInt32Type = "int32";
constexpr const char* kTBUIDialogInterfaceType = "IPMUnknown";

// Holds one reference to an object of the object model for as long as the value lives.
struct TBUIDialogHeldInterface {
    // Needs a non-null object; SetInterfaceValue turns null away beforehand.
    explicit TBUIDialogHeldInterface(IPMUnknown* object) : fObject(object) { fObject->AddRef(); }
    ~TBUIDialogHeldInterface() { fObject->Release(); }
    // A copy would release the object twice for a single AddRef.
    TBUIDialogHeldInterface(const TBUIDialogHeldInterface&) = delete;
    TBUIDialogHeldInterface& operator=(const TBUIDialogHeldInterface&) = delete;
    IPMUnknown* fObject;
};

// Gives null for an absent name or another type. The pointer is owned by the dialog's entry, so
// use it before that entry is replaced or removed.
template <class T>
const T* TBUIDialogTyped(const ITBUIDialog& dialog, const std::string& name, const char* type)
{
    if (dialog.GetValueType(name) != type) return nullptr;
    return static_cast<const T*>(dialog.GetValue(name).get());
}

}  // namespace

void TBUIDialog::SetValue(const std::string& name, const std::shared_ptr<void>& value, const std::string& type)
{
    // Replaces value and type together: after SetInt32Value and then SetStringValue under one
    // name, GetInt32Value returns 0.
    fValues[name] = Stored{value, type};
}

std::shared_ptr<void> TBUIDialog::GetValue(const std::string& name) const
{
    // Uses find because operator[] would add an empty entry, and HasValue would then report the
    // name.
    const auto found = fValues.find(name);
    return found == fValues.end() ? std::shared_ptr<void>() : found->second.fValue;
}

std::string TBUIDialog::GetValueType(const std::string& name) const
{
    const auto found = fValues.find(name);
    return found == fValues.end() ? std::string() : found->second.fType;
}

void TBUIDialog::SetStringValue(const std::string& name, const PMString& value)
{
    SetValue(name, std::make_shared<PMString>(value), kTBUIDialogStringType);
}

PMString TBUIDialog::GetStringValue(const std::string& name) const
{
    const PMString* value = TBUIDialogTyped<PMString>(*this, name, kTBUIDialogStringType);
    return value ? *value : PMString();
}

void TBUIDialog::SetBoolValue(const std::string& name, bool16 value)
{
    SetValue(name, std::make_shared<bool16>(value), kTBUIDialogBoolType);
}

bool16 TBUIDialog::GetBoolValue(const std::string& name) const
{
    const bool16* value = TBUIDialogTyped<bool16>(*this, name, kTBUIDialogBoolType);
    // An absent name and a stored kFalse look the same here; HasValue tells them apart.
    return value ? *value : kFalse;
}

void TBUIDialog::SetInt32Value(const std::string& name, int32 value)
{
    SetValue(name, std::make_shared<int32>(value), kTBUIDialogInt32Type);
}

int32 TBUIDialog::GetInt32Value(const std::string& name) const
{
    const int32* value = TBUIDialogTyped<int32>(*this, name, kTBUIDialogInt32Type);
    return value ? *value : 0;
}

void TBUIDialog::SetInterfaceValue(const std::string& name, IPMUnknown* object)
{
    if (!object) {
        // Nothing to hold: the name reads as absent rather than keeping an older object.
        RemoveValue(name);
        return;
    }
    SetValue(name, std::make_shared<TBUIDialogHeldInterface>(object), kTBUIDialogInterfaceType);
}

// Adds a reference for the caller, who must release it; the dialog's own reference stays in place.
IPMUnknown* TBUIDialog::QueryInterfaceValue(const std::string& name) const
{
    const auto* held = TBUIDialogTyped<TBUIDialogHeldInterface>(*this, name, kTBUIDialogInterfaceType);
    if (!held) return nullptr;
    held->fObject->AddRef();
    return held->fObject;
}

bool16 TBUIDialog::AttachToWidget(const WidgetID& widget, PMIID protocol, IPanelControlData* panel)
{
    // Queried only when no panel is passed; otherwise own stays null and the caller's panel is
    // used.
    InterfacePtr<IPanelControlData> own(panel ? nullptr : this, IID_IPANELCONTROLDATA);
    IPanelControlData* in = panel ? panel : own.get();
    InterfacePtr<ISubject> subject(in ? in->FindWidget(widget) : nullptr, IID_ISUBJECT);
    InterfacePtr<IObserver> observer(this, IID_IOBSERVER);
    if (!subject || !observer) return kFalse;
    subject->AttachObserver(observer, protocol, IID_IOBSERVER);
    return kTrue;
}

// Pass the same widget, protocol and panel as when attaching. If the widget or its subject can no
// longer be found, nothing happens.
void TBUIDialog::DetachFromWidget(const WidgetID& widget, PMIID protocol, IPanelControlData* panel)
{
    InterfacePtr<IPanelControlData> own(panel ? nullptr : this, IID_IPANELCONTROLDATA);
    IPanelControlData* in = panel ? panel : own.get();
    InterfacePtr<ISubject> subject(in ? in->FindWidget(widget) : nullptr, IID_ISUBJECT);
    InterfacePtr<IObserver> observer(this, IID_IOBSERVER);
    if (subject && observer) subject->DetachObserver(observer, protocol, IID_IOBSERVER);
}
