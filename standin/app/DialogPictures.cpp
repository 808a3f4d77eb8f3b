/*
 * Names and saves one numbered picture per call; the number is used up even when the picture is
 * not written, and a first QV::ZBrushToFGDlg becomes "1-ZBrushToFGDlg".
 */
#include "DialogPictures.h"

#include "host/DialogPicture.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace standin {

CDialogPictures::CDialogPictures()
    : m_strFolder(QDir(qEnvironmentVariable("FIGMORA_STANDIN_PICTURES", "dialog-pictures")).absolutePath())
{}

void CDialogPictures::Save(QDialog& kDialog, QTextStream& kOut)
{
    const QString strClass = QString(kDialog.metaObject()->className()).section("::", -1);
    const QString strPath = SaveDialogPicture(kDialog, m_strFolder, QString::number(++m_nCount) + "-" + strClass);
    kOut << "    picture: " << (strPath.isEmpty() ? "(not written)" : QFileInfo(strPath).fileName()) << "\n";
}

} // namespace standin
