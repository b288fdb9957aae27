/*
 * Keeps an ordered list of text tags and exchanges it with XML, either through a mapper the caller
 * supplies or through a file of its own. LoadTags and SaveTags build a parser and a mapper around
 * the root "texttags" and leave the content to ReadWriteXML, which gives each tag a "texttag"
 * child. Loading goes through a second collection, whose list is swapped in only once the whole
 * file has been read.
 */
#include "TBTextTagCollection.h"

#include "ITBClassFactory.h"
#include "ITBTextTag.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBRefCountedPtr.h"
#include "TBUntranslatable.h"
#include "TBXMLClassMapper.h"
#include "TBXMLHelpers.h"
#include "base/IDFile.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

#include <filesystem>
#include <utility>
#include <system_error>

REGISTER_IMPLEMENTATION(TBTextTagCollection, kTBTextTagCollectionImpl)

namespace {

// The message is copied because it arrives const and has to be marked not translatable before it
// is shown.
void ShowError(const PMString& message, bool16 showErrors)
{
    if (!showErrors || message.IsEmpty()) return;
    PMString shown(message);
    shown.SetTranslatable(kFalse);
    CAlert::ErrorAlert(shown);
}

}  // namespace

TBTextTagCollection::TBTextTagCollection(IPMUnknown* boss) : CPMUnknown<ITBTextTagCollection>(boss) {}

TBTextTagCollection::~TBTextTagCollection() = default;

int32 TBTextTagCollection::CountTags() const
{
    return fTags.Length();
}

// Negative indexes are caught before the cast, which would turn -1 into 4294967295. Clone and
// Compare use the result without releasing it: the pointer is borrowed from the list.
ITBTextTag* TBTextTagCollection::GetNthTag(int32 index) const
{
    return index < 0 ? nullptr : fTags.GetAt(static_cast<uint32>(index));
}

// Appending does not check for duplicate names, so with two tags of one name the earlier one is
// returned.
ITBTextTag* TBTextTagCollection::GetByTagName(const PMString& name) const
{
    for (int32 i = 0; i < fTags.Length(); ++i) {
        ITBTextTag* tag = fTags.GetAt(static_cast<uint32>(i));
        if (tag && tag->GetTagName() == name) return tag;
    }
    return nullptr;
}

void TBTextTagCollection::RemoveTag(int32 index)
{
    if (index >= 0) fTags.Remove(static_cast<uint32>(index));
}

void TBTextTagCollection::ClearTags()
{
    fTags.EmptyList();
}

void TBTextTagCollection::AppendTag(ITBTextTag* tag)
{
    if (tag) fTags.Append(tag);
}

void TBTextTagCollection::Clone(const ITBTextTagCollection* other)
{
    // Cloning a collection onto itself would clear the source before it is read.
    if (!other || other == this) return;
    Utils<ITBClassFactory> factory;
    if (!factory) return;
    ClearTags();
    for (int32 i = 0; i < other->CountTags(); ++i) {
        TBRefCountedPtr<ITBTextTag> copy(factory->NewTextTag(), kTrue);
        copy->CopyFrom(other->GetNthTag(i));
        // The list holds its own reference, so the tag outlives `copy`, which goes at the end of
        // this round.
        AppendTag(copy.get());
    }
}

// Order counts: the same tags in another order are not equal. The timestamp is not compared.
bool16 TBTextTagCollection::Compare(const ITBTextTagCollection* other) const
{
    if (!other || other->CountTags() != CountTags()) return kFalse;
    for (int32 i = 0; i < CountTags(); ++i) {
        const ITBTextTag* mine = GetNthTag(i);
        if (!mine || !mine->IsEqual(other->GetNthTag(i))) return kFalse;
    }
    return kTrue;
}

// The result is kTrue on every path that returns, so it does not tell a caller whether something
// was read or written.
bool16 TBTextTagCollection::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper || !mapper->GetNode()) return kTrue;
    Utils<ITBClassFactory> factory;
    if (!factory) return kTrue;
    const PMString tagName = Untranslatable("texttag");
    if (mapper->IsWriting()) {
        ITBXMLNode* node = mapper->GetNode();
        // Without this, writing twice to one node would leave the tags of both passes in it.
        node->RemoveAllChildren();
        for (int32 i = 0; i < fTags.Length(); ++i) {
            TBRefCountedPtr<ITBXMLClassMapper> child(
                factory->NewXMLClassMapper(node->NewChild(tagName), ITBXMLClassMapper::eWrite), kTrue);
            fTags.GetAt(static_cast<uint32>(i))->ReadWriteXML(child.get());
        }
        return kTrue;
    }
    if (!mapper->IsReading()) return kTrue;
    TBRefCountedList<ITBXMLClassMapper> children;
    mapper->ReadCollectionOf(children, tagName, 0, 0x7FFFFFFF);
    // Cleared only after the children are collected. A rule violation thrown by a single tag below
    // still leaves a partly filled list, which is why LoadTags reads into a separate collection.
    ClearTags();
    for (int32 i = 0; i < children.Length(); ++i) {
        TBRefCountedPtr<ITBTextTag> tag(factory->NewTextTag(), kTrue);
        tag->ReadWriteXML(children.GetAt(static_cast<uint32>(i)));
        AppendTag(tag.get());
    }
    return kTrue;
}

// A path that is no regular file gives kFalse without a message, even with `showErrors` set. The
// error_code overload is used so that a file system error does not throw.
bool16 TBTextTagCollection::LoadTags(const IDFile& file, bool16 showErrors)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file.GetPath(), error)) return kFalse;
    InterfacePtr<ITBXMLParser> parser(NewParser());
    Utils<ITBClassFactory> factory;
    if (!parser || !factory) return kFalse;
    parser->ResetRoot();
    // A file that does not parse, or a tag that breaks a rule, leaves the tags as they
    // were: half a file read would pass for the whole.
    if (!parser->ParseFile(file, 0, nullptr, kFalse, nullptr)) {
        PMString reason;
        parser->GetErrorString(reason);
        ShowError(reason, showErrors);
        return kFalse;
    }
    InterfacePtr<ITBTextTagCollection> read(
        static_cast<ITBTextTagCollection*>(CreateObject(kTBTextTagCollectionBoss, IID_ITBTEXTTAGCOLLECTION)));
    if (!read) return kFalse;
    try {
        TBRefCountedPtr<ITBXMLClassMapper> mapper(
            factory->NewXMLClassMapper(parser, Untranslatable("texttags"), ITBXMLClassMapper::eRead), kTrue);
        read->ReadWriteXML(mapper.get());
    } catch (const TBXMLClassMapper::RuleViolationException& violation) {
        ShowError(violation.GetMessage(), showErrors);
        return kFalse;
    }
    auto* tags = dynamic_cast<TBTextTagCollection*>(read.get());
    if (!tags) return kFalse;
    // The former tags move into `read` and are released with it. The timestamp of this collection
    // stays as it was.
    std::swap(fTags, tags->fTags);
    return kTrue;
}

// Builds a fresh XML tree for each call; the result is that of writing the file.
bool16 TBTextTagCollection::SaveTags(const IDFile& file)
{
    InterfacePtr<ITBXMLParser> parser(NewParser());
    Utils<ITBClassFactory> factory;
    if (!parser || !factory) return kFalse;
    parser->ResetRoot();
    TBRefCountedPtr<ITBXMLClassMapper> mapper(
        factory->NewXMLClassMapper(parser, Untranslatable("texttags"), ITBXMLClassMapper::eWrite), kTrue);
    ReadWriteXML(mapper.get());
    return parser->WriteToFile(file, nullptr);
}
