// The classes of styles, the paragraph strand, style references, the editing commands
// beyond insert and delete, notes and the text utilities, registered beside the text
// module's own.

#include "text/TextIDs.h"

#include "commands/CommandsIDs.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

namespace {

// The table is built by the lambda on the first call and kept until the program ends, so the
// returned reference stays valid.
const PlugInResources& StyleResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host text styles";
        // Declares a command class: the command itself under IID_ICOMMAND, followed by the data
        // interfaces it reads. For kNewStyleCmdBoss that gives two entries, the command and its
        // IStyleCmdData; a call without `data` gives just the one.
        const auto command = [](ClassID cls, ImplementationID impl, std::vector<InterfaceImplPair> data = {}) {
            // `data` is a copy owned by this call, so it can be extended here and then moved into
            // the declaration.
            data.insert(data.begin(), {IID_ICOMMAND, impl});
            return ClassDeclaration{cls, kInvalidClass, std::move(data)};
        };
        // A style and a group share the hierarchy node, but only the style has IStyleInfo and
        // ITextAttributes. Other code relies on this: the node reads a style's name from
        // IStyleInfo, and MakeReference refuses what lacks it. The two reference classes are put
        // together alike and differ only in their class ID, which StyleRefAttrReport checks. Each
        // implementation ID has to be registered by the source that defines it.
        r.fClasses = {
            {kParaAttrStrandBoss, kInvalidClass, {{IID_IATTRIBUTESTRAND, kAttributeStrandImpl}}},
            {kStyleBoss,
             kInvalidClass,
             {{IID_ISTYLEGROUPHIERARCHY, kStyleGroupHierarchyImpl},
              {IID_ISTYLEINFO, kStyleInfoImpl},
              {IID_ITEXTATTRIBUTES, kTextAttributesImpl}}},
            {kStyleGroupBoss, kInvalidClass, {{IID_ISTYLEGROUPHIERARCHY, kStyleGroupHierarchyImpl}}},
            {kTextAttrParaStyleBoss,
             kInvalidClass,
             {{IID_ITEXTATTRUID, kTextAttrUIDImpl},
              {IID_ITEXTATTRSTRING, kTextAttrStringImpl},
              {IID_IATTRREPORT, kStyleRefAttrReportImpl}}},
            {kTextAttrCharStyleBoss,
             kInvalidClass,
             {{IID_ITEXTATTRUID, kTextAttrUIDImpl},
              {IID_ITEXTATTRSTRING, kTextAttrStringImpl},
              {IID_IATTRREPORT, kStyleRefAttrReportImpl}}},
            {kNoteBoss, kInvalidClass, {{IID_INOTEDATA, kNoteDataImpl}, {IID_IOWNEDITEM, kOwnedItemImpl}}},
            {kFootnoteBoss, kInvalidClass, {{IID_IOWNEDITEM, kOwnedItemImpl}}},
            command(kNewStyleCmdBoss, kNewStyleCmdImpl, {{IID_ISTYLECMDDATA, kStyleCmdDataImpl}}),
            command(kNewStyleGroupCmdBoss, kNewStyleGroupCmdImpl, {{IID_ISTYLECMDDATA, kStyleCmdDataImpl}}),
            command(kEditStyleCmdBoss, kEditStyleCmdImpl, {{IID_ISTYLECMDDATA, kStyleCmdDataImpl}}),
            command(kReplaceTextCmdBoss, kReplaceTextCmdImpl),
            command(kMultiReplaceTextCmdBoss, kMultiReplaceTextCmdImpl),
            command(kApplyStyleCmdBoss, kApplyStyleCmdImpl),
            command(kClearOverridesCmdBoss, kClearOverridesCmdImpl),
            command(kMoveTextCmdBoss, kMoveTextCmdImpl),
            command(kDeleteStoryCmdBoss, kDeleteStoryCmdImpl),
            command(kTextLinkCmdBoss, kTextLinkCmdImpl),
            command(kPasteTextCmdBoss, kPasteTextCmdImpl),
            command(kInsertBreakCharCmdBoss, kInsertBreakCharCmdImpl,
                    {{IID_IRANGEDATA, kRangeDataImpl}, {IID_IINTDATA, kIntDataImpl}}),
            command(kCreateNoteCmdBoss, kCreateNoteCmdImpl,
                    {{IID_IINTDATA, kIntDataImpl}, {IID_IBOOLDATA, kBoolDataImpl}, {IID_INOTEDATA, kNoteCmdDataImpl}}),
            command(kCreateFootnoteCmdBoss, kCreateFootnoteCmdImpl, {{IID_IRANGEDATA, kRangeDataImpl}}),
        };
        // Interfaces added to classes that this table does not declare itself. The managers go on
        // the document workspace, so each document has its own roots and style trees; the
        // utilities are gathered on kUtilsBoss.
        r.fAddIns = {
            {kDocWorkspaceBoss,
             {{IID_IPARASTYLEGROUPMANAGER, kParaStyleGroupManagerImpl},
              {IID_ICHARSTYLEGROUPMANAGER, kCharStyleGroupManagerImpl},
              {IID_ITABLESTYLEGROUPMANAGER, kTableStyleGroupManagerImpl},
              {IID_ICELLSTYLEGROUPMANAGER, kCellStyleGroupManagerImpl}}},
            {kUtilsBoss,
             {{IID_ITEXTUTILS, kTextUtilsImpl},
              {IID_ITEXTATTRIBUTEUTILS, kTextAttributeUtilsImpl},
              {IID_INOTEUTILS, kNoteUtilsImpl}}},
        };
        return r;
    }();
    return resources;
}

}  // namespace

// Its initializer adds the resources while static objects are set up, before anything calls into
// this code. The function is passed, not the table, so AddHostResources decides when the table is
// built. The variable exists only for that effect and is not read.
[[maybe_unused]] static const bool gStyleResourcesAdded = AddHostResources(&StyleResources);
