/*
 * Formats a number of seconds three ways: as a running clock, as a spelled-out duration and as a
 * rough estimate to the minute. Split clamps the count at zero and breaks it into hour, minute and
 * second strings plus two flags. Each public function picks its shape by those flags and fills the
 * matching text from the window's texts.
 */
#include "app/DurationText.h"

#include "app/WindowTexts.h"

namespace kavrin {

namespace {

struct Parts {
    QString hours;
    QString minutes;
    QString seconds;
    bool anHourOrMore;
    bool aMinuteOrMore;
};

Parts Split(std::chrono::seconds time, bool twoDigits = false) {
    // A negative time counts as zero, so the clock shows 0:00.
    const long long total = std::max<long long>(0, time.count());
    const auto number = [twoDigits](long long value) {
        return twoDigits ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'))
                         : QString::number(value);
    };
    // Hours are never padded and never wrap at 24: 90000 s gives 25 hours.
    return {QString::number(total / 3600), number(total / 60 % 60), number(total % 60),
            total >= 3600, total >= 60};
}

}  // namespace

QString ClockText(std::chrono::seconds elapsed) {
    const Parts p = Split(elapsed, true);
    if (p.anHourOrMore) return QStringLiteral("%1:%2:%3").arg(p.hours, p.minutes, p.seconds);
    // The minutes come padded; toInt drops the zero, so 80 s shows 1:20 rather than 01:20.
    return QStringLiteral("%1:%2").arg(QString::number(p.minutes.toInt()), p.seconds);
}

QString DurationText(std::chrono::seconds taken) {
    const Parts p = Split(taken);
    if (p.anHourOrMore) return Text(texts::kHoursMinutesSeconds).arg(p.hours, p.minutes, p.seconds);
    if (p.aMinuteOrMore) return Text(texts::kMinutesSeconds).arg(p.minutes, p.seconds);
    return Text(texts::kSeconds).arg(p.seconds);
}

QString TimeLeftText(std::chrono::seconds left) {
    if (left < std::chrono::minutes{1}) return Text(texts::kUnderAMinute);
    // To the nearest minute: an estimate claims no more.
    const Parts p = Split(std::chrono::round<std::chrono::minutes>(left));
    if (p.anHourOrMore) return Text(texts::kAboutHoursMinutes).arg(p.hours, p.minutes);
    return Text(texts::kAboutMinutes).arg(p.minutes);
}

}  // namespace kavrin
