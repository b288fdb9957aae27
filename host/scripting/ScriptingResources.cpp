/*
 * Builds the table that tells the object model which implementations make up the scripting classes
 * and which interfaces scripting adds to other classes. A static initialiser registers the
 * function that returns the table, not the table itself, so building waits until that function is
 * called. Each call also clears process-wide script state, so it must not come while a script
 * still needs its arguments or callbacks.
 */
#include "scripting/ScriptingSetup.h"

#include "ScriptingState.h"

#include "commands/CommandsIDs.h"
#include "layout/LayoutIDs.h"
#include "layout/MultiStateIDs.h"
#include "tables/TablesIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "scripting/ScriptingIDs.h"
#include "text/TextIDs.h"

namespace {

PlugInResources MakeResources()
{
    PlugInResources r;
    r.fPluginID = kHostPluginID;
    r.fName = "host scripting";
    // An implementation id named here needs a matching registration, as ScriptLabel has for
    // kScriptLabelImpl. Several interfaces on one class let a caller go from one to another:
    // ScriptUtils finds kJavaScriptManagerBoss as a service provider and asks the same object for
    // its runner.
    r.fClasses = {
        {kJavaScriptManagerBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kJavaScriptManagerProviderImpl},
          {IID_ISCRIPTMANAGER, kJavaScriptManagerImpl},
          {IID_ISCRIPTRUNNER, kJavaScriptRunnerImpl},
          {IID_ISCRIPTPREFERENCES, kScriptPreferencesImpl}}},
        {kJavaScriptEngineBoss, kInvalidClass, {{IID_ISCRIPTPREFERENCES, kScriptPreferencesImpl}}},
        {kScriptEngineBoss, kInvalidClass, {{IID_ISCRIPTPREFERENCES, kScriptPreferencesImpl}}},
        {kScriptDOMManagerBoss,
         kInvalidClass,
         {{IID_IK2SERVICEPROVIDER, kScriptDOMManagerProviderImpl},
          {IID_ISCRIPTMANAGER, kScriptDOMManagerImpl},
          {IID_ISCRIPTPREFERENCES, kScriptPreferencesImpl}}},
        {kApplicationScriptBoss, kInvalidClass, {{IID_ISCRIPT, kApplicationScriptImpl}}},
        {kCellScriptBoss, kInvalidClass, {{IID_ISCRIPT, kCellScriptImpl}, {IID_ISCRIPTTEXTRANGE, kScriptTextRangeImpl}}},
        {kScriptRequestDataBoss, kInvalidClass, {{IID_ISCRIPTREQUESTDATA, kScriptRequestDataImpl}}},
        {kSetScriptLabelCmdBoss,
         kInvalidClass,
         {{IID_ICOMMAND, kSetScriptLabelCmdImpl}, {IID_ISETSCRIPTLABELCMDDATA, kSetScriptLabelCmdDataImpl}}},
        {kCallbackScriptRunnerBoss, kInvalidClass, {{IID_ISCRIPTRUNNER, kCallbackScriptRunnerImpl}}},
        {kTextScriptBoss, kInvalidClass, {{IID_ISCRIPT, kTextScriptImpl}, {IID_ISCRIPTTEXTRANGE, kScriptTextRangeImpl}}},
    };
    // These entries add interfaces to classes defined elsewhere. Labelling needs IID_ISCRIPTLABEL
    // beside IID_ISCRIPT: SetScriptLabel and its command both fail on an object without it. This
    // table gives labels to the four item classes at its end, but not to documents, pages,
    // spreads, tables or styles. ScriptLabel is registered as persistent, so adding it to a class
    // or taking it away affects what objects of that class store.
    r.fAddIns = {
        {kUtilsBoss,
         {{IID_ISCRIPTUTILS, kScriptUtilsImpl},
          {IID_ISCRIPTARGS, kScriptArgsImpl},
          {IID_ISCRIPTENGINEUTILS, kScriptEngineUtilsImpl},
          {IID_ISCRIPTERRORUTILS, kScriptErrorUtilsImpl},
          {IID_ISCRIPTDOMUTILS, kScriptDOMUtilsImpl}}},
        {kDocBoss, {{IID_ISCRIPT, kDocumentScriptImpl}}},
        {kPageBoss, {{IID_ISCRIPT, kPageScriptImpl}}},
        {kSpreadBoss, {{IID_ISCRIPT, kSpreadScriptImpl}}},
        {kTableModelBoss, {{IID_ISCRIPT, kTableScriptImpl}}},
        {kStyleBoss, {{IID_ISCRIPT, kStyleScriptImpl}}},
        {kSplineItemBoss, {{IID_ISCRIPT, kPageItemScriptImpl}, {IID_ISCRIPTLABEL, kScriptLabelImpl}}},
        // Placed images carry labels too: what generated content they show.
        {kImageItemBoss, {{IID_ISCRIPT, kPageItemScriptImpl}, {IID_ISCRIPTLABEL, kScriptLabelImpl}}},
        // And groups: a snippet of several items placed into a frame is labelled as a whole.
        {kGroupItemBoss, {{IID_ISCRIPT, kPageItemScriptImpl}, {IID_ISCRIPTLABEL, kScriptLabelImpl}}},
        // And form fields: a label tells what a field is filled with.
        {kMultiStateObjectItemBoss, {{IID_ISCRIPT, kPageItemScriptImpl}, {IID_ISCRIPTLABEL, kScriptLabelImpl}}},
    };
    return r;
}

}  // namespace

namespace ScriptingSetup {

const PlugInResources& GetResources()
{
    // Asked for at every start of the object model: script arguments and callbacks of an
    // earlier run must not reach this one.
    ScriptingState::Reset();
    // The table is built on the first call and shared by later ones, while the reset above runs
    // each time.
    static const PlugInResources resources = MakeResources();
    return resources;
}

}  // namespace ScriptingSetup

// The variable is there for the sake of its initialiser, which does the registration. No code
// reads it, hence maybe_unused.
[[maybe_unused]] static const bool gScriptingResourcesAdded = AddHostResources(&ScriptingSetup::GetResources);
