#pragma once
// Asks for a folder.

#include "user/SDKFileChooser.h"

class SDKFolderChooser : public SDKFileChooser {
public:
    SDKFolderChooser() : SDKFileChooser(Kind::kFolder) {}
    // A new folder the dialog proposes, by its name in the folder it opens in: OK on what the
    // dialog offers chooses that folder, whether it exists or not.
    using SDKFileChooser::SetDefaultName;
};
