#include "ui/WidgetBuilder.h"

#include "WidgetKinds.h"

#include "base/UID.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "ui/ICollapsibleAreaController.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "ui/IDropDownListController.h"
#include "ui/IEditBoxSelection.h"
#include "ui/IListBoxController.h"
#include "ui/IPanelControlData.h"
#include "ui/IStaticTextAttributes.h"
#include "ui/IStringListControlData.h"
#include "ui/ITextControlData.h"
#include "ui/ITextValue.h"
#include "ui/ITriStateControlData.h"

#include <cstdio>

namespace {

// A declared text keeps its key until it is shown, unless it is declared as it is to show.
PMString DeclaredText(const std::string& text, bool translatable)
{
    PMString declared(text);
    declared.SetTranslatable(translatable ? kTrue : kFalse);
    return declared;
}

InterfacePtr<IControlView> MakeWidgetBoss(ClassID cls, IDataBase* db)
{
    if (!db) return InterfacePtr<IControlView>(static_cast<IControlView*>(CreateObject(cls, IID_ICONTROLVIEW)));
    const UID uid = db->NewUID(cls);
    if (uid == kInvalidUID) return InterfacePtr<IControlView>();
    InterfacePtr<IControlView> view(static_cast<IControlView*>(db->Instantiate(uid, IID_ICONTROLVIEW)));
    if (!view) db->DeleteUID(uid);
    return view;
}

// Puts what the declaration says into the data the widget has.
void FillWidgetData(IControlView* view, const ViewWidget& decl)
{
    const PMString text = DeclaredText(decl.fText, decl.fTextTranslatable);
    InterfacePtr<ITextValue> value(view, IID_ITEXTVALUE);
    if (value && decl.fMinimum < decl.fMaximum) value->SetLimits(decl.fMinimum, decl.fMaximum);
    if (InterfacePtr<ITextControlData> shown(view, IID_ITEXTCONTROLDATA); shown) {
        if (value && decl.fText.empty())
            value->SetTextFromValue(decl.fValue, kFalse, kFalse);
        else
            shown->SetString(text, kFalse, kFalse);
    }
    if (InterfacePtr<ITextControlData> stored(view, IID_ISTOREDTEXTDATA); stored)
        stored->SetString(text, kFalse, kFalse);
    if (InterfacePtr<IEditBoxSelection> selection(view, IID_IEDITBOXSELECTION); selection) {
        // The caret after what the box shows, which for a number box is its value's text.
        InterfacePtr<ITextControlData> shown(view, IID_ITEXTCONTROLDATA);
        const int32 end = shown ? shown->GetString().CharCount() : text.CharCount();
        selection->SetSelection(end, end);
    }
    if (InterfacePtr<IStringListControlData> entries(view, IID_ISTRINGLISTCONTROLDATA); entries) {
        for (const std::string& item : decl.fItems)
            entries->AddString(DeclaredText(item, decl.fTextTranslatable), IStringListControlData::kEnd, kFalse,
                               kFalse);
    }
    if (decl.fSelected >= 0) {
        InterfacePtr<IDropDownListController> dropDown(view, IID_IDROPDOWNLISTCONTROLLER);
        if (dropDown) dropDown->Select(decl.fSelected, kFalse, kFalse);
        InterfacePtr<IListBoxController> list(view, IID_ILISTBOXCONTROLLER);
        if (list) list->Select(decl.fSelected, kFalse, kFalse);
    }
    // An icon button's value is its icon, not a state.
    if (InterfacePtr<ITriStateControlData> state(view, IID_ITRISTATECONTROLDATA);
        state && !WidgetKinds::IsOfClass(view, kIconButtonWidgetBoss))
        state->SetState(static_cast<ITriStateControlData::TriState>(decl.fValue), kFalse, kFalse);
    if (InterfacePtr<ICounterControlData> counter(view, IID_ICOUNTERCONTROLDATA); counter) {
        counter->SetLimits(decl.fMinimum, decl.fMaximum, kFalse);
        counter->SetValue(decl.fValue, kFalse, kFalse);
    }
    if (InterfacePtr<IStaticTextAttributes> attributes(view, IID_ISTATICTEXTATTRIBUTES); attributes && decl.fAlignment)
        attributes->SetAlignment(decl.fAlignment);
    if (InterfacePtr<IIntData> target(view, IID_ITARGETWIDGETDATA); target && decl.fTargetWidget.IsValid())
        target->Set(static_cast<int32>(decl.fTargetWidget.Get()));
}

IControlView* BuildWidget(const ViewWidget& decl, PluginID plugin, RsrcID resource, IDataBase* db)
{
    InterfacePtr<IControlView> view = MakeWidgetBoss(decl.fClass, db);
    if (!view) return nullptr;
    view->SetWidgetID(decl.fID);
    view->SetRsrcPluginID(plugin);
    // An icon button's resource is the icon it shows (its value), not the tree it came from.
    view->SetRsrcID(WidgetKinds::IsOfClass(view, kIconButtonWidgetBoss) ? RsrcID(static_cast<uint32>(decl.fValue))
                                                                         : resource);
    view->SetFrame(PMRect(decl.fFrame.fLeft, decl.fFrame.fTop, decl.fFrame.fRight, decl.fFrame.fBottom), kFalse);
    view->Show(decl.fVisible ? kTrue : kFalse);
    view->Enable(decl.fEnabled ? kTrue : kFalse, kFalse);
    FillWidgetData(view, decl);
    InterfacePtr<IPanelControlData> panel(view, IID_IPANELCONTROLDATA);
    for (const ViewWidget& child : decl.fChildren) {
        InterfacePtr<IControlView> held(BuildWidget(child, plugin, resource, nullptr));
        if (!held) {
            // Nothing of a tree that cannot be made stays behind in the database.
            if (db) db->DeleteUID(::GetUID(view));
            return nullptr;
        }
        if (panel) panel->AddWidget(held, -1, kFalse);
    }
    // A collapsible panel's split comes after the widgets it splits.
    if (InterfacePtr<ICollapsibleAreaController> layout(view, IID_ICOLLAPSIBLEAREACONTROLLER); layout)
        layout->SetSplitPosition(decl.fValue);
    view->DoPostCreate();
    return view.forget();
}

}  // namespace

