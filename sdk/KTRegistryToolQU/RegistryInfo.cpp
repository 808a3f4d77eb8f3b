/*
 * Returns two fixed names as QString values built from compile-time literals.
 */
#include "KTRegistryToolQU/RegistryInfo.h"

QString CRegistryInfo::CompanyName()
{
    return QStringLiteral("Kestaran");
}

QString CRegistryInfo::ProductName()
{
    return QStringLiteral("Figmora");
}
