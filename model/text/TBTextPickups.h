#pragma once
// The pickups the text utilities service starts outside a table-cell selection: the
// cell-selection pickup over one table or a whole document (the cell finder), the
// untagged-text pickup that makes records of text stretches, and the customer's product
// table pickup.

#include "ITBTagProcessorFactory.h"
#include "ITBUpdateSuite.h"

#include "base/GridArea.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/RangeData.h"
#include "base/UID.h"

class ITableModel;
class ITBField;
class ITBProject;
class ITBRecord;
class ITextModel;

namespace TBTextPickups {

void DoCellFinder(const UIDRef& document, ITBProject* project, const PMString& fieldNames,
                  const PMString& lookupFieldName, int16 deleteSurroundingText, const PMString& prefix,
                  const PMString& suffix, ITBUpdateSuite::eCellSelectionAffectType mode, const PMString* scriptPath,
                  int16 scriptOncePerTable);
void DoPickUp(ITableModel* table, ITBProject* project, const PMString& fieldNames, const PMString& lookupFieldName,
              int16 deleteSurroundingText, const PMString& prefix, const PMString& suffix,
              ITBUpdateSuite::eCellSelectionAffectType mode);
int16 PickupUntaggedText(ITextModel* story, int32 start, int32 length, ITBProject* project);
// The pieces of `range` between the tables anchored in it, in text order (may be empty).
void CreateRangesAroundTables(ITextModel* story, const RangeData& range, K2Vector<RangeData>& ranges);
// Both markers of the record's field around [start, start + length), the text between them
// written into the field when an updater is given, and the placement counted: 0, else 1 or
// the count's code.
ErrorCode MarkupTextRange(ITextModel* story, int32 start, int32 length, ITBProject* project, ITBRecord* record,
                          ITBField* field, ITBTagProcessorFactory::TextWriteBack* updater);

// The customer's product pages (TBBrightwickPickup.cpp).
void DoBrightwickPickup(const UIDRef& document, ITBProject* project);
void DoBrightwickPickup_SingleTable(ITableModel* table, const GridArea& area, ITBProject* project);
int32 CleanContent(PMString& text);

}  // namespace TBTextPickups
