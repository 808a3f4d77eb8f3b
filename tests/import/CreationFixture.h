#pragma once

#include "import/ReturnFixture.h"

#include "host/HostImage.h"

#include "foundation/AdoptRef.h"

#include <QImage>

// The return base's machine with returned images written as real PNG files, and a
// reading of the records the host received for created objects.
class CreationTest : public ReturnTest
{
protected:
    // A returned image of the return folder: a solid square in the colour.
    static std::wstring WriteReturnedImage(const std::wstring& strName, int nSize = 8, QRgb kColour = 0xff808080)
    {
        const std::wstring strPath = kReturnFolder + strName;
        EXPECT_TRUE(standin::MakeSolidImage(nSize, nSize, kColour).save(Native(strPath), "PNG"));
        return strPath;
    }
    // The fields of a received record: "texture cloth scale pose".
    static QString Fields(const standin::CReceivedGoZMeshOption& kReceived)
    {
        const QStringList kRuns = kReceived.strBytes.split('|');
        if (kRuns.size() != 3)
            return "?";
        return kRuns[1].mid(2, 2) + " " + kRuns[1].mid(10, 2) + " " + kRuns[1].mid(12, 2) + " " + kRuns[2].mid(8, 8);
    }
    standin::CHostObject* Created(const std::wstring& strName) { return Scene().FindObject(strName); }
};
