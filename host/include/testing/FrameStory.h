#pragma once
// The story a text frame shows, for the programs that fill frames built by the stand-in.

#include "database/IDataBase.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"

// One reference on the story of the text frame, or nil for another frame.
inline ITextModel* QueryStoryOfFrame(const UIDRef& frame)
{
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    InterfacePtr<IMultiColumnTextFrame> text(frame.GetDataBase(), data ? data->GetTextContentUID() : kInvalidUID,
                                             IID_IMULTICOLUMNTEXTFRAME);
    return text ? static_cast<ITextModel*>(
                      text->GetTextModelRef().GetDataBase()->Instantiate(text->GetTextModelUID(), IID_ITEXTMODEL))
                : nullptr;
}
