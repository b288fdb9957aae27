#pragma once
// IDs of the tables module: table models, their text, table targets and table commands.
// Numbers the plug-ins use keep their value; the module's own come from 0xF0A000-0xF0AFFF.

#include "objectmodel/IDs.h"

// Boss classes.
constexpr ClassID kTableModelBoss{0xF0A001};   // a table: its grid, and the story holding its cells' text
constexpr ClassID kTableTargetBoss{0xF0A002};  // a table selection: a table and the selected cells
constexpr ClassID kNewTableCmdBoss{0xB60E};    // command: a new table whose cells are threads of a story
constexpr ClassID kInsertRowsCmdBoss{0xB618};      // command: rows inserted (ITwoIntData: reference row, count; IIntData: Tables::ERelativePosition to it; IRealNumberData: height; IID_IINSERTCONTINUATIONDATA: continuation)
constexpr ClassID kInsertColsCmdBoss{0xB619};      // command: columns inserted (ITwoIntData: reference column, count; IIntData: Tables::ERelativePosition to it; IRealNumberData: width, unused)
constexpr ClassID kSplitCellCmdBoss{0xB628};       // command: a cell split in two (ITwoIntData: row, column; IIntData: direction; IIntListData: the area split)
constexpr ClassID kMergeCellsCmdBoss{0xB642};      // command: an area of cells merged into one (IIntListData: top, left, bottom, right)
constexpr ClassID kTableToTextCmdBoss{0xB6A5};     // command: a table turned into text
constexpr ClassID kResizeColumnCmdBoss{0xB625};    // command: columns resized (IRealNumberData: width; ITwoIntData: first column, count)
constexpr ClassID kSetTableSectionsCmdBoss{0xF0A003};  // command: header and footer row counts set (ITwoIntData: header, footer)
constexpr ClassID kDeleteRowsCmdBoss{0xF0A004};    // command: rows deleted with their cells' text (ITwoIntData: first row, count; or IIntListData: first row and count of each range)
constexpr ClassID kDeleteTableCmdBoss{0xF0A005};   // command: a table deleted with its cells' text
constexpr ClassID kResizeRowsCmdBoss{0xF0A006};    // command: rows given a height (IRealNumberData: height; ITwoIntData: first row, count)
constexpr ClassID kApplyCellAttributeCmdBoss{0xB644};  // command: one attribute given to the cells of an area (IIntListData: top, left, bottom, right, attribute; IStringData: value)
constexpr ClassID kUnmergeCellsCmdBoss{0xB643};    // command: a merged area split into its cells (ITwoIntData: anchor row, column)
// A table in text: the owned item at the table's anchor character (U+0016) of a story.
constexpr ClassID kTableFrameBoss{0xB651};
constexpr ClassID kSetSkipHeaderFooterCmdBoss{0xF0A0D0};  // command: whether the first header and the last footer are skipped (ITwoIntData: 0 or 1 each)
constexpr ClassID kAnchorTableCmdBoss{0xF0A0C0};   // command: a table anchored in its story (IIntData: the anchor's index)
constexpr ClassID kDeleteColsCmdBoss{0xF0A008};    // command: columns deleted with their cells' text (ITwoIntData: first column, count)
constexpr ClassID kSetRowOptionCmdBoss{0xF0A007};  // command: a row option given to rows (ITwoIntData: first row, count; IIntData: option; IRealNumberData: value)
constexpr ClassID kApplyCellStyleCmdBoss{0xF0A802};   // command: a cell style applied to an area (IUIDData: the style; IIntListData: top, left, bottom, right, clear overrides)
constexpr ClassID kApplyTableStyleCmdBoss{0xF0A803};  // command: a table style applied to a table (IUIDData: the style; IIntListData: clear cell overrides, clear cell styles)
constexpr ClassID kSetStyleCellAttributesCmdBoss{0xF0A804};  // command: the cell attributes a table or cell style defines (IIntListData: attributes; IStringListData: values)
constexpr ClassID kSetTableStyleRegionCmdBoss{0xF0A805};  // command: the cell style a table style gives one region (IUIDData: the cell style; IIntListData: region, same as body)
constexpr ClassID kGraphicCellBoss{0x10468};       // the content of a graphic cell: holds the cell's page item as its child
constexpr ClassID kCopyCellsCmdBoss{0xB69D};       // command: cells copied with their content and attributes (ICopyCellsCmdData)
constexpr ClassID kConvertToGraphicCellCmdBoss{0xF0A820};  // command: a cell made a graphic cell holding a page item (ITwoIntData: row, column; IUIDData: the item)

