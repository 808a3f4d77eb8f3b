#pragma once

#include <QDateTime>
#include <QString>

// The stamp of the given moment: "Date:yyyy/MM/dd Time:hh:mm::ss" (hours 00 to 23,
// two colons before the seconds).
QString FormatDateTimeStamp(const QDateTime& kMoment);

// The stamp of the current local date and time, both read in one call so that a stamp
// taken at midnight never mixes two days.
QString GetDateTimeStamp();
