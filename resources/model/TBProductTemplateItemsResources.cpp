// What a product template's items say of their population, fitting, styles and swatches:
// the names of their attributes and the messages of what goes wrong with them.

#include "TBID.h"
#include "TBResourceParts.h"

namespace {

void AddProductTemplateItemsResources(PlugInResources& r)
{
    AddTBStrings(
        r, {
               {"0x92100kTBPaginationPositionAttributeStringKey", "Position"},
               {"0x92100kTypeAttributeStringKey", "Populate with"},
               {"0x92100kGroupLabelAttributeStringKey", "Group label"},
               {"0x53500kTBScriptTagKey", "Script Tag"},
               {"0x53500kTBPositionCodeErrKey",
                "The position code \"~1\" is not understood: give an index such as 2, a path such as "
                "2:1, or HIGHEST{field} or LOWEST{field}."},
               {"0x53500kTBPositionCodeFieldErrKey",
                "The position code names the field \"~1\", which the "
                "product does not have."},
               {"0x53500kTBAttributeMissingErrKey", "The item has no \"~1\" attribute."},

               {"0x92100kTBAnchorPointStringKey", "Anchor point"},
               {"0x92100kTBTLStringKey", "Top left"},
               {"0x92100kTBTCStringKey", "Top centre"},
               {"0x92100kTBTRStringKey", "Top right"},
               {"0x92100kTBCLStringKey", "Centre left"},
               {"0x92100kTBCStringKey", "Centre"},
               {"0x92100kTBCRStringKey", "Centre right"},
               {"0x92100kTBBLStringKey", "Bottom left"},
               {"0x92100kTBBCStringKey", "Bottom centre"},
               {"0x92100kTBBRStringKey", "Bottom right"},
               {"0x92100kTBMinHeightStringKey", "Minimum depth"},
               {"0x92100kTBMaxHeightStringKey", "Maximum depth"},
               {"0x92100kTBPaginationRoundToNearesetStringKey", "Round depth to the nearest"},
               {"0x92100kFittingAttributeValueFrameWH", "Frame width and depth to its content"},
               {"0x92100kFittingAttributeValueFrameToContent", "Frame to its content"},
               {"0x92100kFittingAttributeValueContentToFrame", "Text to its frame"},
               {"0x92100kFittingAttributeValueFrameWidthToContentWidth", "Frame width to its content"},
               {"0x92100kMinimumTextSizeAttributeStringKey", "Minimum text size"},
               {"0x92100kMaximumTextSizeAttributeStringKey", "Maximum text size"},
               {"0x92100kMinimumTextHScaleAttributeStringKey", "Minimum horizontal scale"},
               {"0x92100kMaximumTextHScaleAttributeStringKey", "Maximum horizontal scale"},
               {"0x53500kTBFittingFieldNotFoundErrKey",
                "The frame's depth or width comes from the field \"~1\", which the product does not have."},
               {"0x53500kTBFittingFieldsEmptyErrKey",
                "The frame's depth is to come from fields, but neither a depth nor a width field is named."},
               {"0x53500kTBFieldValueNotALengthErrKey",
                "The field \"~1\" holds \"~2\", which is no length the frame can take."},
               {"0x53500kTBFittingFailedErrKey", "The frame could not be fitted (~1): ~2"},
               {"0x53500kTBNumberAttributeEmptyErrKey", "The attribute \"~1\" is empty."},
               {"0x53500kTBNumberAttributeTrailingErrKey",
                "The attribute \"~1\" holds \"~2\": there is text after its number."},
               {"0x53500kTBNumberAttributeNotNumberErrKey", "The attribute \"~1\" holds \"~2\", which is no number."},
               {"0x53500kTBRealignPictureErrKey", "The picture could not be put back in place in its frame: ~1"},
               {"0x53500kTBFittingLengthErrKey", "The frame's \"~1\" is \"~2\", which is no length."},
               {"0x53500kTBFittingDepthLimitsErrKey", "The frame's \"~1\" lies below its \"~2\"."},
               {"0x53500kTBObjectStyleNotFoundErrKey",
                "The field \"~2\" names the object style \"~1\", which the document does not have."},
               {"0x53500kTBSwatchNotFoundErrKey",
                "The field \"~2\" names the swatch \"~1\", which the document "
                "does not have and which is no colour value."},
               {"0x53500kTBSwatchNotAppliedErrKey", "The swatch \"~1\" could not be applied: ~2"},
               {"0x53500kTBNoSuchProductGroupErrKey", "The product has no group named \"~1\"."},
               {"0x53500kTBPopulatingTableKey", "Populating table"},
               {"0x53500kTBObjectStyleFieldNotFoundErrKey",
                "The frame takes its object style from the field \"~1\", which the record does not have."},
               {"0x53500kTBSwatchFieldNotFoundErrKey",
                "The frame's \"~2\" names the field \"~1\", which the record does not have."},
               // The decimal symbol of the interface's language, when the system's is not in a measurement.
               {"localizedDecimal", "."},
               {"0x92100kTBApplySwatchStringKey", "Apply swatch"},
               {"0x92100kTBApplySwatchToFrameStringKey", "Apply swatch to frame"},
               {"0x92100kTBApplySwatchToTextStringKey", "Apply swatch to text"},
               {"0x92100kTBApplySwatchToTextStrokeStringKey", "Apply swatch to text stroke"},
               {"0x53500kTBSetPaginationOptionsNothingToSetKey",
                "The pagination options were not set: the command names no data source, or carries no options."},
           });
    for (ErrorStringTable& table : r.fErrorStringTables) {
        if (table.fID != kTBErrorStringTableRsrcID) continue;
        table.fEntries.push_back({kTBPositionCodeErr, "0x53500kTBPositionCodeErrKey"});
        table.fEntries.push_back({kTBPositionCodeFieldErr, "0x53500kTBPositionCodeFieldErrKey"});
        table.fEntries.push_back({kTBAttributeMissingErr, "0x53500kTBAttributeMissingErrKey"});
        table.fEntries.push_back({kTBFittingFieldNotFoundErr, "0x53500kTBFittingFieldNotFoundErrKey"});
        table.fEntries.push_back({kTBFittingFieldsEmptyErr, "0x53500kTBFittingFieldsEmptyErrKey"});
        table.fEntries.push_back({kTBFieldValueNotALengthErr, "0x53500kTBFieldValueNotALengthErrKey"});
        table.fEntries.push_back({kTBFittingFailedErr, "0x53500kTBFittingFailedErrKey"});
        table.fEntries.push_back({kTBNumberAttributeEmptyErr, "0x53500kTBNumberAttributeEmptyErrKey"});
        table.fEntries.push_back({kTBNumberAttributeTrailingErr, "0x53500kTBNumberAttributeTrailingErrKey"});
        table.fEntries.push_back({kTBNumberAttributeNotNumberErr, "0x53500kTBNumberAttributeNotNumberErrKey"});
        table.fEntries.push_back({kTBRealignPictureErr, "0x53500kTBRealignPictureErrKey"});
        table.fEntries.push_back({kTBFittingLengthErr, "0x53500kTBFittingLengthErrKey"});
        table.fEntries.push_back({kTBFittingDepthLimitsErr, "0x53500kTBFittingDepthLimitsErrKey"});
        table.fEntries.push_back({kTBObjectStyleNotFoundErr, "0x53500kTBObjectStyleNotFoundErrKey"});
        table.fEntries.push_back({kTBSwatchNotFoundErr, "0x53500kTBSwatchNotFoundErrKey"});
        table.fEntries.push_back({kTBSwatchNotAppliedErr, "0x53500kTBSwatchNotAppliedErrKey"});
        table.fEntries.push_back({kTBNoSuchProductGroupErr, "0x53500kTBNoSuchProductGroupErrKey"});
        table.fEntries.push_back({kTBObjectStyleFieldNotFoundErr, "0x53500kTBObjectStyleFieldNotFoundErrKey"});
        table.fEntries.push_back({kTBSwatchFieldNotFoundErr, "0x53500kTBSwatchFieldNotFoundErrKey"});
    }
}

}  // namespace

TB_RESOURCE_PART(AddProductTemplateItemsResources)