std::string RsrcSpec::Describe() const
{
    char text[96];
    const uint32 t = fType;
    std::snprintf(text, sizeof text, "'%c%c%c%c' %u of plug-in 0x%x", static_cast<char>(t >> 24),
                  static_cast<char>(t >> 16), static_cast<char>(t >> 8), static_cast<char>(t), fID.Get(),
                  fPlugin.Get());
    std::string described = text;
    const std::string& locale = fLocale.empty() ? ObjectModel::Get().GetLocale() : fLocale;
    return described + " (" + locale + ")";
}

IControlView* WidgetBuilder::BuildTree(const ViewWidget& root, PluginID plugin, RsrcID resource, IDataBase* db)
{
    return BuildWidget(root, plugin, resource, db);
}

IControlView* WidgetBuilder::BuildFromResource(const RsrcSpec& resource, std::string* error, IDataBase* db)
{
    const std::string& locale = resource.fLocale.empty() ? ObjectModel::Get().GetLocale() : resource.fLocale;
    const ViewWidget* root =
        resource.fType == kViewRsrcType ? ObjectModel::Get().FindView(resource.fPlugin, resource.fID, locale) : nullptr;
    if (!root) {
        if (error) *error = "no widget tree " + resource.Describe();
        return nullptr;
    }
    IControlView* view = BuildWidget(*root, resource.fPlugin, resource.fID, db);
    if (!view && error) *error = "the widget tree " + resource.Describe() + " names a class that is no widget";
    return view;
}
