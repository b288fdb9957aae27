#include "TBDocumentReportTagProcessor.h"

#include "database/IDataBase.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"

IMultiColumnTextFrame* TBDocumentReportTagProcessor::QueryTextFrameContaining(ITextModel* story, int32 index)
{
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
    if (!frames || !companion) return nullptr;
    const int32 frame = companion->GetFrameIndex(index);
    if (frame < 0) return nullptr;
    InterfacePtr<IMultiColumnTextFrame> shown(story->GetUIDRef().GetDataBase(), frames->GetNthFrameUID(frame),
                                              IID_IMULTICOLUMNTEXTFRAME);
    return shown.forget();
}
