// The readable name of a banked or live frame, as the versions panel shows it.

#include "TBVersionFrameBank.h"

#include "ITBPageItemData.h"
#include "ITBTextUtils.h"
#include "TBID.h"

#include "layout/IPageItemTypeUtils.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptLabel.h"

#include <string>

namespace {

// The type word of an item that no label, tag or field names: the tests in this order.
const char* KindOf(const UIDRef& item)
{
    Utils<IPageItemTypeUtils> types;
    if (types && types->IsTextFrame(item)) return "Text Frame";
    if (types && types->IsGraphicFrame(item)) return "Graphic Frame";
    if (InterfacePtr<IPMUnknown>(item, IID_IIMAGEPIXELBOUNDS)) return "Graphic Frame";
    if (types && types->IsGroup(item)) return "Group";
    return "Frame";
}

// The names of the fields placed in the item, joined by "-" in the order they were found.
std::string JoinedFieldNames(const UIDRef& item)
{
    Utils<ITBTextUtils> text;
    if (!text) return {};
    K2Vector<PMString> names;
    K2Vector<int32> pages;
    K2Vector<PMRect> bounds;
    text->GetFields2(UIDList(item), names, pages, bounds);
    std::string joined;
    for (size_t i = 2; i < names.size(); i += 3) {
        if (!joined.empty()) joined += "-";
        joined += names[i].GetUTF8String();
    }
    return joined;
}

}  // namespace

void VersionFrame::ExtractFrameName()
{
    const UIDRef& item = fSourceItem;
    InterfacePtr<IScript> script(item, IID_ISCRIPT);
    if (!script) return;
    std::string name;
    if (InterfacePtr<IScriptLabel> label(item, IID_ISCRIPTLABEL); label)
        name = label->GetTag(PMString(IScriptLabel::kDefaultScriptLabelKey, PMString::kDontTranslateDuringCall))
                   .GetUTF8String();
    if (name.empty())
        if (InterfacePtr<ITBPageItemData> data(item, IID_ITBPAGEITEMDATA); data)
            name = data->GetFieldName().GetUTF8String();
    Utils<IPageItemTypeUtils> types;
    if (name.empty() && types && (types->IsTextFrame(item) || types->IsGroup(item))) name = JoinedFieldNames(item);
    if (name.empty()) name = std::string(KindOf(item)) + " [" + std::to_string(item.GetUID().Get()) + "]";
    fName = PMString(name.c_str(), PMString::kDontTranslateDuringCall);
    fName.SetTranslatable(kFalse);
}
