#include "app/Dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include "app/CheckedInputDialog.h"

namespace kavrin {

bool QtDialogs::MessageBox(const QString& text, const QString& caption, MessageStyle style) {
    const bool question = style != MessageStyle::Notice;
    QMessageBox box(question ? QMessageBox::Question : QMessageBox::Information, caption, text,
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent_);
    box.setDefaultButton(style == MessageStyle::QuestionDefaultNo ? QMessageBox::No
                         : question                               ? QMessageBox::Yes
                                                                  : QMessageBox::Ok);
    if (question) box.setEscapeButton(QMessageBox::No);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::SaveFileName(const QString& title, const QString& filter,
                                const QString& defaultName) {
    // Qt asks before replacing an existing file and adds no extension of its own.
    return QFileDialog::getSaveFileName(parent_, title, defaultName, filter);
}

bool QtDialogs::OpenFile(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

std::optional<QString> QtDialogs::InputText(const QString& title, const QString& label,
                                            const QString& initial, const TextCheck& check) {
    CheckedInputDialog dialog(parent_, title, label, initial, check);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Value();
}

}  // namespace kavrin
