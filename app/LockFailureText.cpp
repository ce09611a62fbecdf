/*
 * Turns a failed start-up lock into the window's message: the failed step picks an inner text with
 * the path and, for most steps, the system's reason, and that inner text then fills the one outer
 * lock-failure text.
 */
#include "app/LockFailureText.h"

#include <QFile>

#include "app/WindowTexts.h"
#include "common/text/SystemErrorText.h"

namespace kavrin {

QString LockFailureText(const LockFailure& failure) {
    // The raw path bytes are decoded the way Qt decodes local file names.
    const QString path = QFile::decodeName(failure.path.c_str());
    const QString reason = QString::fromStdString(SystemErrorText(failure.error));
    QString why;
    switch (failure.step) {
        case LockFailure::Step::CreateFolder:
            why = Text(texts::kLockFolderFailedText).arg(path, reason);
            break;
        // Only this step carries no system reason, so its text takes the path alone.
        case LockFailure::Step::FolderNotPrivate:
            why = Text(texts::kLockFolderNotPrivateText).arg(path);
            break;
        case LockFailure::Step::OpenFile:
            why = Text(texts::kLockFileFailedText).arg(path, reason);
            break;
        case LockFailure::Step::Lock:
            why = Text(texts::kLockTakeFailedText).arg(path, reason);
            break;
    }
    return Text(texts::kLockFailedText).arg(why);
}

}  // namespace kavrin
