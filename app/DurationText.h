#pragma once

#include <QString>
#include <chrono>

namespace kavrin {

// Times as the window shows them.

// A running clock: "0:07", "1:20", "1:02:03".
QString ClockText(std::chrono::seconds elapsed);
// A time taken: "12秒", "3分12秒", "1時間2分3秒".
QString DurationText(std::chrono::seconds taken);
// A rough time still to come, to the minute: "約 9分", "約 1時間10分", "1分未満".
QString TimeLeftText(std::chrono::seconds left);

}  // namespace kavrin
