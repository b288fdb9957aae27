#include "TextModel.h"

#include "AttributeStrand.h"
#include "layout/IFrameList.h"
#include "layout/LayoutIDs.h"

#include "base/IPMStream.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

constexpr textchar kParagraphMark = 0x000D;

}  // namespace

TextModel::TextModel(IPMUnknown* boss) : CPMUnknown<ITextModel>(boss), fText(1, kParagraphMark) {}

int32 TextModel::TotalLength() const
{
    return static_cast<int32>(fText.size());
}

// Only the primary thread is kept so far: it is the whole story.
int32 TextModel::GetPrimaryStoryThreadSpan() const
{
    return TotalLength();
}

int32 TextModel::GetStoryThreadSpan(int32 at, int32* threadStart) const
{
    const bool inside = at >= 0 && at < TotalLength();
    if (threadStart) *threadStart = inside ? 0 : -1;
    return inside ? GetPrimaryStoryThreadSpan() : 0;
}

IFrameList* TextModel::QueryFrameList() const
{
    return static_cast<IFrameList*>(QueryInterface(IID_IFRAMELIST));
}

UIDRef TextModel::GetUIDRef() const
{
    return ::GetUIDRef(this);
}

IPMUnknown* TextModel::QueryStrand(ClassID strand, PMIID iid) const
{
    if (strand != kCharAttrStrandBoss || !fCharStrand.IsValid()) return nullptr;
    IDataBase* db = ::GetDataBase(this);
    if (!db || !db->IsValidUID(fCharStrand)) return nullptr;
    return db->Instantiate(fCharStrand, iid);
}

WideString TextModel::GetText(int32 start, int32 length) const
{
    if (start < 0 || start >= TotalLength() || length <= 0) return WideString();
    return WideString(std::u16string_view(fText).substr(static_cast<size_t>(start), static_cast<size_t>(length)));
}

textchar TextModel::GetChar(int32 at) const
{
    return at >= 0 && at < TotalLength() ? fText[static_cast<size_t>(at)] : textchar(0);
}

bool TextModel::Insert(int32 at, const std::u16string& text)
{
    if (at < 0 || at >= TotalLength()) return false;
    if (text.empty()) return true;
    AttributeStrand* strand = GetCharStrand();
    PreDirty();
    fText.insert(static_cast<size_t>(at), text);
    if (strand) strand->Inserted(at, static_cast<int32>(text.size()));
    return true;
}

bool TextModel::Delete(int32 at, int32 length)
{
    if (at < 0 || length < 0 || at + length > TotalLength() - 1) return false;
    if (length == 0) return true;
    AttributeStrand* strand = GetCharStrand();
    PreDirty();
    fText.erase(static_cast<size_t>(at), static_cast<size_t>(length));
    if (strand) strand->Deleted(at, length);
    return true;
}

void TextModel::Initialize(UID charStrand)
{
    PreDirty();
    fText.assign(1, kParagraphMark);
    fCharStrand = charStrand;
    if (AttributeStrand* strand = GetCharStrand()) strand->Reset(TotalLength());
}

// The strand lives in the same database, which keeps it alive; no reference is kept here.
AttributeStrand* TextModel::GetCharStrand() const
{
    InterfacePtr<IAttributeStrand> strand(static_cast<IAttributeStrand*>(QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    return dynamic_cast<AttributeStrand*>(strand.get());
}

void TextModel::ReadWrite(IPMStream* stream, ImplementationID)
{
    WideString text(fText);
    text.ReadWrite(stream);
    stream->XferReference(fCharStrand);
    if (stream->IsReading()) fText = text.Units();
}

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TextModel, kTextModelImpl)
