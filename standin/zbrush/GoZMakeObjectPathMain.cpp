// GoZMakeObjectPath.exe: the host's object-path program, started after the plug-in
// wrote the object list. It turns the list into GoZ's own object-path file,
// "<Pixologic>\GoZBrush\GoZ_ObjectPath.txt": one line per entry, the entry's path with
// ".GoZ". It records its run first and always exits with 0.

#include "GoZExchange.h"
#include "RunRecord.h"

#include "win32/PathMapper.h"

int main(int argc, char** argv)
{
    RecordRun(argc, argv);
    std::string strText;
    for (const std::wstring& strEntry : zbrush::ReadObjectList())
        strText += win32::ToUtf8(strEntry) + ".GoZ\n";
    (void)zbrush::WriteBytes(zbrush::PixologicFolder() + L"GoZBrush\\GoZ_ObjectPath.txt", strText);
    return 0;
}
