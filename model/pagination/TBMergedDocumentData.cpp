// ITBMergedDocumentData on the document (persistent) and on its command. Stream: an int16
// schema written as 1 and not examined, then the twelve settings in declaration order.

#include "ITBMergedDocumentData.h"
#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class TBMergedDocumentData : public CPMUnknown<ITBMergedDocumentData> {
public:
    explicit TBMergedDocumentData(IPMUnknown* boss) : CPMUnknown<ITBMergedDocumentData>(boss) {}

    // Returns kTrue only when the values really changed, so copying equal settings, nil or the
    // object onto itself leaves the document undirtied.
    bool16 CloneData(ITBMergedDocumentData* other) override
    {
        const MergedDocument* p = other ? other->GetMergedDocument() : nullptr;
        if (!p || p == &fData || Equal(*p, fData)) return kFalse;
        // Has to come before the assignment, while fData still holds the old settings.
        PreDirty();
        fData = *p;
        return kTrue;
    }
    // Hands out the live data, not a copy: a write through this pointer goes past the comparison
    // and PreDirty of CloneData. The facade fills a command's settings this way.
    MergedDocument* GetMergedDocument() override { return &fData; }

    void ReadWrite(IPMStream* stream, ImplementationID) override
    {
        if (!stream) return;
        int16 schema = 1;
        stream->XferInt16(schema);
        // A stream that does neither gets the schema number and nothing more.
        if (!stream->IsReading() && !stream->IsWriting()) return;
        // Read aside: a stream that ends early keeps what was held.
        MergedDocument d = fData;
        XferReal(stream, d.fHorizontalGap);
        XferReal(stream, d.fVerticalGap);
        stream->XferInt32(d.fDirection);
        stream->XferInt32(d.fRecordsPagination);
        stream->XferInt32(d.fMaxPagesPerDocument);
        stream->XferInt32(d.fMaxDocuments);
        stream->XferBool(d.fLimitPagesPerDocument);
        stream->XferBool(d.fLimitDocuments);
        stream->XferBool(d.fRemoveEmptyFieldParas);
        stream->XferInt32(d.fMaxRecordsPerDocument);
        stream->XferBool(d.fLimitRecordsPerDocument);
        stream->XferBool(d.fShowReport);
        if (stream->IsReading() && stream->GetStreamState() == IPMStream::kStreamStateGood) fData = d;
    }

private:
    // Serves both directions: the stream either takes the double or replaces it, and the result
    // lands in the working copy of ReadWrite.
    static void XferReal(IPMStream* stream, PMReal& value)
    {
        double real = ToDouble(value);
        stream->XferReal(real);
        value = real;
    }
    // Compares all twelve settings. A setting added to the struct needs a line here too, or
    // CloneData would take a change in it alone for no change.
    static bool Equal(const MergedDocument& a, const MergedDocument& b)
    {
        return a.fHorizontalGap == b.fHorizontalGap && a.fVerticalGap == b.fVerticalGap &&
               a.fDirection == b.fDirection && a.fRecordsPagination == b.fRecordsPagination &&
               a.fMaxPagesPerDocument == b.fMaxPagesPerDocument && a.fMaxDocuments == b.fMaxDocuments &&
               a.fLimitPagesPerDocument == b.fLimitPagesPerDocument && a.fLimitDocuments == b.fLimitDocuments &&
               a.fRemoveEmptyFieldParas == b.fRemoveEmptyFieldParas &&
               a.fMaxRecordsPerDocument == b.fMaxRecordsPerDocument &&
               a.fLimitRecordsPerDocument == b.fLimitRecordsPerDocument && a.fShowReport == b.fShowReport;
    }

    MergedDocument fData;
};

}  // namespace

REGISTER_PERSISTENT_IMPLEMENTATION(TBMergedDocumentData, kTBMergedDocumentDataImpl)
