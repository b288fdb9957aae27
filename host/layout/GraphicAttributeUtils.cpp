/*
 * Reads stroke properties and graphic attributes straight from a page item, and builds the
 * commands that change them. A reader queries the item's interface and returns kFailure, with the
 * output untouched, when something it needs is missing. A builder creates a command, finds on it
 * the same interface an item would have and puts the new value there, so the items keep their
 * values until the caller runs the command. The two stroke builders share one helper, which also
 * marks the property being set.
 */
#include "layout/IGraphicAttributeUtils.h"
#include "layout/IGraphicAttributes.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class GraphicAttributeUtils : public CPMUnknown<IGraphicAttributeUtils> {
public:
    explicit GraphicAttributeUtils(IPMUnknown* boss) : CPMUnknown<IGraphicAttributeUtils>(boss) {}

    ErrorCode GetStrokeWeight(const UIDRef& item, PMReal* weight) const override
    {
        InterfacePtr<IGraphicStyle> style(item, IID_IGRAPHICSTYLE);
        // Both pointers are tested before the write, so a null `weight` or an item without a
        // graphic style gives kFailure and not a crash.
        if (!style || !weight) return kFailure;
        *weight = style->GetStrokeWeight();
        return kSuccess;
    }

    ErrorCode GetStrokeAlignment(const UIDRef& item, IGraphicStyle::StrokeAlignment* alignment) const override
    {
        InterfacePtr<IGraphicStyle> style(item, IID_IGRAPHICSTYLE);
        if (!style || !alignment) return kFailure;
        *alignment = style->GetStrokeAlignment();
        return kSuccess;
    }

    ICommand* CreateStrokeWeightCmd(const UIDList& items, const PMReal& weight) const override
    {
        // The command's graphic style holds a weight and an alignment together, and the one not
        // set here keeps its default. The 1 marks the weight as the value that counts; the
        // alignment builder passes 2.
        InterfacePtr<ICommand> command(Create(items, 1));
        InterfacePtr<IGraphicStyle> data(command, IID_IGRAPHICSTYLE);
        // On this path the InterfacePtr still owns the command and releases it, so nothing leaks.
        if (!data) return nullptr;
        data->SetStrokeWeight(weight);
        // Gives up the reference without releasing it: the command now belongs to the caller.
        return command.forget();
    }

    ICommand* CreateStrokeAlignmentCmd(const UIDList& items, IGraphicStyle::StrokeAlignment alignment) const override
    {
        InterfacePtr<ICommand> command(Create(items, 2));
        InterfacePtr<IGraphicStyle> data(command, IID_IGRAPHICSTYLE);
        if (!data) return nullptr;
        data->SetStrokeAlignment(alignment);
        return command.forget();
    }

    ErrorCode GetRealAttribute(const UIDRef& item, ClassID attribute, PMReal* value) const override
    {
        InterfacePtr<IGraphicAttributes> attributes(item, IID_IGRAPHICATTRIBUTES);
        // Read into a local first, so `*value` changes only on success. An attribute that is
        // present but holds a UID counts as missing here, since GetReal refuses it.
        PMReal read;
        if (!attributes || !value || !attributes->GetReal(attribute, read)) return kFailure;
        *value = read;
        return kSuccess;
    }

    ErrorCode GetUIDAttribute(const UIDRef& item, ClassID attribute, UID* value) const override
    {
        InterfacePtr<IGraphicAttributes> attributes(item, IID_IGRAPHICATTRIBUTES);
        UID read;
        if (!attributes || !value || !attributes->GetUID(attribute, read)) return kFailure;
        *value = read;
        return kSuccess;
    }

    ICommand* CreateRealAttributeCmd(const UIDList& items, ClassID attribute, const PMReal& value) const override
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kApplyGraphicAttributesCmdBoss, items));
        InterfacePtr<IGraphicAttributes> data(command, IID_IGRAPHICATTRIBUTES);
        if (!data) return nullptr;
        data->SetReal(attribute, value);
        return command.forget();
    }

    // The swatch is not checked here. A UID of another class is accepted now and makes the command
    // fail when it runs.
    ICommand* CreateSwatchAttributeCmd(const UIDList& items, ClassID attribute, UID swatch) const override
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kApplyGraphicAttributesCmdBoss, items));
        InterfacePtr<IGraphicAttributes> data(command, IID_IGRAPHICATTRIBUTES);
        if (!data) return nullptr;
        data->SetUID(attribute, swatch);
        return command.forget();
    }

private:
    // Makes a stroke command for `items` with `which` in its IIntData, or returns null when that
    // interface is absent. The caller takes over the reference.
    static ICommand* Create(const UIDList& items, int32 which)
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetStrokeCmdBoss));
        InterfacePtr<IIntData> mask(command, IID_IINTDATA);
        if (!mask) return nullptr;
        mask->Set(which);
        command->SetItemList(items);
        return command.forget();
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(GraphicAttributeUtils, kGraphicAttributeUtilsImpl)
