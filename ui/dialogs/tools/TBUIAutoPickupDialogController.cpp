/*
 * Fills the dialog from the pickup settings stored on a view, checks the typed patterns, and on OK
 * stores them and picks up from the selection. The controller reaches the view through the UID
 * data on its own boss, and the project through the view's utilities. The observer writes a
 * prototype into the same two pattern boxes, which the controller later reads as if it had been
 * typed. Both get the selection through AutoPickupSuite. Applying does not repeat the field name
 * check, so it relies on validation having run first.
 */
#include "TBUIAutoPickupDialogController.h"
#include "TBUIAutoPickupDialogObserver.h"

#include "ITBAutoPickup.h"
#include "ITBAutoPickupData.h"
#include "ITBCommands.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBSelectionSuite.h"
#include "ITBTextUtils.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "commands/ICommand.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/UIIDs.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUIAutoPickupDialogController, kTBUIAutoPickupDialogControllerImpl)
REGISTER_IMPLEMENTATION(TBUIAutoPickupDialogObserver, kTBUIAutoPickupDialogObserverImpl)

namespace {

constexpr WidgetID kAutoPickupStartWidgetID{0x8ccf0};
constexpr WidgetID kAutoPickupEndWidgetID{0x8ccf1};
constexpr WidgetID kAutoPickupNewRecordsWidgetID{0x8ccf2};
constexpr WidgetID kAutoPickupPrototypeWidgetID{0x8ccf3};

// The selection suite of the current selection when it can be picked up from.
InterfacePtr<ITBSelectionSuite> AutoPickupSuite()
{
    Utils<ITBTextUtils> text;
    InterfacePtr<ITBSelectionSuite> suite(text ? text->QueryOvtarSelectionSuite() : nullptr);
    // A suite that does not answer 1 is treated like no suite at all, so callers need a single
    // null test before they use the selection.
    if (!suite || suite->CanAutoPickup() != 1) return InterfacePtr<ITBSelectionSuite>();
    return suite;
}

}  // namespace

void TBUIAutoPickupDialogController::InitializeDialogFields(IActiveContext* context)
{
    // The base class goes first, so that the stored values set below are the ones left in the
    // boxes.
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IUIDData> view(this, IID_IUIDDATA);
    InterfacePtr<ITBAutoPickupData> data(view ? view->Get() : UIDRef(), IID_ITBAUTOPICKUPDATA);
    // Without stored pickup data the boxes are left as the base class set them.
    if (!utils || !data) return;
    utils->SetText(kAutoPickupStartWidgetID, TBUIUntranslated(data->GetPattern()), kTrue);
    utils->SetText(kAutoPickupEndWidgetID, TBUIUntranslated(data->GetRecordEnd()), kTrue);
    utils->SetChecked(kAutoPickupNewRecordsWidgetID, data->GetAddNewRecords() == 1 ? kTrue : kFalse, kTrue);
}

