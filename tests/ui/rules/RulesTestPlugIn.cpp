/*
 * Supplies a plug-in made of resources alone, with two preview dialogs, one whose boss carries
 * rule data and one without, and notes what a rule drag carries as it starts. A RulesDragWatch
 * listens to the session's drag state for as long as it lives, so it has to exist before the drag
 * begins. Its Update fills the one record that LastRulesDrag returns, and tests read the result
 * there. Nothing here resets that record, so its drag count runs on from one watch to the next.
 */
#include "RulesTestPlugIn.h"

#include "ITBRuleData.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUIRuleDragContext.h"
#include "drawing/DataObjectIterator.h"
#include "drawing/IDragDropController.h"
#include "drawing/IDragDropSource.h"
#include "drawing/DrawingIDs.h"
#include "drawing/IFlavorHolder.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "ui/UIIDs.h"

#include <utility>

namespace {

// Returns the list's head by reference so that it can be changed through the call. No factory is
// added here, so it starts and stays empty as far as this plug-in goes.
InterfaceFactory*& RulesDragFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kRulesDragTestPluginID{kRulesTestPluginID};
constexpr ClassID kRulesPreviewDialogBoss{0x79c02};

const PlugInResources& RulesDragResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kRulesDragTestPluginID;
        r.fName = "rules drag test";
        // The new class is a dialog boss plus the rule data interface. The second dialog below
        // uses the plain dialog boss, so a search upwards from its preview finds no rule.
        r.fClasses = {{kRulesPreviewDialogBoss, kDialogBoss, {{IID_ITBRULEDATA, kTBRuleDataImpl}}}};
        // The preview inside a group, so that the rule data is found further up.
        for (const auto& [rsrc, boss] : {std::pair{kRulesPreviewDialogRsrc, kRulesPreviewDialogBoss},
                                         std::pair{kRulesPreviewWithoutRuleRsrc, kDialogBoss}}) {
            ViewWidget dialog{.fClass = boss, .fID = WidgetID(0x79c20), .fFrame = {0, 0, 300, 200}, .fText = "Preview"};
            ViewWidget group{.fClass = kGenericPanelWidgetBoss, .fID = WidgetID(0x79c21), .fFrame = {0, 0, 300, 200}};
            group.fChildren = {{.fClass = kTBUIFormattingPreviewWidgetBoss,
                                .fID = WidgetID(kRulesPreviewWidget),
                                .fFrame = {20, 30, 120, 110}}};
            // The braces copy the group, so its preview has to be in place before this line; a
            // child added to `group` afterwards would not reach the dialog.
            dialog.fChildren = {group};
            r.fViews.push_back({RsrcID(rsrc), "", dialog});
        }
        return r;
    }();
    return resources;
}

class RulesDragPlugIn : public PlugIn {
public:
    RulesDragPlugIn() : PlugIn(&RulesDragResources, &RulesDragFactoryList) {}
};

}  // namespace

// The plug-in is a function static: every call returns the same object, and the caller must not
// delete it.
PlugIn* RulesTestPlugIn()
{
    static RulesDragPlugIn plugIn;
    return &plugIn;
}

RulesDragSeen& LastRulesDrag()
{
    static RulesDragSeen seen;
    return seen;
}

RulesDragWatch::RulesDragWatch()
{
    // Without a session subject nothing is attached, and the destructor then skips the detaching
    // too. Both calls have to name the same protocol.
    InterfacePtr<ISubject> subject(GetExecutionContextSession(), IID_ISUBJECT);
    fSubject = subject.get();
    if (fSubject) fSubject->AttachObserver(this, IID_IDRAGDROPSTATEPROTOCOL);
}

RulesDragWatch::~RulesDragWatch()
{
    if (fSubject) fSubject->DetachObserver(this, IID_IDRAGDROPSTATEPROTOCOL);
}

void RulesDragWatch::Update(MessageID, ISubject*, PMIID, void*)
{
    InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
    // Heard as the drag starts (nothing added to it yet) and as it ends.
    if (!controller || !controller->IsDragInProgress() || controller->GetDragItemIterator().Count() != 0) return;
    RulesDragSeen& seen = LastRulesDrag();
    ++seen.drags;
    InterfacePtr<ITBUIDragState> state(TBUIDragStateAccess::Query());
    // -1 stands for no drag state, the same value the record has before any drag.
    seen.code = state ? state->GetCurrentDragSource() : -1;
    ITBRuleData* rule = TBUIRuleDragContext::GetDraggedRule();
    seen.rule = rule ? PMString(rule->GetName()).GetUTF8String() : "none";
    InterfacePtr<IFlavorHolder> holder(controller->GetSource(), IID_IFLAVORHOLDER);
    const uint32 word = holder ? holder->GetDragFlavor() : 0;
    seen.flavor.clear();
    // Unpacks the word from its highest byte down, so 0x41424344 gives "ABCD". Without a flavor
    // holder the word is 0 and the result is four null characters, not an empty string.
    for (int shift = 24; shift >= 0; shift -= 8) seen.flavor += static_cast<char>((word >> shift) & 0xff);
}
