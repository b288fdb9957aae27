#pragma once
// The customers' own space analyses, on the utility boss: the space usage report by product
// blocks ("HARTOWE") or by offers ("ZELK") in place of the standard one, and the space each
// notice takes ("DURNAL"). The tag toolbox chooses by the customer-variant setting and
// reaches them here.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBProject;
class PMString;
class UIDRef;

class ITBCustomerSpaceAnalysis : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBCUSTOMERSPACEANALYSIS;

    // Walks the document's stories and frames with the variant's processor and writes its
    // report. False when the variant is none of the two, the reference is no document or the
    // report was not written (a cancelled save included).
    virtual bool16 ReportSpaceUsage(const UIDRef& document, const PMString& variant) = 0;
    // Measures the notices' content in the document and writes each notice's figure, in
    // millimetres with three decimals, into its field `fieldName`, then saves the notices.
    // The notices: `dataSource` itself when its name is "NOTICES" (any case), else its last
    // sub data source of that own name, else `dataSource`. 0 when done (a failed save is
    // shown, not answered); 2, with nothing measured or written, without a document, a data
    // source, the project manager or a way to look for sub data sources.
    virtual int32 ComputeDURNALExtents(const UIDRef& document, ITBProject* dataSource, const PMString& fieldName) = 0;
};
