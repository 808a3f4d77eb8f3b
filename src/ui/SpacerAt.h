#pragma once

#include <QLayout>
#include <QLayoutItem>
#include <QSpacerItem>

// The spacer item at nIndex of pLayout, as components bind spacers by position; null
// without the layout or without a spacer there.
inline QSpacerItem* SpacerAt(QLayout* pLayout, int nIndex)
{
    QLayoutItem* pItem = pLayout ? pLayout->itemAt(nIndex) : nullptr;
    return pItem ? pItem->spacerItem() : nullptr;
}
