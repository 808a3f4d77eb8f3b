/*
 * Builds stamps from a Qt date pattern whose quoted parts are literal text.
 */
#include "foundation/DateTimeStamp.h"

QString FormatDateTimeStamp(const QDateTime& kMoment)
{
    return kMoment.toString(QStringLiteral("'Date:'yyyy/MM/dd 'Time:'hh:mm::ss"));
}

QString GetDateTimeStamp()
{
    return FormatDateTimeStamp(QDateTime::currentDateTime());
}
