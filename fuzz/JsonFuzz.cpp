// The JSON reader and CKTJson: any bytes are read; text that is read is written out,
// and the written text must read again and write out byte for byte the same.

#include "foundation/KTJson.h"

#include "cajun/Reader.h"
#include "cajun/Writer.h"

#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string_view strText(reinterpret_cast<const char*>(pData), nSize);
    json::Object kRoot;
    std::string strError;
    if (json::Reader::Read(kRoot, strText, strError)) {
        std::string strWritten;
        json::Writer::Write(kRoot, strWritten);
        json::Object kAgain;
        if (!json::Reader::Read(kAgain, strWritten, strError))
            std::abort();
        std::string strRewritten;
        json::Writer::Write(kAgain, strRewritten);
        if (strRewritten != strWritten)
            std::abort();
    }

    KT::CKTJson kDocument;
    if (KTOK(kDocument.ParseString(std::string(strText)))) {
        std::string strOut;
        (void)kDocument.ToString(strOut);
        KT::CArrayList<int> kValues;
        (void)kDocument.ReadIntArray("CurrentVersion", kValues);
        (void)kDocument.ReadIntArray("MinVersionRequired", kValues);
    }
    return 0;
}
