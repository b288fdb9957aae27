// The tag toolbox and the field marker service on the utility boss.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"
#include "text/TextCommandHookIDs.h"

namespace {

void AddTagUtilsResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBTAGUTILS, kTBTagUtilsImpl}, {IID_ITBTEXTMARKERS, kTBTextMarkersImpl}}});
    // The text command hooks that keep markers and placed counts right through editing.
    r.fClasses.push_back({kTBTextCommandPreProcessBoss,
                          kInvalidClass,
                          {{IID_IK2SERVICEPROVIDER, kTBTextPreProcessProviderImpl},
                           {IID_ITEXTCOMMANDPREPROCESS, kTBTextPreProcessImpl}}});
    r.fClasses.push_back({kTBTextCommandPostProcessBoss,
                          kInvalidClass,
                          {{IID_IK2SERVICEPROVIDER, kTBTextPostProcessProviderImpl},
                           {IID_ITEXTCOMMANDPOSTPROCESS, kTBTextPostProcessImpl}}});
    // Their suspension, for the code before the field markers that edits tagged text itself.
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBTEXTCOMMANDHOOKS, kTBTextCommandHooksImpl}}});
    // After the field markers' hooks, so that record markers cut what those have widened.
    r.fClasses.push_back({kTBRecordMarkerPreProcessBoss,
                          kInvalidClass,
                          {{IID_IK2SERVICEPROVIDER, kTBRecordMarkerPreProcessProviderImpl},
                           {IID_ITEXTCOMMANDPREPROCESS, kTBRecordMarkerTextCommandPreProcessImpl}}});
    AddTBStrings(r, {
                        {"0x53500kTBFormattingRuleCannotInsertItself",
                         "The formatting rule of the tabular field ~1 would place the field inside itself."},
                        {"0x53500kTBXMLTagsNotUpdatedKey",
                         "The XML elements could not be filled from the record: the document is as it was."},
                        {"0x53500kTBFieldInsideFieldKey",
                         "A field cannot be placed inside the field \"~1\": place it before or after that field."},
                        {"0x53500kTBFormattingRuleNotFoundErrorKey", "The formatting rule \"~1\" was not found."},
                        {"0x53500kTBUnknownFieldNameSpecifiedErrorStringKey",
                         "The record has no field named \"~1\"."},
                        {"0x53500kTBNoFieldsWereReplacedTextKey", "No fields were replaced"},
                        {"0x53500kTBOneFieldWasReplacedTextKey", "One field was replaced"},
                        {"0x53500kTBNFieldsWereReplacedTextKey", " fields were replaced"},
                        {"0x53500kTBReplacedOnDocumentTextKey", " in the document."},
                        {"0x53500kTBSomeFieldsWereOnLockedLayersTextKey",
                         " Some fields are on locked layers and were left as they were."},
                        {"0x53500kTBSearchReplaceDialogTitleText", "Replace Fields"},
                        {"0x53500kTBRemoveFieldMarkersKey", "Remove Field Markers"},
                        {"0x53500kTBRemoveFieldMarkersNoneRemovedKey", "No field markers were removed from the ~1."},
                        {"0x53500kTBRemoveFieldMarkersOneRemovedKey", "One field marker was removed from the ~1."},
                        {"0x53500kTBRemoveFieldMarkersNumberRemovedKey", " field markers were removed from the ~1."},
                        {"0x53500kTBRemoveFieldMarkersDocumentStringKey", "document"},
                        {"0x53500kTBRemoveFieldMarkersBookStringKey", "book"},
                        {"0x53500kTBConvertToFieldSpecifierKey", "Convert to Field Specifiers"},
                        {"0x53500kTBRemoveFieldMarkersLockedLayers",
                         "Some field markers are on locked layers and were left in place."},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddTagUtilsResources)
