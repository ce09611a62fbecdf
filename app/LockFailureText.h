#pragma once

#include <QString>

#include "app/SingleInstance.h"

namespace kavrin {

// Why the program could not take its start-up lock, as the window's message: what could not be
// done, where, and the system's reason.
QString LockFailureText(const LockFailure& failure);

}  // namespace kavrin
