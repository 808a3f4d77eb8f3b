#pragma once

#include <QObject>

namespace QV {

// Signals of the Figmora application itself, beside the family's general sender.
class CFigmoraEventSender : public QObject
{
    Q_OBJECT
public:
    explicit CFigmoraEventSender(QObject* pParent = nullptr);
    ~CFigmoraEventSender() override;

Q_SIGNALS:
    // The user asked for the expression GoZ dialog.
    void ExpressionGoZBrushDialog();
    // A plug-in loaded a returned pose motion into the current character.
    void LoadExpressionGozMotion();
};

} // namespace QV
