#pragma once
// Keeps secrets that the application preferences store (the HTTP and proxy passwords) out
// of the workspace file in clear text. A protected value is an authenticated encryption
// (AES-256-GCM) of the text, written as a marker and hexadecimal digits so that it still
// travels as an ordinary host string.
//
// The key is a setting: SetKey gives it explicitly; without one, a random per-installation
// key is used, kept in the user's preferences folder ("Norvane Software") beside, not in,
// the workspace, readable by the user only. A workspace file alone therefore reveals no
// password. Main thread only.

#include "base/PMString.h"

#include <string>

class TBPasswordProtection {
public:
    // Key material in force from now on; an empty text returns to the per-installation key.
    static void SetKey(const std::string& keyMaterial);

    // The protected form of `clear`. An empty text stays empty. When no key can be had
    // (the per-installation key cannot be made), the answer is empty: a secret is dropped
    // rather than written in clear.
    static PMString Protect(const PMString& clear);
    // The clear text of `stored`. A text without the marker is taken as clear text written
    // before passwords were protected, and answered as it is. A protected value that does
    // not open with the key in force (another installation's, or altered) answers empty.
    static PMString Unprotect(const PMString& stored);
    static bool IsProtected(const PMString& stored);
};
