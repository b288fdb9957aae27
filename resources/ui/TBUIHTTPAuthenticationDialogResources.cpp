// The HTTP authentication dialog (440): its layout. Each group's boxes sit in two containers
// that its check box enables; the passwords are masked.

#include "TBUIID.h"
#include "TBUILayoutWidgets.h"
#include "TBUIResources.h"
#include "ui/UIIDs.h"

namespace {

// A container at (left, top) of a label and its box, `boxClass` 200 wide.
ViewWidget HTTPAuthLabelledBox(const WidgetID& container, const WidgetID& box, ClassID boxClass, double left,
                               double top, const char* label)
{
    ViewWidget group = LayoutWidget(kGenericPanelWidgetBoss, container.Get(), left, top, left + 330, top + 24);
    group.fChildren = {LayoutWidget(kStaticTextWidgetBoss, 0, 0, 2, 110, 22, label),
                       LayoutWidget(boxClass, box.Get(), 120, 0, 320, 22)};
    return group;
}

}  // namespace

std::vector<ViewResource> TBUIHTTPAuthenticationDialogViews()
{
    ViewWidget dialog = LayoutWidget(kTBUIHTTPAuthenticationDialogBoss, 0xa4300 + 440, 0, 0, 380, 300,
                                     "0x53500kTBHTTPAuthenticationDialogTitleKey");
    // The proxy's login is one container: the address is the first, the login the second.
    ViewWidget proxyLogin =
        LayoutWidget(kGenericPanelWidgetBoss, kTBUIHTTPAuthProxyPanel2WidgetID.Get(), 20, 200, 350, 252);
    proxyLogin.fChildren = {
        LayoutWidget(kStaticTextWidgetBoss, 0, 0, 2, 110, 22, "0x53500kTBUserNameStringKey"),
        LayoutWidget(kEditBoxWidgetBoss, kTBUIHTTPAuthProxyUserNameWidgetID.Get(), 120, 0, 320, 22),
        LayoutWidget(kStaticTextWidgetBoss, 0, 0, 30, 110, 50, "0x53500kTBPasswordStringKey"),
        LayoutWidget(kPasswordEditBoxWidgetBoss, kTBUIHTTPAuthProxyPasswordWidgetID.Get(), 120, 28, 320, 50),
    };
    dialog.fChildren = {
        LayoutWidget(kCheckBoxWidgetBoss, kTBUIHTTPAuthUseAuthenticationWidgetID.Get(), 10, 10, 360, 30,
                     "0x53500kTBUseHTTPAuthenticationKey"),
        HTTPAuthLabelledBox(kTBUIHTTPAuthAuthenticationPanelWidgetID, kTBUIHTTPAuthUserNameWidgetID,
                            kEditBoxWidgetBoss, 20, 36, "0x53500kTBUserNameStringKey"),
        HTTPAuthLabelledBox(kTBUIHTTPAuthAuthenticationPanel2WidgetID, kTBUIHTTPAuthPasswordWidgetID,
                            kPasswordEditBoxWidgetBoss, 20, 66, "0x53500kTBPasswordStringKey"),
        LayoutWidget(kCheckBoxWidgetBoss, kTBUIHTTPAuthUseProxyWidgetID.Get(), 10, 140, 360, 160,
                     "0x53500kTBUseProxyKey"),
        HTTPAuthLabelledBox(kTBUIHTTPAuthProxyPanelWidgetID, kTBUIHTTPAuthProxyAddressWidgetID, kEditBoxWidgetBoss,
                            20, 168, "0x53500kTBAddressStringKey"),
        proxyLogin,
        LayoutOKCancel(false, 190, 268),
        LayoutOKCancel(true, 280, 268),
    };
    return {{kTBUIHTTPAuthenticationDialogRsrcID, "", dialog}};
}
