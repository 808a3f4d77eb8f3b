/*
 * Reads an import record by byte offset instead of by member, so the result shows the layout a
 * host would see. The strings and the list are copied, so the result may outlive the record.
 */
#include "host/ReceivedGoZMeshOption.h"

#include "foundation/Containers.h"

#include <QByteArray>

#include <string>

namespace standin {

namespace {

// nEnd is exclusive: 40 and 48 give bytes 40..47 as 16 digits.
QString Hex(const unsigned char* pBytes, int nFirst, int nEnd)
{
    return QByteArray(reinterpret_cast<const char*>(pBytes) + nFirst, nEnd - nFirst).toHex();
}

} // namespace

CReceivedGoZMeshOption ReadReceivedGoZMeshOption(const QV::CImportExternalFileOption& kOption)
{
    const auto* pBytes = reinterpret_cast<const unsigned char*>(&kOption);
    CReceivedGoZMeshOption kReceived;
    kReceived.strBytes = Hex(pBytes, 40, 48) + "|" + Hex(pBytes, 56, 72) + "|" + Hex(pBytes, 96, 104);
    // The padding byte 45..47 and 63 are not the plug-in's: mask them so that tests
    // compare only fields.
    kReceived.strBytes.replace(10, 6, "xxxxxx");
    // The second run starts at character 17, after 16 digits and the bar, so byte 63 lies seven
    // bytes, or 14 digits, further on.
    kReceived.strBytes.replace(17 + 14, 2, "xx");
    const auto& kFiles = *reinterpret_cast<const KT::CArrayList<std::wstring>*>(pBytes + 72);
    for (const std::wstring& strFile : kFiles)
        kReceived.kFiles << QString::fromStdWString(strFile);
    kReceived.strDiffuse = QString::fromStdWString(*reinterpret_cast<const std::wstring*>(pBytes + 104));
    kReceived.strNormal = QString::fromStdWString(*reinterpret_cast<const std::wstring*>(pBytes + 136));
    return kReceived;
}

} // namespace standin
