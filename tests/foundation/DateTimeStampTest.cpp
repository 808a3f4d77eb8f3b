/*
 * Pins the stamp's text form with two fixed moments, one whose single-digit parts need zero
 * padding and one in the evening that needs a 24-hour clock, then matches the current stamp by its
 * pattern only.
 */
#include "foundation/DateTimeStamp.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

TEST(DateTimeStamp, FormatsDateAndTimeWithTwoColonsBeforeSeconds)
{
    const QDateTime kMoment(QDate(2024, 3, 7), QTime(9, 5, 2));
    EXPECT_EQ(QStringLiteral("Date:2024/03/07 Time:09:05::02"), FormatDateTimeStamp(kMoment));
    const QDateTime kEvening(QDate(1999, 12, 31), QTime(23, 59, 59));
    EXPECT_EQ(QStringLiteral("Date:1999/12/31 Time:23:59::59"), FormatDateTimeStamp(kEvening));
}

TEST(DateTimeStamp, CurrentStampHasTheSameForm)
{
    const QRegularExpression kForm(QStringLiteral("^Date:\\d{4}/\\d{2}/\\d{2} Time:\\d{2}:\\d{2}::\\d{2}$"));
    EXPECT_TRUE(kForm.match(GetDateTimeStamp()).hasMatch()) << GetDateTimeStamp().toStdString();
}

} // namespace
