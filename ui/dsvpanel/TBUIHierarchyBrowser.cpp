// The hierarchy browser of a data source panel, in the least form the scroll bar beside it
// needs: its data keeps the offset the bar gives it, and its view says, at that offset, that
// the browser itself is not there yet. The bar is the one the panel's resources place under
// kTBUIHierarchyBrowserScrollBarID.

#include "TBUIHierarchyBrowser.h"
#include "ITBUIHierarchyData.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "TBUIID.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IViewPort.h"
#include "drawing/StringUtils.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "ui/AGMGraphicsContext.h"
#include "ui/DVControlView.h"
#include "ui/IControlView.h"

namespace {

class TBUIHierarchyData : public CPMUnknown<ITBUIHierarchyData> {
public:
    explicit TBUIHierarchyData(IPMUnknown* boss) : CPMUnknown<ITBUIHierarchyData>(boss) {}
    void SetScrollOffset(int32 offset) override { fOffset = offset; }
    int32 GetScrollOffset() const override { return fOffset; }
    ErrorCode RedrawBrowser() override
    {
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        if (!view) return kFailure;
        view->ForceRedraw(nullptr, kTrue);
        return kSuccess;
    }

private:
    int32 fOffset = 0;
};

class TBUIHierarchyDataAdaptor : public CPMUnknown<ITBUIHierarchyDataAdaptor> {
public:
    explicit TBUIHierarchyDataAdaptor(IPMUnknown* boss) : CPMUnknown<ITBUIHierarchyDataAdaptor>(boss) {}
    WidgetID GetScrollBarWidgetID() const override { return kTBUIHierarchyBrowserScrollBarID; }
};

class TBUIHierarchyBrowserView : public DVControlView {
public:
    explicit TBUIHierarchyBrowserView(IPMUnknown* boss) : DVControlView(boss) {}
    void Draw(IViewPort* viewPort, const RectRegion* updateRegion) override
    {
        InterfacePtr<IGraphicsPort> port(viewPort, IID_IGRAPHICSPORT);
        InterfacePtr<ITBUIHierarchyData> data(this, IID_ITBUIHIERARCHYDATA);
        InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
        InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
        if (!port || !data || !fonts || !palette) return;
        AGMGraphicsContext context(viewPort, this, updateRegion);
        const PMRect box = GetBBox();
        const PMString text("TBUIHierarchyBrowser is not available yet", PMString::kDontTranslateDuringCall);
        // Text baselines sit 6 units above the bottom of a 20-unit line.
        StringUtils::PMDrawString(&context, PMPoint(box.Left() + 4, box.Top() + 14 + data->GetScrollOffset()), text,
                                  fonts->GetFont(), palette->GetTextColorID());
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBUIHierarchyData, kTBUIHierarchyDataImpl)
REGISTER_IMPLEMENTATION(TBUIHierarchyDataAdaptor, kTBUIHierarchyDataAdaptorImpl)
REGISTER_IMPLEMENTATION(TBUIHierarchyBrowserView, kTBUIHierarchyBrowserViewImpl)
