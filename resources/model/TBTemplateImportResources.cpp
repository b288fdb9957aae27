// Template frames: the service on the utility boss and the messages of its failures.

#include "TBID.h"
#include "TBResourceParts.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddTemplateImportResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBTEMPLATEIMPORT, kTBTemplateImportImpl}}});
    AddTBStrings(r, {
                        {"0x53500kTBTemplateValueErrKey",
                         "The template of the field \"~1\" holds \"~2\", which cannot be read as a value."},
                        {"0x53500kTBTemplateXMLErrKey", "The field's template is not readable XML: ~1"},
                        {"0x53500kTBTemplateStoredXMLErrKey",
                         "A template frame's entry is not readable XML, so it was left as it was: ~1"},
                        {"0x53500kTBTemplateContentXMLErrKey", "The template \"~2\" could not be read: ~1"},
                        {"0x53500kTBTemplateNotAFrameErrKey", "The page item is no template frame."},
                        {"0x53500kTBTemplateDataSourceClosedErrKey",
                         "The data source \"~1\" of the template frame is not open."},
                        {"0x53500kTBTemplateNoTextFrameErrKey", "The page item is no text frame."},
                        // The companion pagination module's attribute that asks for a return
                        // after each snippet of a template frame, and its value that does.
                        {"0x92100kTBImportImportAnchoredOrientationStringKey", "Anchored orientation"},
                        {"0x92100kTBImportImportAnchoredOrientationVertStringKey", "Vertical"},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddTemplateImportResources)
