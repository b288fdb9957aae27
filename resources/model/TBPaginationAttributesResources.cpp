// The values the companion pagination module stores in its page-item attributes belong to
// its key space: its panels show them through these texts, while the plug-ins compare the
// stored values as they stand.

#include "TBResourceParts.h"

namespace {

void AddPaginationAttributesResources(PlugInResources& r)
{
    AddTBStrings(r, {
                        {"0x92100kTypeValueFurniture", "Page furniture"},
                        {"0x92100kFirstLastItemOnPageValueFirstOnPage", "First item on the page"},
                        {"0x92100kFirstLastItemOnPageValueLastOnPage", "Last item on the page"},
                        {"0x92100kFirstLastItemOnPageValueFirstOnSpread", "First item on the spread"},
                        {"0x92100kFirstLastItemOnPageValueLastOnSpread", "Last item on the spread"},
                        {"0x92100kFirstLastItemOnPageValueFirstOnDoc", "First item in the document"},
                        {"0x92100kFirstLastItemOnPageValueLastOnDoc", "Last item in the document"},
                        {"0x92100kTypeValueGroup", "Once per group"},
                        {"0x92100kTypeValueItem", "Once per record"},
                        {"0x92100kPaginateAsValueInline", "Inline"},
                        {"0x92100kPaginateAsValueContents", "Contents"},
                        {"0x92100kTBPaginationReturnAfterInlineYesStringKey", "Yes"},

                        {"0x92100kTBPaginationUpdateFurnitureMenuNameKey", "Update Page Furniture"},
                        {"0x53500kTBRemoveFurnitureStringKey",
                         "Some pages hold their own copies of master furniture. Remove them before the update?"},

                        {"0x92100kFittingAttributeStringKey", "Fitting"},
                        {"0x92100kFittingAttributeValuePageFlow", "Grow and flow down the page"},
                        {"0x92100kFittingAttributeValueFrameDepthToFieldDepth", "Frame depth from a field"},
                        {"0x92100kFittingAttributeValueFrameDepthToContentDepth", "Frame depth to its content"},
                        {"0x92100kFittingFieldStringKey", "Depth field"},
                        {"0x92100kFittingFieldWidthStringKey", "Width field"},
                        {"0x92100kReleaseAnchoredObjectsStringKey", "Release anchored objects"},
                        {"0x92100kReleaseAnchoredObjesctsYesStringKey", "Yes"},
                        {"0x92100kWhenBoxIsEmptyDeleteStringKey", "Delete the frame when it is empty"},
                        {"0x92100kRemoveBlankLinesForEmptyFieldsStringKey", "Remove blank lines of empty fields"},
                        {"0x92100kRemoveBlankLinesForEmptyFieldsYesStringKey", "Yes"},
                        {"0x92100kRemoveBlankLinesForEmptyFieldsNoStringKey", "No"},
                        {"0x92100kStripWhiteSpaceStringKey", "Strip white space"},
                        {"0x92100kStripWhiteSpaceYesStringKey", "Yes"},
                        {"0x92100kUngroupObjectsStringKey", "Ungroup"},
                        {"0x92100kUngroupObjectsYesStringKey", "Yes"},
                        {"0x92100kTBTablePopOptionStringKey", "Table population"},
                        {"0x92100kTBTablePopOptionVStringKey", "Vertical"},
                        {"0x92100kTBTablePopOptionHStringKey", "Horizontal"},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddPaginationAttributesResources)
