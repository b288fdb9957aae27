// The selection suites on the host's selection bosses (the abstract suite on the abstract
// boss, a concrete suite on each concrete boss), the standard and customer auto pickups they make, and
// the names of their undo steps and their questions.

#include "TBID.h"
#include "TBResourceParts.h"

#include "objectmodel/ObjectModelIDs.h"
#include "selection/SelectionIDs.h"

namespace {

void AddSelectionResources(PlugInResources& r)
{
    r.fAddIns.push_back({kAbstractSelectionBoss, {{IID_ITBSELECTIONSUITE, kTBSelectionSuiteASBImpl}}});
    r.fAddIns.push_back({kLayoutSuiteBoss, {{IID_ITBSELECTIONSUITE, kTBLayoutSelectionSuiteCSBImpl}}});
    r.fAddIns.push_back({kTextSuiteBoss, {{IID_ITBSELECTIONSUITE, kTBTextSelectionSuiteCSBImpl}}});
    // Selected cells are served by the text suite too: it reads the table target.
    r.fAddIns.push_back({kTableSuiteBoss, {{IID_ITBSELECTIONSUITE, kTBTextSelectionSuiteCSBImpl}}});
    r.fAddIns.push_back({kDefaultSuiteBoss, {{IID_ITBSELECTIONSUITE, kTBDefaultSelectionSuiteCSBImpl}}});
    // The adoption of the other vendor's catalogue links, for the project's adoption of fields.
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBFOREIGNLINKMIGRATION, kTBForeignLinkMigrationImpl}}});
    r.fClasses.push_back({kTBAutoPickupBoss, kInvalidClass, {{IID_ITBAUTOPICKUP, kTBAutoPickupImpl}}});
    r.fClasses.push_back({kTBKestrelbyAutoPickupBoss, kInvalidClass, {{IID_ITBAUTOPICKUP, kTBKestrelbyAutoPickupImpl}}});
    AddTBStrings(r, {
                        {"0x53500kTBInsertFieldStringKey", "Insert Field"},
                        {"0x53500kTBMarkupFieldTextKey", "Mark Up as Field"},
                        {"0x53500kTBInsertTagStringKey", "Insert Field Specifier"},
                        {"0x53500kTBAutoPickupActionTextKey", "Auto Pickup"},
                        {"0x53500kTBTagFrameAsSpecifierKey", "Tag Frame as Field Specifier"},
                        {"0x53500kTBTagFramesAsSpecifierKey", "Tag Frames as Field Specifiers"},
                        {"0x53500kTBVovoCopyingTextKey", "Copying text"},
                        {"0x53500kTBOperationNotUndoableKey",
                         "This operation cannot be undone. Do you want to continue?"},
                        {"0x53500kTBMissingStyleSheetKey",
                         "The character style \"~1\" of this field is not in the document. Insert the field "
                         "anyway?"},
                        {"0x53500kTBMissingStyleSheetMultiProdKey",
                         "The character style ~1 of the selected fields is not in the document. Go on anyway?"},
                        {"0x53500kTBMissingStyleSheetsMultiProdKey",
                         "The character styles ~1 of the selected fields are not in the document. Go on "
                         "anyway?"},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddSelectionResources)
