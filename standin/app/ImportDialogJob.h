#pragma once

#include "ImportRoundTrip.h"

class QTextStream;

namespace standin {

class CDialogPictures;
class CStandinHost;

// Reports the return dialogs the plug-in shows when GoZ data comes back: from
// construction on, each dialog made modal and shown is printed (for the import
// dialog its rows: name, action, target, mesh, count, texture, size, and the state of
// its option controls) and pictured; then the import dialog's Import button is
// pressed (the import runs, and the job tells whether the dialog hid after it), any
// other return dialog is closed with its Cancel button.
class CImportDialogJob
{
public:
    CImportDialogJob(CStandinHost& kHost, CDialogPictures& kPictures, QTextStream& kOut);
    ~CImportDialogJob();
    CImportDialogJob(const CImportDialogJob&) = delete;
    CImportDialogJob& operator=(const CImportDialogJob&) = delete;

    // Lets queued events run until a return dialog was reported since the last wait or
    // nMilliseconds passed; whether one was.
    bool WaitForDialog(int nMilliseconds);
    // From now on the messages the plug-in shows belong to the way back.
    void Mark();
    // The messages the plug-in showed since Mark.
    void PrintMessages();
    // What the last import must have done, as its dialog's rows said before Import was
    // pressed: the targets of its Update rows with the texture box on updated, and
    // the meshes of its Create rows that named no scene object created.
    const CImportExpectation& GetExpectation() const { return m_kExpected; }

private:
    CStandinHost& m_kHost;
    QTextStream& m_kOut;
    int m_nFirstCall = 0;
    int m_nDialogs = 0;
    int m_nWaited = 0;
    CImportExpectation m_kExpected;
};

} // namespace standin
