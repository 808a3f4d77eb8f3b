#pragma once

#include "QVPluginQt/ImportFileOption.h"

#include <QString>
#include <QStringList>

namespace standin {

// A GoZ mesh import record (168 bytes) as the host reads it, by byte offset:
//   40..47  the external file option's integer and flag (and padding)
//   56..62  import mesh, import textures, returned images, diffuse, normal, create as
//           cloth, keep scale ratio (one byte each)
//   64..71  texture width and height (32-bit, little-endian)
//   72      list of returned file names (three-pointer list of wide strings)
//   96..103 split mask and pose option (32-bit, little-endian)
//   104/136 returned diffuse and normal image paths (wide strings)
struct CReceivedGoZMeshOption
{
    // The bytes 40..47, 56..71 and 96..103 as lower-case hex, the three runs
    // separated by "|".
    QString strBytes;
    QStringList kFiles;
    QString strDiffuse;
    QString strNormal;
};

// Reads the record at pOption by the layout above.
CReceivedGoZMeshOption ReadReceivedGoZMeshOption(const QV::CImportExternalFileOption& kOption);

} // namespace standin
