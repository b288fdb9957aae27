/*
 * Packs a field name with an optional width and height into keyed text and reads them back. Minus
 * one marks a size as unset: it is left out on writing, and both sizes are reset to it before
 * reading.
 */
#include "TBRulePaginationData.h"

#include "TBStringPairPacker.h"

namespace {

constexpr const char* kFieldNameKey = "FIELDNAME";
constexpr const char* kWidthKey = "WIDTH";
constexpr const char* kHeightKey = "HEIGHT";
const PMReal kUnset(-1.0);

}  // namespace

bool16 TBRulePaginationData::HasSize() const
{
    return fWidth != kUnset && fHeight != kUnset ? kTrue : kFalse;
}

bool16 TBRulePaginationData::GetAsString(PMString& out) const
{
    // Refuses before anything is packed, so `out` keeps its old text.
    if (!TBStringPairPacker::CanPack(fFieldName)) return kFalse;
    TBStringPairPacker packer;
    packer.Pack(kFieldNameKey, fFieldName);
    // The sizes are written independently: width 120 with height -1 writes WIDTH alone of the two,
    // and HasSize is then false.
    if (fWidth != kUnset) packer.Pack(kWidthKey, fWidth);
    if (fHeight != kUnset) packer.Pack(kHeightKey, fHeight);
    out = packer.GetText();
    return kTrue;
}

void TBRulePaginationData::SetFromString(const PMString& in)
{
    const TBStringPairPacker packer(in);
    packer.Unpack(kFieldNameKey, fFieldName);
    // A size that does not read as a number stays unset rather than becoming 0.
    fWidth = kUnset;
    fHeight = kUnset;
    packer.Unpack(kWidthKey, fWidth);
    packer.Unpack(kHeightKey, fHeight);
}