// Interfaces.
constexpr PMIID IID_ITABLEMODEL{0xB606};          // ITableModel: the table's grid and cells
constexpr PMIID IID_ITABLETARGET{0xB617};         // ITableTarget: a table and the selected cells
constexpr PMIID IID_ITABLETEXTCONTAINER{0xB64F};  // ITableTextContainer: the story holding the cells' text
constexpr PMIID IID_INEWTABLECMDDATA{0xB613};     // INewTableCmdData: what kNewTableCmdBoss makes
constexpr PMIID IID_ITABLESPANS{0xF0A020};        // ITableSpans: the table's merged cells
constexpr PMIID IID_ITABLECOLUMNWIDTHS{0xF0A022}; // ITableColumnWidths: the widths of the table's columns
constexpr PMIID IID_ITABLEROWHEIGHTS{0xF0A024};   // ITableRowHeights: the heights of the table's rows
constexpr PMIID IID_ITABLECELLATTRIBUTES{0xF0A026};  // ITableCellAttributes: each cell's fill and script label
constexpr PMIID IID_ITABLEFRAME{0xB62E};          // ITableFrame: the table an anchor holds
constexpr PMIID IID_ITABLELAYOUT{0xB65F};         // ITableLayout: where the rows of an anchored table are composed
constexpr PMIID IID_ICELLSTYLEATTRIBUTES{0xF0A800};  // ICellStyleAttributes: the cell attributes a table or cell style defines
constexpr PMIID IID_ITABLESTYLES{0xF0A801};          // ITableStyles: the table style of a table and the cell style of each cell
constexpr PMIID IID_ITABLESTYLEREGIONS{0xF0A806};    // ITableStyleRegions: the cell styles a table style gives the regions of a table
constexpr PMIID IID_ICOPYCELLSCMDDATA{0xB655};       // ICopyCellsCmdData: what kCopyCellsCmdBoss copies where
constexpr PMIID IID_ITABLECELLCONTENT{0xF0A821};     // ITableCellContent: the graphic cells of a table
constexpr PMIID IID_IGRAPHICCELL{0xF0A822};          // IGraphicCell: the table and cell a graphic cell's content belongs to
constexpr PMIID IID_IINSERTCONTINUATIONDATA{0xF0A028};  // IIntData of insert-rows: the Tables::EContinuation new rows take their height from
constexpr PMIID IID_ITABLEMODELLIST{0xB62D};         // ITableModelList (on a story): the tables anchored in it
constexpr PMIID IID_ITABLEATTRREPORT{0xF0A029};         // ITableAttrReport: what a table attribute is and what its changes damage
constexpr PMIID IID_ITABLELASTBODYROW{0xF0A02A};        // ITableLastBodyRow: the last body row the table was told of

// Implementations.
constexpr ImplementationID kTableModelImpl{0xF0A010};
constexpr ImplementationID kTableTextContainerImpl{0xF0A011};
constexpr ImplementationID kTableTargetImpl{0xF0A012};
constexpr ImplementationID kNewTableCmdImpl{0xF0A013};
constexpr ImplementationID kNewTableCmdDataImpl{0xF0A014};
constexpr ImplementationID kTableSpansImpl{0xF0A021};
constexpr ImplementationID kMergeCellsCmdImpl{0xF0A030};
constexpr ImplementationID kInsertRowsCmdImpl{0xF0A031};
constexpr ImplementationID kInsertColsCmdImpl{0xF0A032};
constexpr ImplementationID kSplitCellCmdImpl{0xF0A033};
constexpr ImplementationID kTableToTextCmdImpl{0xF0A034};
constexpr ImplementationID kTableColumnWidthsImpl{0xF0A023};
constexpr ImplementationID kTableRowHeightsImpl{0xF0A025};
constexpr ImplementationID kResizeColumnCmdImpl{0xF0A035};
constexpr ImplementationID kSetTableSectionsCmdImpl{0xF0A036};
constexpr ImplementationID kDeleteRowsCmdImpl{0xF0A037};
constexpr ImplementationID kDeleteTableCmdImpl{0xF0A038};
constexpr ImplementationID kUnmergeCellsCmdImpl{0xF0A039};
constexpr ImplementationID kResizeRowsCmdImpl{0xF0A03A};
constexpr ImplementationID kApplyCellAttributeCmdImpl{0xF0A03B};
constexpr ImplementationID kSetRowOptionCmdImpl{0xF0A03C};
constexpr ImplementationID kDeleteColsCmdImpl{0xF0A03D};
constexpr ImplementationID kTableCellAttributesImpl{0xF0A027};
constexpr ImplementationID kTableFrameImpl{0xF0A0C1};
constexpr ImplementationID kTableLayoutImpl{0xF0A0C2};
constexpr ImplementationID kAnchorTableCmdImpl{0xF0A0C3};
constexpr ImplementationID kSetSkipHeaderFooterCmdImpl{0xF0A0D1};
constexpr ImplementationID kCellStyleAttributesImpl{0xF0A810};
constexpr ImplementationID kTableStylesImpl{0xF0A811};
constexpr ImplementationID kApplyCellStyleCmdImpl{0xF0A812};
constexpr ImplementationID kApplyTableStyleCmdImpl{0xF0A813};
constexpr ImplementationID kSetStyleCellAttributesCmdImpl{0xF0A814};
constexpr ImplementationID kTableStyleRegionsImpl{0xF0A815};
constexpr ImplementationID kSetTableStyleRegionCmdImpl{0xF0A816};
constexpr ImplementationID kTableCellContentImpl{0xF0A823};
constexpr ImplementationID kGraphicCellImpl{0xF0A824};
constexpr ImplementationID kGraphicCellHierarchyImpl{0xF0A825};
constexpr ImplementationID kConvertToGraphicCellCmdImpl{0xF0A826};
constexpr ImplementationID kCopyCellsCmdImpl{0xF0A827};
constexpr ImplementationID kCopyCellsCmdDataImpl{0xF0A828};
constexpr ImplementationID kTableModelListImpl{0xF0A0F1};
constexpr ImplementationID kTableLastBodyRowImpl{0xF0A02B};

// Messages on IID_ITABLEMODEL (the table's subject), with the command as changer.
constexpr MessageID kCellsMergedMessage{0xB642};  // cells of the table were merged
constexpr MessageID kCellsUnmergedMessage{0xB643};  // a merged area of the table stands apart again
