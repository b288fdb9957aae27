// The table structure commands' classes, the merged cells and the subject of every table,
// registered beside the tables module's own classes.

#include "tables/TablesIDs.h"

#include "commands/CommandsIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "layout/LayoutIDs.h"
#include "session/SessionIDs.h"
#include "text/TextIDs.h"

namespace {

const PlugInResources& TableCommandsResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host table commands";
        r.fClasses = {
            {kMergeCellsCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kMergeCellsCmdImpl}, {IID_IINTLISTDATA, kIntListDataImpl}}},
            {kInsertRowsCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kInsertRowsCmdImpl},
              {IID_ITWOINTDATA, kTwoIntDataImpl},
              {IID_IREALNUMBERDATA, kRealNumberDataImpl},
              {IID_IINTDATA, kIntDataImpl},
              {IID_IINSERTCONTINUATIONDATA, kIntDataImpl}}},
            {kInsertColsCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kInsertColsCmdImpl},
              {IID_ITWOINTDATA, kTwoIntDataImpl},
              {IID_IINTDATA, kIntDataImpl},
              {IID_IREALNUMBERDATA, kRealNumberDataImpl}}},
            {kSplitCellCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kSplitCellCmdImpl},
              {IID_ITWOINTDATA, kTwoIntDataImpl},
              {IID_IINTDATA, kIntDataImpl},
              {IID_IINTLISTDATA, kIntListDataImpl}}},
            {kTableToTextCmdBoss, kInvalidClass, {{IID_ICOMMAND, kTableToTextCmdImpl}}},
            {kSetTableSectionsCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kSetTableSectionsCmdImpl}, {IID_ITWOINTDATA, kTwoIntDataImpl}}},
            {kSetSkipHeaderFooterCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kSetSkipHeaderFooterCmdImpl}, {IID_ITWOINTDATA, kTwoIntDataImpl}}},
            {kDeleteRowsCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kDeleteRowsCmdImpl}, {IID_ITWOINTDATA, kTwoIntDataImpl}, {IID_IINTLISTDATA, kIntListDataImpl}}},
            {kDeleteColsCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kDeleteColsCmdImpl}, {IID_ITWOINTDATA, kTwoIntDataImpl}}},
            {kDeleteTableCmdBoss, kInvalidClass, {{IID_ICOMMAND, kDeleteTableCmdImpl}}},
            {kUnmergeCellsCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kUnmergeCellsCmdImpl}, {IID_ITWOINTDATA, kTwoIntDataImpl}}},
            {kResizeRowsCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kResizeRowsCmdImpl},
              {IID_IREALNUMBERDATA, kRealNumberDataImpl},
              {IID_ITWOINTDATA, kTwoIntDataImpl}}},
            {kApplyCellAttributeCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kApplyCellAttributeCmdImpl},
              {IID_IINTLISTDATA, kIntListDataImpl},
              {IID_ISTRINGDATA, kStringDataImpl},
              {IID_ISTRINGLISTDATA, kStringListDataImpl}}},
            {kSetRowOptionCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kSetRowOptionCmdImpl},
              {IID_ITWOINTDATA, kTwoIntDataImpl},
              {IID_IINTDATA, kIntDataImpl},
              {IID_IREALNUMBERDATA, kRealNumberDataImpl}}},
            {kApplyCellStyleCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kApplyCellStyleCmdImpl}, {IID_IUIDDATA, kUIDDataImpl}, {IID_IINTLISTDATA, kIntListDataImpl}}},
            {kApplyTableStyleCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kApplyTableStyleCmdImpl}, {IID_IUIDDATA, kUIDDataImpl}, {IID_IINTLISTDATA, kIntListDataImpl}}},
            {kSetStyleCellAttributesCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kSetStyleCellAttributesCmdImpl},
              {IID_IINTLISTDATA, kIntListDataImpl},
              {IID_ISTRINGLISTDATA, kStringListDataImpl}}},
            {kSetTableStyleRegionCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kSetTableStyleRegionCmdImpl},
              {IID_IUIDDATA, kUIDDataImpl},
              {IID_IINTLISTDATA, kIntListDataImpl}}},
            {kConvertToGraphicCellCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kConvertToGraphicCellCmdImpl}, {IID_ITWOINTDATA, kTwoIntDataImpl}, {IID_IUIDDATA, kUIDDataImpl}}},
            {kCopyCellsCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kCopyCellsCmdImpl}, {IID_ICOPYCELLSCMDDATA, kCopyCellsCmdDataImpl}}},
            // A graphic cell's content: its page item is the object's child.
            {kGraphicCellBoss,
             kInvalidClass,
             {{IID_IHIERARCHY, kGraphicCellHierarchyImpl}, {IID_IGRAPHICCELL, kGraphicCellImpl}}},
            {kResizeColumnCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kResizeColumnCmdImpl},
              {IID_IREALNUMBERDATA, kRealNumberDataImpl},
              {IID_ITWOINTDATA, kTwoIntDataImpl}}},
        };
        // Declared by the table model's own class first, should it come to declare them.
        r.fAddIns = {{kTableModelBoss, {{IID_ITABLESPANS, kTableSpansImpl},
                                        {IID_ITABLECOLUMNWIDTHS, kTableColumnWidthsImpl},
                                        {IID_ITABLEROWHEIGHTS, kTableRowHeightsImpl},
                                        {IID_ITABLECELLATTRIBUTES, kTableCellAttributesImpl},
                                        {IID_ITABLESTYLES, kTableStylesImpl},
                                        {IID_ITABLECELLCONTENT, kTableCellContentImpl},
                                        {IID_ITABLELASTBODYROW, kTableLastBodyRowImpl},
                                        {IID_ISUBJECT, kCSubjectImpl}}},
                     // Table and cell styles are document styles defining cell attributes (table styles
                     // the cell styles of their regions too).
                     {kStyleBoss,
                      {{IID_ICELLSTYLEATTRIBUTES, kCellStyleAttributesImpl},
                       {IID_ITABLESTYLEREGIONS, kTableStyleRegionsImpl}}}};
        return r;
    }();
    return resources;
}

}  // namespace

[[maybe_unused]] static const bool gTableCommandsResourcesAdded = AddHostResources(&TableCommandsResources);
