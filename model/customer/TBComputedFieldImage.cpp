#include "TBComputedFieldImage.h"

#include "ITBField.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBCustomerSpecificUtils.h"
#include "TBError.h"
#include "TBFieldContentContext.h"

#include "base/IDFile.h"
#include "base/PMString.h"
#include "base/RangeData.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "user/CAlert.h"

#include <optional>

ErrorCode TBComputedFieldImage::InsertComputedFieldImage(ITextModel* model, const RangeData& range, ITBProject* project,
                                                         ITBRecord* record, ITBField* field,
                                                         const PMString& command) const
{
    // A half-made inline (a stray frame on the first spread, an empty anchor) would stand in
    // the document unseen: any failure takes the whole insertion back.
    TBAbortableCmdSequenceContext sequence(kFailure);
    try {
        if (!model || !field || !record) throw TBError(__FILE__, __LINE__);
        // While the command's context lives the field reads as what the command computes (a
        // table cell's content), so its picture settings find that image.
        std::optional<TBFieldContentContext> computed;
        if (!command.IsEmpty()) computed.emplace(nullptr, project, record, field, &command);
        IDFile file;
        if (!field->GetImagePath(project, record, file, nullptr, nullptr, nullptr)) throw TBError(__FILE__, __LINE__);
        PMString error;
        TBCustomerSpecificUtils::Corlander_InsertImage(model, RangeData(range.Start(), range.Start()), project, record,
                                                       field, error, &command);
    } catch (const TBError&) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        CAlert::ErrorAlert(PMString("0x53500kTBFailedToInsertInlineErrorKey"));
        return kFailure;
    }
    sequence.SetState(kSuccess);
    return kSuccess;
}

REGISTER_IMPLEMENTATION(TBComputedFieldImage, kTBComputedFieldImageImpl)
