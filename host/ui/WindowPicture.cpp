#include "ui/WindowPicture.h"

#include "DrawPass.h"
#include "UIAccess.h"

#include "drawing/DisplayListRenderer.h"
#include "drawing/IDisplayList.h"
#include "drawing/IGraphicsPort.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"

bool WindowPicture::WritePNG(IControlView* widget, const std::filesystem::path& file, std::string& error,
                             double magnification)
{
    InterfacePtr<IWindow> window(widget, IID_IWINDOW);
    if (!window) {
        InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
        window.reset(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr);
    }
    InterfacePtr<IControlView> root(window, IID_ICONTROLVIEW);
    if (!root || !window->IsOpen()) {
        error = "the widget is in no open window";
        return false;
    }
    // The last draw may have been of a few marked widgets only: the picture needs them all.
    if (!DrawPass::DrawNow(root, nullptr)) {
        error = "the window does not show";
        return false;
    }
    auto pass = QueryApplicationInterface<IDrawPass>();
    IGraphicsPort* port = pass ? pass->GetLastDrawPort(window) : nullptr;
    if (!port) {
        error = "the window has not been drawn";
        return false;
    }
    InterfacePtr<IDisplayList> list(port, IID_IDISPLAYLIST);
    const double scale = ToDouble(window->GetDisplayScale()) * magnification;
    return DisplayListRenderer::WritePNG(list.get(), root->GetBBox(), scale, file, error);
}
