/*
 * Puts the dialog interface on Qt's message boxes, file dialog and desktop opener and on
 * CheckedInputDialog, each parented to the window given at construction. Every message box goes
 * through ShowBox, which runs it application-modal and on top, blocks in exec until the user
 * answers, and returns the button pressed. Each caller turns that button into its own result: a
 * bool, an Answer or, for notices, nothing.
 */
#include "app/Dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include "app/CheckedInputDialog.h"

namespace kavrin {

namespace {

// Every box of the window: application-modal and on top, like the others.
QMessageBox::StandardButton ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton,
                                    QMessageBox::StandardButton escapeButton) {
    // The box lives on the stack, and exec runs its own event loop until a button closes it.
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    box.setEscapeButton(escapeButton);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // For a box of standard buttons exec returns the chosen StandardButton, and Escape gives the
    // escape button.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

bool QtDialogs::MessageBox(const QString& text, const QString& caption, MessageStyle style) {
    if (style == MessageStyle::Notice) {
        ShowBox(parent_, QMessageBox::Information, caption, text, QMessageBox::Ok, QMessageBox::Ok,
                QMessageBox::Ok);
        // A notice has only OK, so nothing was answered and the result is false.
        return false;
    }
    // Escape always means No, whatever the default button is.
    const auto defaultButton =
        style == MessageStyle::QuestionDefaultNo ? QMessageBox::No : QMessageBox::Yes;
    return ShowBox(parent_, QMessageBox::Question, caption, text,
                   QMessageBox::Yes | QMessageBox::No, defaultButton,
                   QMessageBox::No) == QMessageBox::Yes;
}

// Escape, or closing the box, calls the whole thing off.
Answer QtDialogs::YesNoCancel(const QString& text, const QString& caption) {
    switch (ShowBox(parent_, QMessageBox::Question, caption, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
                    QMessageBox::Cancel)) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

QString QtDialogs::SaveFileName(const QString& title, const QString& filter,
                                const QString& defaultName, QString& selectedFilter) {
    // Qt asks before replacing an existing file and adds no extension of its own.
    return QFileDialog::getSaveFileName(parent_, title, defaultName, filter, &selectedFilter);
}

// False when the desktop has no program for the file or could not start it.
bool QtDialogs::OpenFile(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

std::optional<QString> QtDialogs::InputText(const QString& title, const QString& label,
                                            const QString& initial, const TextCheck& check) {
    // The dialog keeps its own copy of check for as long as it is open.
    CheckedInputDialog dialog(parent_, title, label, initial, check);
    // Cancel or closing the dialog gives nullopt. After OK the text is one the check accepted,
    // since Recheck keeps OK off while the check refuses.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Value();
}

}  // namespace kavrin
