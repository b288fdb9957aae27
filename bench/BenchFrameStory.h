#pragma once
// The story a benchmark's text frame shows.

#include "database/IDataBase.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"

// One reference on the story of the text frame, or nil for another frame.
inline ITextModel* QueryStory(const UIDRef& frame)
{
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    InterfacePtr<IMultiColumnTextFrame> text(frame.GetDataBase(), data ? data->GetTextContentUID() : kInvalidUID,
                                             IID_IMULTICOLUMNTEXTFRAME);
    return text ? static_cast<ITextModel*>(
                      text->GetTextModelRef().GetDataBase()->Instantiate(text->GetTextModelUID(), IID_ITEXTMODEL))
                : nullptr;
}
