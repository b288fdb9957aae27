#pragma once
// Asks for a folder.

#include "user/SDKFileChooser.h"

class SDKFolderChooser : public SDKFileChooser {
public:
    SDKFolderChooser() : SDKFileChooser(Kind::kFolder) {}
};
