// The selection module's boss classes, add-ins and utility.

#include "selection/SelectionIDs.h"

#include "layout/LayoutIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "session/SessionIDs.h"
#include "tables/TablesIDs.h"

namespace {

// Built on the first call and kept in a function-local static, so later calls return the same
// table and the reference stays valid until static destruction.
const PlugInResources& SelectionResources()
{
    // The text and table suite bosses carry the same text and table targets, so a suite on either
    // can ask for both. The add-ins put one implementation, kDocumentSelectionImpl, on the
    // document boss and on the session boss; QuerySelectionHolder in SelectionUtils.cpp depends on
    // that, asking either for the same IID_IDOCUMENTSELECTION.
    static const PlugInResources resources{
        kHostPluginID,
        "host selection",
        {
            {kAbstractSelectionBoss,
             kInvalidClass,
             {{IID_ISELECTIONMANAGER, kSelectionManagerImpl},
              {IID_IINTEGRATORTARGET, kIntegratorTargetImpl},
              {IID_ISUBJECT, kCSubjectImpl},
              {IID_ISELECTIONEDITOBSERVER, kSelectionEditObserverImpl},
              {IID_ISCRAPSUITE, kScrapSuiteImpl},
              {IID_ITEXTSELECTIONSUITE, kTextSelectionSuiteImpl}}},
            // Every concrete boss knows its selection's document (IUIDData: the root).
            {kLayoutSuiteBoss, kInvalidClass, {{IID_ILAYOUTTARGET, kLayoutTargetImpl}, {IID_IUIDDATA, kUIDDataImpl}}},
            {kTextSuiteBoss,
             kInvalidClass,
             {{IID_ITEXTTARGET, kTextTargetImpl}, {IID_ITABLETARGET, kTableTargetImpl}, {IID_IUIDDATA, kUIDDataImpl}}},
            {kTableSuiteBoss,
             kInvalidClass,
             {{IID_ITEXTTARGET, kTextTargetImpl}, {IID_ITABLETARGET, kTableTargetImpl}, {IID_IUIDDATA, kUIDDataImpl}}},
            {kDefaultSuiteBoss, kInvalidClass, {{IID_IUIDDATA, kUIDDataImpl}}},
        },
        {
            {kDocBoss, {{IID_IDOCUMENTSELECTION, kDocumentSelectionImpl}}},
            {kSessionBoss, {{IID_IDOCUMENTSELECTION, kDocumentSelectionImpl}}},
            {kUtilsBoss, {{IID_ISELECTIONUTILS, kSelectionUtilsImpl}}},
        },
        {},
        {},
    };
    return resources;
}

// The initialiser hands the function over during static initialisation, with no call from
// elsewhere. Nothing in this file reads the flag, hence maybe_unused.
[[maybe_unused]] const bool gSelectionResourcesAdded = AddHostResources(&SelectionResources);

}  // namespace
