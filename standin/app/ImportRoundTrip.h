#pragma once

#include <QTextStream>

#include <string>
#include <vector>

namespace standin {

class CStandinHost;

// What the import half of a round trip must have left in the scene.
struct CImportExpectation
{
    // Objects whose mesh the import updated from what ZBrush returned.
    std::vector<std::wstring> kUpdated;
    // Objects the import created from meshes ZBrush returned of its own.
    std::vector<std::wstring> kCreated;
};

// Prints the scene after the import: for each updated object how far its first vertex
// moved from the exported mesh along that vertex's normal, the material channels that
// hold returned images, the objects created, and what is left in the return folder.
// True when every updated object's first vertex moved by the stand-in ZBrush's
// distance along its normal and one of its channels holds a returned image, every
// expected object was created, and the return folder holds no file.
bool PrintImportResult(CStandinHost& kHost, const CImportExpectation& kExpected, QTextStream& kOut);

} // namespace standin
