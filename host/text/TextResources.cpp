/*
 * Describes the text classes to the object model: which boss carries which interfaces, and which
 * implementation answers for each. MakeResources fills the table, GetResources keeps the one copy
 * of it, and a static initialiser hands the address of GetResources to AddHostResources when the
 * module loads.
 */
#include "text/TextSetup.h"

#include "text/TextIDs.h"

#include "commands/CommandsIDs.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "session/SessionIDs.h"

namespace {

PlugInResources MakeResources()
{
    PlugInResources r;
    r.fPluginID = kHostPluginID;
    r.fName = "host text";
    // An attribute boss pairs an interface for its value with a report of its own.
    // kTextAttrPointSizeBoss and kTextAttrPairKernBoss share kTextAttrRealNumberImpl for the
    // value, so the report implementation is what tells them apart.
    r.fClasses = {
        {kTextStoryBoss,
         kInvalidClass,
         {{IID_ITEXTMODEL, kTextModelImpl},
          {IID_IFRAMELIST, kFrameListImpl},
          {IID_ITEXTMODELCMDS, kTextModelCmdsImpl},
          {IID_IITEMLOCKDATA, kItemLockDataImpl},
          {IID_ISUBJECT, kCSubjectImpl}}},
        {kCharAttrStrandBoss, kInvalidClass, {{IID_IATTRIBUTESTRAND, kAttributeStrandImpl}}},
        {kTextAttrColorBoss,
         kInvalidClass,
         {{IID_ITEXTATTRUID, kTextAttrUIDImpl}, {IID_IATTRREPORT, kColorAttrReportImpl}}},
        {kTextAttrPointSizeBoss,
         kInvalidClass,
         {{IID_ITEXTATTRREALNUMBER, kTextAttrRealNumberImpl}, {IID_IATTRREPORT, kPointSizeAttrReportImpl}}},
        {kTextAttrFontStyleBoss,
         kInvalidClass,
         {{IID_ITEXTATTRSTRING, kTextAttrStringImpl}, {IID_IATTRREPORT, kFontStyleAttrReportImpl}}},
        {kTextAttrPairKernBoss,
         kInvalidClass,
         {{IID_ITEXTATTRREALNUMBER, kTextAttrRealNumberImpl}, {IID_IATTRREPORT, kPairKernAttrReportImpl}}},
        {kUnknownTextAttrBoss,
         kInvalidClass,
         {{IID_IUNKNOWNTEXTATTR, kUnknownTextAttrImpl}, {IID_IATTRREPORT, kUnknownAttrReportImpl}}},
        {kInsertTextCmdBoss, kInvalidClass, {{IID_ICOMMAND, kInsertTextCmdImpl}}},
        {kDeleteTextCmdBoss, kInvalidClass, {{IID_ICOMMAND, kDeleteTextCmdImpl}}},
        {kApplyTextAttrCmdBoss, kInvalidClass, {{IID_ICOMMAND, kApplyTextAttrCmdImpl}}},
        {kNewStoryCmdBoss, kInvalidClass, {{IID_ICOMMAND, kNewStoryCmdImpl}}},
        {kLanguageBoss, kInvalidClass, {{IID_ILANGUAGE, kLanguageImpl}}},
        {kDocLanguageBoss, kInvalidClass, {{IID_ILANGUAGE, kDocLanguageImpl}}},
        {kAddLanguageCmdBoss, kInvalidClass, {{IID_ICOMMAND, kAddLanguageCmdImpl}}},
    };
    // These interfaces go onto bosses the list above does not define. The two workspace bosses
    // answer the same IID_ILANGUAGELIST with different implementations, so callers ask both in the
    // same way.
    r.fAddIns = {{kDocBoss, {{IID_ISTORYLIST, kStoryListImpl}}},
                 {kWorkspaceBoss, {{IID_ILANGUAGELIST, kLanguageListImpl}}},
                 {kDocWorkspaceBoss, {{IID_ILANGUAGELIST, kDocLanguageListImpl}}}};
    return r;
}

}  // namespace

namespace TextSetup {

const PlugInResources& GetResources()
{
    // Built on the first call, whoever makes it, so the table does not depend on the order in
    // which source files are initialised.
    static const PlugInResources resources = MakeResources();
    return resources;
}

}  // namespace TextSetup

[[maybe_unused]] static const bool gTextResourcesAdded = AddHostResources(&TextSetup::GetResources);
