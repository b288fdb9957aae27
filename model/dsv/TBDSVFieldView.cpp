/*
 * Implements one column as a small reference-counted object that can be copied, compared and
 * stored as a stream or as XML. The force-invisible flag is copied by Clone, but Compare ignores
 * it and neither stored form holds it.
 */
#include "TBDSVFieldView.h"

#include "ITBXMLClassMapper.h"
#include "base/IPMStream.h"

namespace {

constexpr int16 kFieldViewStreamVersion = 1;

}  // namespace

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
    // The count starts at 0, so a new column needs an AddRef before its first Release; the Release
    // that brings it back to 0 deletes it.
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

bool16 TBDSVFieldView::Compare(const ITBDSVFieldView* other, bool16 compareWidths) const
{
    if (!other) return kFalse;
    if (other->GetName() != fName) return kFalse;
    // Both flags are reduced to kTrue or kFalse first, so that two different non-zero values count
    // as equal.
    if ((other->GetVisibleFlag() ? kTrue : kFalse) != (fVisible ? kTrue : kFalse)) return kFalse;
    if (compareWidths && other->GetWidth() != fWidth) return kFalse;
    return kTrue;
}

void TBDSVFieldView::ReadWrite(IPMStream* stream)
{
    // The same calls read and write, so their order is the stream format: version, name, visible,
    // width, reserved.
    int16 version = kFieldViewStreamVersion;
    stream->XferInt16(version);
    fName.ReadWrite(stream);
    // The flag travels as 0 or 1 in a local, which is turned back into fVisible only when reading.
    int16 visible = fVisible ? 1 : 0;
    stream->XferInt16(visible);
    stream->XferInt32(fWidth);
    stream->XferInt16(fReserved);
    if (!stream->IsReading()) return;
    fName.SetTranslatable(kFalse);
    fVisible = visible ? kTrue : kFalse;
}

void TBDSVFieldView::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper) return;
    mapper->ReadWriteAttribute(mapper->Normalize("fName"), fName, kTrue, kFalse);
    mapper->ReadWriteAttribute(mapper->Normalize("fVisible"), fVisible, kTrue);
    mapper->ReadWriteAttribute(mapper->Normalize("fWidth"), fWidth, kTrue);
    if (mapper->IsReading()) fName.SetTranslatable(kFalse);
}
