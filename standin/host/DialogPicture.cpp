/*
 * Renders a widget to a PNG file, with an empty path standing for failure.
 */
#include "host/DialogPicture.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace standin {

QString SaveDialogPicture(QWidget& kWidget, const QString& strFolder, const QString& strName)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(strFolder))
        return QString();
    const QString strPath = QDir(strFolder).filePath(strName + ".png");
    return kWidget.grab().save(strPath, "PNG") ? strPath : QString();
}

} // namespace standin
