// The hierarchy browser's view, in its least form: it says, at the offset the scroll bar
// gave the browser's data, that the browser itself is not there yet.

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
        StringUtils::PMDrawString(&context, PMPoint(box.Left() + 4 + data->GetHorizontalOffset(), box.Top() + 14), text,
                                  fonts->GetFont(), palette->GetTextColorID());
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBUIHierarchyBrowserView, kTBUIHierarchyBrowserViewImpl)
