#pragma once

#include <QString>

class QDialog;
class QTextStream;

namespace standin {

// The pictures of the dialogs the program drives: one PNG file per dialog look,
// "<n>-<class>.png" (n counting from 1, the class without its namespace), in one
// folder: the setting FIGMORA_STANDIN_PICTURES when set, else "dialog-pictures" in the
// working folder.
class CDialogPictures
{
public:
    CDialogPictures();

    const QString& GetFolder() const { return m_strFolder; }
    // Saves what kDialog shows now and prints the file (or that it failed).
    void Save(QDialog& kDialog, QTextStream& kOut);

private:
    QString m_strFolder;
    int m_nCount = 0;
};

} // namespace standin
