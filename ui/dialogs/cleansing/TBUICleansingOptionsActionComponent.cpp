/*
 * Registers the metacharacter actions with their three menus and carries out a chosen one. One
 * table ties action ID, inserted code and label together; the menu lists refer to it by ID alone.
 * EnsureMenus must have run before the menus can be shown with their entries. A choice then
 * arrives in DoAction, which looks up the code and has the surrounding dialog's utilities put it
 * into the edit box.
 */
#include "TBUICleansingOptionsActionComponent.h"

#include "ITBUIUtils.h"
#include "TBUICleansingOptionsWidgetEventHandler.h"
#include "TBUIID.h"
#include "actions/ActionsIDs.h"
#include "actions/IActionManager.h"
#include "actions/IActionStateList.h"
#include "actions/IMenuManager.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IEditBoxSelection.h"
#include "ui/ITextControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/UIIDs.h"

#include <string>

REGISTER_IMPLEMENTATION(TBUICleansingOptionsActionComponent, kTBUICleansingOptionsActionComponentImpl)

namespace {

// One action: its ID, the code it inserts and the label it is registered under. The label is for
// the eye only; an insertion takes fText.
struct CleansingMetacharacterEntry {
    uint32 fAction;
    const char* fText;
    const char* fLabel;
};

// Codes by action; the three without a code insert nothing (they delete the selection).
constexpr CleansingMetacharacterEntry kCleansingMetacharacters[] = {
    {0x146cab, "^p", "Paragraph End (^p)"},
    {0x146cac, "", "(No Code)"},
    {0x146cad, "", "(No Code)"},
    {0x146cae, "[0-9]", "Any Digit [0-9]"},
    {0x146caf, "[a-zA-Z]", "Any Letter [a-zA-Z]"},
    {0x146cb0, "^m", "Em Space (^m)"},
    {0x146cb1, "^>", "En Space (^>)"},
    {0x146cb2, "^t", "Tab (^t)"},
    {0x146cb3, "[\\s]", "Any White Space [\\s]"},
    {0x146cb4, "", "Remove the Selection"},
    {0x146cb5, "^8", "Bullet (^8)"},
    {0x146cb6, "^^", "Caret (^^)"},
    {0x146cb7, "^2", "Copyright Sign (^2)"},
    {0x146cb8, "^7", "Pilcrow (^7)"},
    {0x146cb9, "^r", "Registered Sign (^r)"},
    {0x146cba, "^6", "Section Sign (^6)"},
    {0x146cbb, "^|", "Hair Space (^|)"},
    {0x146cbc, "^%", "Sixth Space (^%)"},
    {0x146cbd, "^<", "Thin Space (^<)"},
    {0x146cbe, "^4", "Quarter Space (^4)"},
    {0x146cbf, "^3", "Third Space (^3)"},
    {0x146cc0, "^/", "Figure Space (^/)"},
    {0x146cc1, "^f", "Flush Space (^f)"},
    {0x146cc2, "^n", "Forced Line Break (^n)"},
};

// Which entries each menu lists, in order; 0 is a separator.
constexpr uint32 kCleansingPlainMenu[] = {
    0x146cab, 0x146cc2, 0x146cb2, 0,        0x146cb0, 0x146cb1, 0x146cc1, 0x146cbf, 0x146cbe, 0x146cbc, 0x146cbd,
    0x146cc0, 0x146cbb, 0,        0x146cb5, 0x146cb6, 0x146cb7, 0x146cb8, 0x146cb9, 0x146cba, 0,        0x146cb4};
// Each nonzero ID in these lists needs an entry in kCleansingMetacharacters, because EnsureMenus
// registers actions from that table alone. The digit, letter and white space classes stand in the
// two regex menus and not in the plain one.
constexpr uint32 kCleansingRegexMenu[] = {0x146cae, 0x146caf, 0x146cb3, 0, 0x146cab, 0x146cc2, 0x146cb2, 0, 0x146cb0,
                                          0x146cb1, 0x146cbd, 0x146cbb, 0, 0x146cb6, 0,        0x146cb4};
constexpr uint32 kCleansingRegex2Menu[] = {0x146cae, 0x146caf, 0x146cb3, 0,        0x146cab, 0x146cc2, 0x146cb2,
                                           0,        0x146cb0, 0x146cb1, 0x146cc1, 0x146cbd, 0x146cbb, 0,
                                           0x146cb5, 0x146cb6, 0x146cb7, 0x146cb9, 0,        0x146cb4};

// The pointer leads into the constant table, so it stays valid and must not be freed. Null for an
// ID the table lacks.
const CleansingMetacharacterEntry* FindCleansingMetacharacter(ActionID action)
{
    for (const CleansingMetacharacterEntry& entry : kCleansingMetacharacters)
        if (ActionID(entry.fAction) == action) return &entry;
    return nullptr;
}

// N is deduced from the array, so a list can grow without a count to keep in step.
template <size_t N>
void AddCleansingMenu(IMenuManager* menus, const char* path, const uint32 (&entries)[N])
{
    const PMString menu(path, PMString::kDontTranslateDuringCall);
    for (size_t i = 0; i < N; ++i) {
        // Positions run 10, 20, 30 and so on, and a separator takes one as well: in the plain menu
        // the tab entry sits at 30, the separator behind it at 40 and the em space at 50.
        const PMReal position(static_cast<double>(i + 1) * 10);
        // A separator has no action; it is told by the ":-" at the end of its path.
        if (entries[i] == 0)
            menus->AddMenuItem(kInvalidActionID, PMString(std::string(path) + ":-", PMString::kDontTranslateDuringCall),
                               position);
        else
            menus->AddMenuItem(ActionID(entries[i]), menu, position);
    }
}

}  // namespace

