/*
 * Maps a part-file failure to the window's message. PartFileFailureText picks a text by reason and
 * fills in the path and, where the reason carries them, the folder, the file's kind or the system
 * error. ReplaceFailureText words the later step of putting the run's rows in place.
 */
#include "app/PartFileText.h"

#include <QFile>

#include "app/WindowTexts.h"
#include "common/text/SystemErrorText.h"

namespace kavrin {

namespace {

// Paths arrive as raw bytes and are decoded the way Qt decodes local file names.
QString PathText(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

QString KindText(FileKind kind) {
    switch (kind) {
        case FileKind::Folder:
            return Text(texts::kKindFolder);
        case FileKind::Fifo:
            return Text(texts::kKindFifo);
        case FileKind::Device:
            return Text(texts::kKindDevice);
        case FileKind::Socket:
            return Text(texts::kKindSocket);
        case FileKind::SymbolicLink:
            return Text(texts::kKindLink);
        // Regular and Other get the generic special-file wording, as does any value outside the
        // listed cases.
        case FileKind::Regular:
        case FileKind::Other:
            break;
    }
    return Text(texts::kKindSpecial);
}

QString ErrorText(int error) {
    return QString::fromStdString(SystemErrorText(error));
}

}  // namespace

QString PartFileFailureText(const PartFileFailure& failure) {
    using Reason = PartFileFailure::Reason;
    const QString path = PathText(failure.path);
    switch (failure.reason) {
        case Reason::InUse:
            return Text(texts::kInUseText);
        case Reason::LinkNotFollowed:
            return Text(texts::kLinkNotFollowedText).arg(path, PathText(failure.folder));
        case Reason::TooManyLinks:
            return Text(texts::kTooManyLinksText).arg(path);
        case Reason::NotRegular:
            return Text(texts::kNotRegularText).arg(path, KindText(failure.kind));
        case Reason::PartNotRegular:
            return Text(texts::kPartNotRegularText).arg(path, KindText(failure.kind));
        // These three reasons share one text with the path and the system's reason.
        case Reason::CannotCreate:
        case Reason::CannotLock:
        case Reason::CannotReplace:
            break;
    }
    return Text(texts::kPartCreateFailedText).arg(path, ErrorText(failure.error));
}

QString ReplaceFailureText(const PartFileFailure& failure) {
    // When the chosen name now points at something other than a regular file, the message names
    // its kind; any other failure shows only the system error text.
    if (failure.reason == PartFileFailure::Reason::NotRegular) {
        return Text(texts::kOutputNowText).arg(KindText(failure.kind));
    }
    return ErrorText(failure.error);
}

}  // namespace kavrin
