#include "testing/TestAttributes.h"

#include "objectmodel/ObjectModel.h"
#include "text/FormattingAttrIDs.h"
#include "text/ITextAttrRealNumber.h"
#include "text/ITextAttrString.h"
#include "text/ITextAttrUID.h"
#include "text/TextIDs.h"

namespace {

template <class I, class V>
InterfacePtr<IPMUnknown> Make(ClassID cls, const V& value)
{
    InterfacePtr<I> attribute(static_cast<I*>(CreateObject(cls, I::kDefaultIID)));
    if (!attribute) return {};
    attribute->Set(value);
    return InterfacePtr<IPMUnknown>(attribute, IID_IBOSS);
}

}  // namespace

namespace TestAttributes {

InterfacePtr<IPMUnknown> PointSize(PMReal points)
{
    return Make<ITextAttrRealNumber>(kTextAttrPointSizeBoss, points);
}

InterfacePtr<IPMUnknown> PairKern(PMReal value)
{
    return Make<ITextAttrRealNumber>(kTextAttrPairKernBoss, value);
}

InterfacePtr<IPMUnknown> HorizontalScale(PMReal percent)
{
    return Make<ITextAttrRealNumber>(kTextAttrHorizontalScaleBoss, percent);
}

InterfacePtr<IPMUnknown> Leading(PMReal points)
{
    return Make<ITextAttrRealNumber>(kTextAttrLeadingBoss, points);
}

InterfacePtr<IPMUnknown> FillColor(UID swatch)
{
    return Make<ITextAttrUID>(kTextAttrColorBoss, swatch);
}

InterfacePtr<IPMUnknown> FontStyle(const PMString& style)
{
    return Make<ITextAttrString>(kTextAttrFontStyleBoss, style);
}

}  // namespace TestAttributes