// An unknown action and an entry without a code both give an empty text, so the result alone can't
// tell them apart.
PMString TBUICleansingOptionsActionComponent::CleansingMetacharacterText(ActionID action)
{
    const CleansingMetacharacterEntry* entry = FindCleansingMetacharacter(action);
    return PMString(entry ? entry->fText : "", PMString::kDontTranslateDuringCall);
}

void TBUICleansingOptionsActionComponent::EnsureMenus()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    // One registered action stands for the whole set: when it is known, nothing is added. This
    // makes repeated calls harmless, where a second pass would otherwise add the menu items again.
    if (!actions || !menus || actions->IsValidAction(kTBUICleansingMetacharacterFirstAction)) return;
    const PMString area("Tabrova Zodi", PMString::kDontTranslateDuringCall);
    // Actions are registered before the menus that refer to them. With kCustomEnabling the action
    // manager asks UpdateActionStates for their state.
    for (const CleansingMetacharacterEntry& entry : kCleansingMetacharacters)
        actions->AddAction(ActionID(entry.fAction), PMString(entry.fLabel, PMString::kDontTranslateDuringCall),
                           kTBUICleansingOptionsActionComponentBoss, area, kCustomEnabling);
    AddCleansingMenu(menus, "0x53500kTBUICleansingOptionsPlainContextMenuPath", kCleansingPlainMenu);
    AddCleansingMenu(menus, "0x53500kTBUICleansingOptionsRegexContextMenuPath", kCleansingRegexMenu);
    AddCleansingMenu(menus, "0x53500kTBUICleansingOptionsRegex2ContextMenuPath", kCleansingRegex2Menu);
}

void TBUICleansingOptionsActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&,
                                                             IPMUnknown*)
{
    if (!states) return;
    // A state is written only where it differs from enabled.
    for (int32 i = 0; i < states->Length(); ++i)
        if (states->GetNthActionState(i) != kEnabledAction) states->SetNthActionState(i, kEnabledAction);
}

// `widget` is the edit box the menu was shown for. Nothing is inserted when it lacks one of the
// queried interfaces.
void TBUICleansingOptionsActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown* widget)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IControlView> box(widget, IID_ICONTROLVIEW);
    InterfacePtr<IEditBoxSelection> selection(widget, IID_IEDITBOXSELECTION);
    InterfacePtr<ITextControlData> text(widget, IID_ITEXTCONTROLDATA);
    if (!actions || !box || !selection || !text) return;
    const PMString code = CleansingMetacharacterText(action);
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    // The utilities sit on a parent of the box, not on the box itself, so they are looked for up
    // the widget hierarchy.
    InterfacePtr<ITBUIUtils> utils(parent ? static_cast<ITBUIUtils*>(parent->QueryParentFor(IID_ITBUIUTILS)) : nullptr);
    if (!utils) return;
    // An empty code goes through here as well; that is how the "Remove the Selection" entry works.
    // With "abc" selected in "xabcy", the paragraph entry gives "x^py" and the removing entry
    // gives "xy".
    utils->ReplaceSelectedText(box->GetWidgetID(), code);
}
