#pragma once

#include "export/GozExportMeshInfo.h"

#include "foundation/Containers.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace QV {

class FGToZBrushDlg;

// Keeps the state of the live export dialog while the auto-test works on it and puts
// it back when it ends, on every way out: the enabled flag, check state and current
// index of the form's widgets (not the table's cells), the records and the table built
// from them and the warnings of the last record build. Widgets are put back with their
// signals blocked, so no handler runs. Last it sets the dialog's rebuild flag, so that
// the next show builds the records from the host's selection again. A null dialog is
// allowed (nothing is kept).
class CExportDialogStateKeeper
{
public:
    explicit CExportDialogStateKeeper(FGToZBrushDlg* pDialog);
    CExportDialogStateKeeper(const CExportDialogStateKeeper&) = delete;
    CExportDialogStateKeeper& operator=(const CExportDialogStateKeeper&) = delete;
    ~CExportDialogStateKeeper();

private:
    struct CWidgetState
    {
        QPointer<QWidget> pWidget;
        bool bEnabled = true;
        bool bChecked = false;
        int nCurrentIndex = -1;
    };

    QPointer<FGToZBrushDlg> m_pDialog;
    std::vector<CWidgetState> m_kWidgets;
    CGozExportMeshInfoList m_kMeshInfos;
    bool m_bMaterialWithoutDiffuse = false;
    KT::CArrayList<QString> m_kUvOutOfRangeMeshes;
};

} // namespace QV