// Returns the box that should get the focus, or kInvalidWidgetID to let the dialog go on. A
// missing interface also gives kInvalidWidgetID, which is why ApplyDialogFields makes its own null
// tests. The checks run from the pickup type through the end of record to the field names, and the
// first failure ends them with one alert.
WidgetID TBUIAutoPickupDialogController::ValidateDialogFields(IActiveContext*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IUIDData> view(this, IID_IUIDDATA);
    InterfacePtr<ITBDSVUtils> viewUtils(view ? view->Get() : UIDRef(), IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(viewUtils ? viewUtils->QueryProject() : nullptr);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!utils || !definitions) return kInvalidWidgetID;
    const PMString start = utils->GetText(kAutoPickupStartWidgetID);
    const PMString end = utils->GetText(kAutoPickupEndWidgetID);
    InterfacePtr<ITBAutoPickup> pickup(static_cast<ITBAutoPickup*>(CreateObject(kTBAutoPickupBoss, IID_ITBAUTOPICKUP)));
    if (!pickup) return kInvalidWidgetID;
    // A regular-expression or character-style pickup names its fields its own way.
    if (pickup->GetPickupType(start) != 0) return kInvalidWidgetID;
    // The delimiter is needed only for the call; the test here is whether the end pattern yields
    // one.
    PMString delimiter;
    if (!pickup->GetEndOfRecord(end, delimiter)) {
        CAlert::InformationAlert(TBUIUntranslated(
            PMString("No end of record identifier specified. These can be any standard character sequence, including "
                     "meta characters - ^p, ^t, etc")));
        return kAutoPickupEndWidgetID;
    }
    K2Vector<PMString> names;
    pickup->GetFieldNamesFromString(start, names);
    // Both calls collect into one list, and this count marks the border between the boxes. With
    // two names from the start pattern and one from the end pattern, positions 0 and 1 belong to
    // the start box and position 2 to the end box. This depends on the second call adding to the
    // list without clearing it.
    const size_t fromStart = names.size();
    pickup->GetFieldNamesFromString(end, names);
    const PMString skipped("*", PMString::kDontTranslateDuringCall);
    for (size_t i = 0; i < names.size(); ++i) {
        // A "*" stands in a name's place without needing a field definition.
        if (names[i] == skipped) continue;
        // The list finds names whatever their case; the pickup matches them exactly.
        const ITBFieldDefinition* definition = definitions->GetByName(names[i]);
        // With a field "Price", a typed "price" is found by GetByName but fails the comparison, so
        // the user gets the message here instead of a pickup that does not match.
        if (definition && definition->GetName() == names[i]) continue;
        PMString message("Field '", PMString::kDontTranslateDuringCall);
        message.Append(names[i]);
        message.Append(PMString("' Does Not Exist (Field Names are Case Sensitive)", PMString::kDontTranslateDuringCall));
        CAlert::InformationAlert(TBUIUntranslated(message));
        return i < fromStart ? kAutoPickupStartWidgetID : kAutoPickupEndWidgetID;
    }
    return kInvalidWidgetID;
}

// Has two separate effects: the settings are stored on the view through a command, and the pickup
// runs on the selection. Either can be left out without stopping the other, as when there is no
// usable selection and only the settings are saved.
void TBUIAutoPickupDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IUIDData> view(this, IID_IUIDDATA);
    UIDRef viewRef = view ? view->Get() : UIDRef();
    InterfacePtr<ITBDSVUtils> viewUtils(viewRef, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(viewUtils ? viewUtils->QueryProject() : nullptr);
    if (!utils || !project) return;
    const PMString start = utils->GetText(kAutoPickupStartWidgetID);
    const PMString end = utils->GetText(kAutoPickupEndWidgetID);
    const bool16 newRecords = utils->IsChecked(kAutoPickupNewRecordsWidgetID) ? kTrue : kFalse;

    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> command(commands ? commands->QueryTBSetAutoPickupDataCmd(viewRef) : nullptr);
    InterfacePtr<ITBAutoPickupData> wanted(command, IID_ITBAUTOPICKUPDATA);
    // The command carries pickup data of its own, which must be filled before ProcessCommand,
    // since that is where the new values come from.
    if (command && wanted) {
        wanted->SetPattern(start);
        wanted->SetRecordEnd(end);
        wanted->SetAddNewRecords(newRecords);
        commands->ProcessCommand(command);
    }
    // The pickup gets the values read from the dialog, not the stored ones, so it does not depend
    // on the command having run.
    if (InterfacePtr<ITBSelectionSuite> suite = AutoPickupSuite(); suite)
        suite->AutoPickup(project, start, end, newRecords);
}

// Adds the prototype button to what the base class observes. AutoDetach must name the same widget
// and protocol, or the attachment would stay behind.
void TBUIAutoPickupDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    if (IPanelControlData* panel = GetOwnPanel(); panel)
        AttachToWidget(kAutoPickupPrototypeWidgetID, IID_IBOOLEANCONTROLDATA, panel);
}

void TBUIAutoPickupDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    if (IPanelControlData* panel = GetOwnPanel(); panel)
        DetachFromWidget(kAutoPickupPrototypeWidgetID, IID_IBOOLEANCONTROLDATA, panel);
}

void TBUIAutoPickupDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> widget(subject, IID_ICONTROLVIEW);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    // The base class has already handled its own widgets above; from here on only the prototype
    // button matters.
    if (!widget || widget->GetWidgetID() != kAutoPickupPrototypeWidgetID || !utils) return;
    PMString prototype;
    if (InterfacePtr<ITBSelectionSuite> suite = AutoPickupSuite(); suite) suite->AutoPickupPrototype(prototype);
    utils->SetText(kAutoPickupStartWidgetID, TBUIUntranslated(PMString()), kTrue);
    utils->SetText(kAutoPickupEndWidgetID, TBUIUntranslated(prototype), kTrue);
}
