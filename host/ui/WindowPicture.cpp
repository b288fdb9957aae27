#include "ui/WindowPicture.h"

#include "DrawPass.h"
#include "UIAccess.h"
#include "WidgetKinds.h"

#include "drawing/DrawingUtils.h"
#include "drawing/IDisplayList.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/PictureCalls.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"
#include "ui/IDropDownListController.h"
#include "ui/IListBoxController.h"
#include "ui/IPanelControlData.h"
#include "ui/IStringListControlData.h"
#include "ui/ITextControlData.h"
#include "ui/ITriStateControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"

#include <algorithm>

namespace {

constexpr double kPictureFontSize = 12;
constexpr double kPictureRowHeight = 20;

// Inside the widget's box only, as the widget would show it.
void PictureText(IGraphicsPort* port, double x, const PMRect& box, const PMString& text)
{
    if (text.IsEmpty()) return;
    const double top = ToDouble(box.Top());
    const double height = std::min(ToDouble(box.Bottom()) - top, kPictureRowHeight);
    port->gsave();
    port->newpath();
    port->rectpath(box.Left(), box.Top(), box.Width(), box.Height());
    port->clip();
    port->setrgbcolor(0, 0, 0);
    port->selectfont(PMString("Sans", PMString::kDontTranslateDuringCall), kPictureFontSize);
    port->show(x, top + (height + kPictureFontSize * 0.7) / 2, text);
    port->grestore();
}

void PictureFrame(IGraphicsPort* port, const PMRect& box)
{
    port->setrgbcolor(0.55, 0.55, 0.55);
    port->setlinewidth(1);
    port->newpath();
    port->rectpath(box.Left() + 0.5, box.Top() + 0.5, box.Width() - 1, box.Height() - 1);
    port->stroke();
}

PMString PictureDisplayText(const IPMUnknown* widget)
{
    InterfacePtr<ITextControlData> text(widget, IID_ITEXTCONTROLDATA);
    return text ? text->GetDisplayString() : PMString();
}

PMString PictureEntry(IStringListControlData* entries, int32 index)
{
    PMString entry = entries->GetString(index);
    if (entry.IsTranslatable()) entry.Translate();
    return entry;
}

// What the host's own widgets show, as a person sees them: their texts, entries and frames.
// Owner-drawn widgets draw themselves in the draw pass.
void PictureHostWidget(IControlView* widget, IGraphicsPort* port)
{
    const PMRect box = widget->GetBBox();
    const double left = ToDouble(box.Left());
    if (WidgetKinds::IsOfClass(widget, kListBoxWidgetBoss)) {
        PictureFrame(port, box);
        InterfacePtr<IStringListControlData> entries(widget, IID_ISTRINGLISTCONTROLDATA);
        InterfacePtr<IListBoxController> list(widget, IID_ILISTBOXCONTROLLER);
        for (int32 i = 0; entries && i < entries->Length(); ++i) {
            const PMRect row(box.Left(), box.Top() + kPictureRowHeight * i, box.Right(),
                             box.Top() + kPictureRowHeight * (i + 1));
            if (row.Bottom() > box.Bottom()) break;
            if (list && list->GetSelected() == i) {
                port->setrgbcolor(0.8, 0.87, 1);
                port->fillrect(row.Left() + 1, row.Top(), row.Width() - 2, row.Height());
            }
            PictureText(port, left + 6, row, PictureEntry(entries, i));
        }
    } else if (WidgetKinds::IsOfClass(widget, kDropDownListWidgetBoss)) {
        PictureFrame(port, box);
        InterfacePtr<IStringListControlData> entries(widget, IID_ISTRINGLISTCONTROLDATA);
        InterfacePtr<IDropDownListController> dropDown(widget, IID_IDROPDOWNLISTCONTROLLER);
        const int32 selected = dropDown ? dropDown->GetSelected() : -1;
        if (entries && selected >= 0 && selected < entries->Length())
            PictureText(port, left + 6, box, PictureEntry(entries, selected));
    } else if (WidgetKinds::IsOfClass(widget, kCheckBoxWidgetBoss) ||
               WidgetKinds::IsOfClass(widget, kRadioButtonWidgetBoss)) {
        const PMRect mark(box.Left(), box.Top() + 4, box.Left() + 12, box.Top() + 16);
        PictureFrame(port, mark);
        InterfacePtr<ITriStateControlData> state(widget, IID_ITRISTATECONTROLDATA);
        if (state && state->IsSelected()) {
            port->setrgbcolor(0, 0, 0);
            port->fillrect(mark.Left() + 3, mark.Top() + 3, 6, 6);
        }
        PictureText(port, left + 18, box, PictureDisplayText(widget));
    } else if (WidgetKinds::IsOfClass(widget, kButtonWidgetBoss) ||
               WidgetKinds::IsOfClass(widget, kCancelButtonWidgetBoss) ||
               WidgetKinds::IsOfClass(widget, kEditBoxWidgetBoss)) {
        PictureFrame(port, box);
        PictureText(port, left + 6, box, PictureDisplayText(widget));
    } else if (WidgetKinds::IsOfClass(widget, kStaticTextWidgetBoss)) {
        PictureText(port, left, box, PictureDisplayText(widget));
    }
}

void PictureHostWidgets(IControlView* widget, IGraphicsPort* port)
{
    if (!widget->IsVisible()) return;
    PictureHostWidget(widget, port);
    InterfacePtr<IPanelControlData> panel(widget, IID_IPANELCONTROLDATA);
    for (int32 i = 0; panel && i < panel->Length(); ++i)
        if (IControlView* child = panel->GetWidget(i)) PictureHostWidgets(child, port);
}

}  // namespace

bool WindowPicture::WritePNG(IControlView* widget, const std::filesystem::path& file, std::string& error,
                             double magnification, bool hostWidgets, std::vector<std::string>* warnings)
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
    InterfacePtr<IDisplayList> drawn(port, IID_IDISPLAYLIST);
    // The picture has a port of its own, so that the window's last draw stays as it was: the
    // host's widgets first, then what the window drew over them.
    InterfacePtr<IGraphicsPort> picture(DrawingUtils::NewRecordingPort());
    InterfacePtr<IDisplayList> list(picture, IID_IDISPLAYLIST);
    if (!drawn || !list) {
        error = "the window's draw cannot be read";
        return false;
    }
    if (hostWidgets) PictureHostWidgets(root, picture);
    for (const IDisplayList::Paint& paint : drawn->GetPaints()) list->AddPaint(paint);
    const double scale = ToDouble(window->GetDisplayScale()) * magnification;
    const PictureCalls* pictures = PictureLibrary::Get(error);
    if (!pictures || !pictures->fWritePNG(list.get(), root->GetBBox(), scale, file, error)) return false;
    const std::u32string missing = pictures->fGetMissingCharacters(list.get());
    if (warnings && !missing.empty())
        warnings->push_back("the window \"" + window->GetTitle().GetUTF8String() +
                            "\" shows characters that no installed font has, drawn as boxes: " +
                            pictures->fDescribe(missing));
    return true;
}
