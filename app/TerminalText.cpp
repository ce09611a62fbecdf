/*
 * Builds the one-line messages the program writes on stderr before any window opens: a refused
 * --site-root text, a SiteRoot that could not be saved, and a failed write of an answer on stdout.
 * Each message starts with kPrefix and ends with a newline. The japanese flag picks the Japanese
 * or the English wording.
 */
#include "app/TerminalText.h"

#include "app/SettingProblemText.h"
#include "common/text/ReadableText.h"
#include "common/text/SystemErrorText.h"

namespace kavrin {

namespace {

constexpr std::string_view kPrefix = "kavrin: ";

// None and Empty both give "it is empty"; BadHost breaks out of the switch to the final return,
// which also catches any value the switch does not list.
std::string EnglishFaultText(SiteRootFault fault) {
    switch (fault) {
        case SiteRootFault::None:
        case SiteRootFault::Empty:
            return "it is empty";
        case SiteRootFault::NoScheme:
            return "it does not start with http:// or https://";
        case SiteRootFault::UserInfo:
            return "it has user info before the host (user@)";
        case SiteRootFault::Path:
            return "it has a path after the host";
        case SiteRootFault::QueryOrFragment:
            return "it has a query or fragment (? or #)";
        case SiteRootFault::BadPort:
            return "its port is not a number from 1 to 65535";
        case SiteRootFault::BadHost:
            break;
    }
    return "its host name cannot be read";
}

}  // namespace

// The given text is passed through ReadableText before it is quoted. The Japanese form takes its
// reason from SiteRootFaultText, the same text the window uses; the English form takes it from
// EnglishFaultText.
std::string SiteRootRefusedText(bool japanese, std::string_view given, SiteRootFault fault) {
    const std::string shown = ReadableText(given);
    if (japanese) {
        return std::string(kPrefix) + "--site-root: 「" + shown +
               "」はサイトのアドレスではありません: " + SiteRootFaultText(fault).toStdString() +
               "\n";
    }
    return std::string(kPrefix) + "--site-root: \"" + shown +
           "\" is not a site address: " + EnglishFaultText(fault) + "\n";
}

std::string SiteRootNotSavedText(bool japanese, const std::filesystem::path& settingsFile) {
    // An empty path means no home folder was known, so the message names that cause instead of a
    // file.
    if (settingsFile.empty()) {
        return std::string(kPrefix) +
               (japanese ? "SiteRoot を保存できませんでした（ホームフォルダーが分かりません）\n"
                         : "cannot save SiteRoot: no home folder is known\n");
    }
    if (japanese) {
        return std::string(kPrefix) + "設定ファイル " + settingsFile.string() +
               " に SiteRoot を保存できませんでした\n";
    }
    return std::string(kPrefix) + "cannot save SiteRoot in " + settingsFile.string() + "\n";
}

// error is an errno value, which SystemErrorText turns into readable text after the prefix.
std::string WriteErrorText(bool japanese, int error) {
    return std::string(kPrefix) + (japanese ? "書き込みエラー: " : "write error: ") +
           SystemErrorText(error) + "\n";
}

}  // namespace kavrin
