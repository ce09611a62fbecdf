/*
 * Asks for the site address until the user gives an acceptable one or cancels.
 */
#include "app/SiteRootQuestion.h"

#include "app/Dialogs.h"
#include "app/SettingProblemText.h"
#include "app/WindowTexts.h"
#include "common/settings/SiteRoot.h"

namespace kavrin {

std::optional<std::string> SiteRootQuestion::Ask(QString initial) {
    for (;;) {
        const auto answer = dialogs_.InputText(
            Text(texts::kSiteRootTitle), Text(texts::kSiteRootPrompt), initial, SiteRootRefusal);
        if (!answer) return std::nullopt;
        // A rejected answer becomes the next dialog's starting text, so the user edits it rather
        // than retyping it; acceptance uses the same SiteRootRefusal check the dialog uses.
        initial = *answer;
        if (SiteRootRefusal(initial).isEmpty()) return ValidSiteRoot(initial.toStdString());
        dialogs_.MessageBox(Text(texts::kBadSiteRootText).arg(initial), Text(texts::kErrorCaption),
                            MessageStyle::Notice);
    }
}

}  // namespace kavrin
