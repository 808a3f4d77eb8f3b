#pragma once

#include <QString>

class QWidget;

namespace standin {

// Saves what the widget shows (QWidget::grab, also on the offscreen platform) as the
// PNG file strFolder/strName.png, creating the folder; the file's path, empty when it
// could not be written.
QString SaveDialogPicture(QWidget& kWidget, const QString& strFolder, const QString& strName);

} // namespace standin
