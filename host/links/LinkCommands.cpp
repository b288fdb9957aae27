// The commands that change links (embed, relink, update, restore) and the link facade
// that makes and processes them.

#include "LinkEdits.h"
#include "links/IDataLink.h"
#include "links/ILink.h"
#include "links/ILinkFacade.h"
#include "links/ILinkResource.h"
#include "links/IRestoreLinkCmdData.h"

#include "base/AFile.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <fstream>
#include <iterator>
#include <memory>

namespace {

bool ReadFile(const IDFile& file, std::vector<uint8>* bytes)
{
    std::ifstream in(file.GetPath(), std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

InterfacePtr<ILinkResource> ResourceOf(IDataBase* db, UID linkUID)
{
    InterfacePtr<ILinkManager> manager = LinkEdits::QueryManager(db);
    InterfacePtr<ILink> link(manager ? manager->QueryLink(linkUID) : nullptr);
    return InterfacePtr<ILinkResource>(link && manager ? manager->QueryResource(link->GetResource()) : nullptr);
}

// Keeps a resource's file in the document.
bool Embed(ILinkResource* resource)
{
    IDFile file;
    std::vector<uint8> bytes;
    if (!resource || resource->IsEmbedded() || !resource->GetURI().ToFile(file) || !ReadFile(file, &bytes))
        return false;
    resource->StampFromFile();
    resource->SetEmbeddedData(std::move(bytes), kTrue);
    return true;
}

// Item list: links of one document.
class EmbedLinkCmd : public Command {
public:
    explicit EmbedLinkCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Embed Link"); }
    void Do() override
    {
        const UIDList& links = GetItemListReference();
        if (links.IsEmpty()) return Fail();
        for (int32 i = 0; i < links.Length(); ++i)
            if (!Embed(ResourceOf(links.GetDataBase(), links[i]))) return Fail();
    }
};

// Item list: links of one document; IStringData: the URI.
class RelinkCmd : public Command {
public:
    explicit RelinkCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Relink"); }
    void Do() override
    {
        const UIDList& links = GetItemListReference();
        InterfacePtr<IStringData> uri(this, IID_ISTRINGDATA);
        if (links.IsEmpty() || !uri) return Fail();
        for (int32 i = 0; i < links.Length(); ++i)
            if (!LinkEdits::Relink(links.GetDataBase(), links[i], URI(uri->Get().GetUTF8String()))) return Fail();
    }
};

// Item list: links of one document. Embedded ones are left as they are.
class UpdateLinkCmd : public Command {
public:
    explicit UpdateLinkCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Update Link"); }
    void Do() override
    {
        const UIDList& links = GetItemListReference();
        IDataBase* db = links.GetDataBase();
        InterfacePtr<ILinkManager> manager = LinkEdits::QueryManager(db);
        if (links.IsEmpty() || !manager) return Fail();
        for (int32 i = 0; i < links.Length(); ++i) {
            InterfacePtr<ILink> link(manager->QueryLink(links[i]));
            InterfacePtr<ILinkResource> resource(link ? manager->QueryResource(link->GetResource()) : nullptr);
            if (!resource) return Fail();
            if (resource->IsEmbedded()) continue;
            IDFile file;
            if (resource->GetState() == ILinkResource::kMissing || !resource->GetURI().ToFile(file)) return Fail();
            PMString format;
            if (LinkEdits::TakeImageOfFile(UIDRef(db, link->GetObject()), file, &format)) resource->SetFormatName(format);
            resource->StampFromFile();
        }
    }
};

class RestoreLinkCmdData : public CPMUnknown<IRestoreLinkCmdData> {
public:
    explicit RestoreLinkCmdData(IPMUnknown* boss) : CPMUnknown<IRestoreLinkCmdData>(boss) {}

    void Set(IDataBase* db, UID link, NameInfo* nameInfo, PMString* formatName, uint32 stamp,
             IDataLink::StateType state, int32 flags) override
    {
        fDataBase = db;
        fLink = link;
        fNameInfo.reset(nameInfo);
        fFormatName.reset(formatName);
        fStamp = stamp;
        fState = state;
        fFlags = flags;
    }
    IDataBase* GetDataBase() const override { return fDataBase; }
    UID GetLink() const override { return fLink; }
    const NameInfo* GetNameInfo() const override { return fNameInfo.get(); }
    const PMString* GetFormatName() const override { return fFormatName.get(); }
    uint32 GetStamp() const override { return fStamp; }
    IDataLink::StateType GetState() const override { return fState; }
    int32 GetFlags() const override { return fFlags; }

private:
    IDataBase* fDataBase = nullptr;
    UID fLink;
    std::unique_ptr<NameInfo> fNameInfo;
    std::unique_ptr<PMString> fFormatName;
    uint32 fStamp = 0;
    IDataLink::StateType fState = IDataLink::kNormal;
    int32 fFlags = 0;
};

class RestoreLinkCmd : public Command {
public:
    explicit RestoreLinkCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return FixedName("Restore Link"); }

    void Do() override
    {
        InterfacePtr<IRestoreLinkCmdData> data(this, IID_IRESTORELINKCMDDATA);
        IDataBase* db = data ? data->GetDataBase() : nullptr;
        InterfacePtr<ILinkManager> manager = LinkEdits::QueryManager(db);
        if (!manager || !data->GetNameInfo() || !LinkEdits::IsImportable(data->GetNameInfo()->GetFile())) return Fail();
        const URI uri = URI::FromFile(data->GetNameInfo()->GetFile());

        // A resource is restored in place, with every link of it; a link is relinked alone.
        UIDList links(db);
        UID resource = data->GetLink();
        if (InterfacePtr<ILinkResource>(manager->QueryResource(resource))) {
            manager->GetLinksOfResource(resource, &links);
            InterfacePtr<ILinkResource> restored(manager->QueryResource(resource));
            restored->SetURI(uri);
            restored->SetEmbeddedData({}, kFalse);
            restored->StampFromFile();
            for (int32 i = 0; i < links.Length(); ++i) {
                InterfacePtr<ILink> link(manager->QueryLink(links[i]));
                if (link) LinkEdits::TakeImageOfFile(UIDRef(db, link->GetObject()), data->GetNameInfo()->GetFile());
            }
        } else {
            if (!LinkEdits::Relink(db, data->GetLink(), uri)) return Fail();
            InterfacePtr<ILink> link(manager->QueryLink(data->GetLink()));
            resource = link ? link->GetResource() : kInvalidUID;
        }
        InterfacePtr<ILinkResource> target(manager->QueryResource(resource));
        if (!target) return Fail();
        if (data->GetFormatName() && !data->GetFormatName()->IsEmpty()) target->SetFormatName(*data->GetFormatName());
        if (data->GetStamp() != 0) target->SetStamp(IDTime::FromUnixTime(data->GetStamp()), target->GetStampSize());
        if (data->GetState() == IDataLink::kEmbedded && !target->IsEmbedded() && !Embed(target)) return Fail();
    }
};

class LinkFacade : public CPMUnknown<ILinkFacade> {
public:
    explicit LinkFacade(IPMUnknown* boss) : CPMUnknown<ILinkFacade>(boss) {}

    LinkState GetLinkState(const ILink* link, bool16 = kTrue) const override
    {
        InterfacePtr<ILinkResource> resource = Resource(link);
        return resource ? static_cast<LinkState>(resource->GetState()) : kMissing;
    }

    bool16 CanEmbedLink(const ILink* link) const override
    {
        const LinkState state = GetLinkState(link);
        return state == kNormal || state == kOutOfDate ? kTrue : kFalse;
    }
    ErrorCode EmbedLink(const ILink* link) override
    {
        if (!CanEmbedLink(link)) return kFailure;
        return Process(kEmbedLinkCmdBoss, link);
    }

    bool16 CanRelinkLink(const ILink* link, const URI& uri) const override
    {
        IDFile file;
        return link && ::GetDataBase(link) && uri.ToFile(file) && LinkEdits::IsImportable(file) ? kTrue : kFalse;
    }
    ErrorCode RelinkLink(const ILink* link, const URI& uri) override
    {
        InterfacePtr<ICommand> command(Create(kRelinkCmdBoss, link));
        InterfacePtr<IStringData> data(command, IID_ISTRINGDATA);
        if (!data) return kFailure;
        data->Set(PMString(uri.GetURI(), PMString::kDontTranslateDuringCall));
        return CmdUtils::ProcessCommand(command);
    }

    ErrorCode UpdateLinks(const UIDList& links) override
    {
        if (links.IsEmpty()) return kSuccess;
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kUpdateLinkCmdBoss));
        if (!command) return kFailure;
        command->SetItemList(links);
        return CmdUtils::ProcessCommand(command);
    }

private:
    static InterfacePtr<ILinkResource> Resource(const ILink* link)
    {
        IDataBase* db = ::GetDataBase(link);
        if (!link || !db || !db->IsValidUID(link->GetResource())) return {};
        return InterfacePtr<ILinkResource>(db, link->GetResource(), IID_ILINKRESOURCE);
    }
    static ICommand* Create(ClassID cls, const ILink* link)
    {
        if (!link || !::GetDataBase(link)) return nullptr;
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(cls));
        if (!command) return nullptr;
        command->SetItemList(UIDList(::GetUIDRef(link)));
        return command.forget();
    }
    static ErrorCode Process(ClassID cls, const ILink* link)
    {
        InterfacePtr<ICommand> command(Create(cls, link));
        return command ? CmdUtils::ProcessCommand(command) : kFailure;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(EmbedLinkCmd, kEmbedLinkCmdImpl)
REGISTER_HOST_IMPLEMENTATION(RelinkCmd, kRelinkCmdImpl)
REGISTER_HOST_IMPLEMENTATION(UpdateLinkCmd, kUpdateLinkCmdImpl)
REGISTER_HOST_IMPLEMENTATION(RestoreLinkCmdData, kRestoreLinkCmdDataImpl)
REGISTER_HOST_IMPLEMENTATION(RestoreLinkCmd, kRestoreLinkCmdImpl)
REGISTER_HOST_IMPLEMENTATION(LinkFacade, kLinkFacadeImpl)
