#pragma once
// Widget trees from 'VIEW' resources. Each declared widget becomes a boss of its class,
// gets its ID, frame, states and data, then the widgets it holds; DoPostCreate runs once
// a widget and those it holds are made. Widgets made at run time are ordinary bosses of a
// widget class (CreateObject) set up through their interfaces; AddWidget places them.

#include "objectmodel/IDs.h"
#include "objectmodel/Resources.h"
#include "ui/RsrcSpec.h"

#include <string>

class IControlView;
class IDataBase;

class WidgetBuilder {
public:
    // The tree's root (one reference), or null when a class is unknown or has no view.
    // With `db`, the root is an object of that database (the widgets it holds are not).
    static IControlView* BuildTree(const ViewWidget& root, PluginID plugin, RsrcID resource, IDataBase* db = nullptr);
    // The tree of a resource, in the resource's locale or the user interface's; null with
    // `error` naming the resource when the plug-in declares no such tree.
    static IControlView* BuildFromResource(const RsrcSpec& resource, std::string* error = nullptr,
                                           IDataBase* db = nullptr);
};
