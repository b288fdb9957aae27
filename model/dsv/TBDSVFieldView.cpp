#include "TBDSVFieldView.h"

void TBDSVFieldView::SetName(const PMString& name)
{
    fName = name;
    fName.SetTranslatable(kFalse);
}

ITBDSVFieldView* TBDSVFieldView::AddRef()
{
    ++fRefCount;
    return this;
}

void TBDSVFieldView::Release()
{
    if (--fRefCount == 0) delete this;
}

void TBDSVFieldView::Clone(const ITBDSVFieldView* other)
{
    if (!other || other == this) return;
    fWidth = other->GetWidth();
    SetName(other->GetName());
    fVisible = other->GetVisibleFlag();
    fForceInvisible = other->GetForceInvisible();
}
