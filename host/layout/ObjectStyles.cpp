// Object styles of documents and the commands that make and apply them.

#include "layout/IObjectStyle.h"

#include "GraphicAttributesStream.h"

#include "base/IPMStream.h"
#include "base/K2Vector.h"
#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>

namespace {

class ObjectStyle : public CPMUnknown<IObjectStyle> {
public:
    explicit ObjectStyle(IPMUnknown* boss) : CPMUnknown<IObjectStyle>(boss) {}

    const PMString& GetFullName() const override { return fName; }
    const std::map<uint32, IGraphicAttributes::Value>& GetAttributes() const override { return fAttributes; }
    void Set(const PMString& fullName, const std::map<uint32, IGraphicAttributes::Value>& attributes) override
    {
        PreDirty();
        fName = fullName;
        fAttributes = attributes;
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        fName.ReadWrite(stream);
        GraphicAttributesStream::Xfer(stream, fAttributes);
    }

private:
    PMString fName;
    std::map<uint32, IGraphicAttributes::Value> fAttributes;
};

class ObjectStyleList : public CPMUnknown<IObjectStyleList> {
public:
    explicit ObjectStyleList(IPMUnknown* boss) : CPMUnknown<IObjectStyleList>(boss) {}

    int32 GetStyleCount() const override { return fStyles.Length(); }
    UID GetNthStyleUID(int32 n) const override { return n >= 0 && n < fStyles.Length() ? fStyles[n] : kInvalidUID; }
    void AppendStyle(UID style) override
    {
        PreDirty();
        fStyles.push_back(style);
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 count = fStyles.Length();
        stream->XferInt32(count);
        if (stream->IsReading()) fStyles.assign(static_cast<size_t>(std::max(count, 0)), kInvalidUID);
        for (UID& uid : fStyles) stream->XferReference(uid);
    }

private:
    K2Vector<UID> fStyles;
};

void Fail()
{
    ErrorUtils::PMSetGlobalErrorCode(kFailure);
}

class NewObjectStyleCmd : public Command {
public:
    explicit NewObjectStyleCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("New Object Style", PMString::kDontTranslateDuringCall); }
    void Do() override
    {
        InterfacePtr<IStringData> name(this, IID_ISTRINGDATA);
        InterfacePtr<IGraphicAttributes> attributes(this, IID_IGRAPHICATTRIBUTES);
        const UIDList& items = GetItemListReference();
        IDataBase* db = items.GetDataBase();
        InterfacePtr<IObjectStyleList> list(db, items.IsEmpty() ? kInvalidUID : items[0], IID_IOBJECTSTYLELIST);
        if (!name || !attributes || !list || name->Get().IsEmpty()) return Fail();
        for (int32 i = 0; i < list->GetStyleCount(); ++i) {
            InterfacePtr<IObjectStyle> other(db, list->GetNthStyleUID(i), IID_IOBJECTSTYLE);
            if (other && other->GetFullName() == name->Get()) return Fail();
        }
        const UID made = db->NewUID(kObjectStyleBoss);
        InterfacePtr<IObjectStyle> style(db, made, IID_IOBJECTSTYLE);
        if (!style) return Fail();
        style->Set(name->Get(), attributes->GetAll());
        list->AppendStyle(made);
        SetItemList(UIDList(UIDRef(db, made)));
    }
};

class ApplyObjectStyleCmd : public Command {
public:
    explicit ApplyObjectStyleCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Apply Object Style", PMString::kDontTranslateDuringCall); }
    void Do() override
    {
        InterfacePtr<IUIDData> which(this, IID_IUIDDATA);
        const UIDList& items = GetItemListReference();
        const UIDRef styleRef = which ? which->Get() : UIDRef::gNull;
        InterfacePtr<IObjectStyle> style(styleRef, IID_IOBJECTSTYLE);
        if (!style || items.IsEmpty() || styleRef.GetDataBase() != items.GetDataBase()) return Fail();
        for (int32 i = 0; i < items.Length(); ++i)
            if (!InterfacePtr<IGraphicAttributes>(items.GetRef(i), IID_IGRAPHICATTRIBUTES)) return Fail();
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IGraphicAttributes> target(items.GetRef(i), IID_IGRAPHICATTRIBUTES);
            for (const auto& [attribute, value] : style->GetAttributes()) {
                if (value.fIsUID)
                    target->SetUID(ClassID(attribute), value.fUID);
                else
                    target->SetReal(ClassID(attribute), value.fReal);
            }
            target->SetUID(kAppliedObjectStyleAttrBoss, styleRef.GetUID());
        }
    }
};

}  // namespace

namespace ObjectStyleUtils {

ICommand* CreateNewObjectStyleCmd(const UIDRef& document, const PMString& fullName,
                                  const std::map<uint32, IGraphicAttributes::Value>& attributes)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewObjectStyleCmdBoss, UIDList(document)));
    InterfacePtr<IStringData> name(command, IID_ISTRINGDATA);
    InterfacePtr<IGraphicAttributes> data(command, IID_IGRAPHICATTRIBUTES);
    if (!name || !data) return nullptr;
    name->Set(fullName);
    for (const auto& [attribute, value] : attributes) {
        if (value.fIsUID)
            data->SetUID(ClassID(attribute), value.fUID);
        else
            data->SetReal(ClassID(attribute), value.fReal);
    }
    return command.forget();
}

ICommand* CreateApplyObjectStyleCmd(const UIDList& items, const UIDRef& style)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kApplyObjectStyleCmdBoss, items));
    InterfacePtr<IUIDData> which(command, IID_IUIDDATA);
    if (!which) return nullptr;
    which->Set(style);
    return command.forget();
}

}  // namespace ObjectStyleUtils

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(ObjectStyle, kObjectStyleImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(ObjectStyleList, kObjectStyleListImpl)
REGISTER_HOST_IMPLEMENTATION(NewObjectStyleCmd, kNewObjectStyleCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ApplyObjectStyleCmd, kApplyObjectStyleCmdImpl)
