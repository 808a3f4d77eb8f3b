#pragma once

#include <QString>

// The maker's registry-information service: the names under which the host keeps its
// registry entries and its Qt settings (organisation and application).
class CRegistryInfo
{
public:
    // "Kestaran".
    static QString CompanyName();
    // "Figmora".
    static QString ProductName();
};
