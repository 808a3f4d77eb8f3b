/*
 * Turns a raw version text into a record and a record into a tag: "Beta 2024 R1" gives year 2024,
 * the beta mark and the tag "2024_Beta".
 */
#include "ZBrushInstallation.h"

#include "ZBrushDiscovery.h"

ZBrushInstallation MakeZBrushInstallation(std::wstring strLocation, std::wstring strVersion)
{
    ZBrushInstallation kInstallation;
    kInstallation.Year = VersionTagYear(NormalizeZBrushVersion(strVersion));
    kInstallation.IsBeta = strVersion.find(L"Beta") != std::wstring::npos;
    // The moves come last because Year and IsBeta are computed from strVersion.
    kInstallation.Location = std::move(strLocation);
    kInstallation.Version = std::move(strVersion);
    return kInstallation;
}

std::wstring ZBrushVersionTag(const ZBrushInstallation& kInstallation)
{
    std::wstring strTag = NormalizeZBrushVersion(kInstallation.Version);
    if (kInstallation.IsBeta)
        strTag += L"_Beta";
    return strTag;
}
