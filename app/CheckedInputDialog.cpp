/*
 * Asks for one line of text in a modal dialog with a prompt, a field, a reason label and
 * OK/Cancel, and runs the caller's check again on every edit. Recheck turns OK on only when the
 * check returns an empty string, and shows the reason only when the field holds more than white
 * space. The constructor calls Recheck once, so the initial text is judged before the dialog is
 * shown.
 */
#include "app/CheckedInputDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kavrin {

CheckedInputDialog::CheckedInputDialog(QWidget* parent, const QString& title, const QString& label,
                                       const QString& initial, TextCheck check)
    : QDialog(parent), check_(std::move(check)) {
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(label, this);
    prompt->setWordWrap(true);
    layout->addWidget(prompt);

    value_ = new QLineEdit(initial, this);
    // The object names let findChild reach the field and the reason label.
    value_->setObjectName(QStringLiteral("value"));
    layout->addWidget(value_);

    refusal_ = new QLabel(this);
    refusal_->setObjectName(QStringLiteral("refusal"));
    refusal_->setWordWrap(true);
    layout->addWidget(refusal_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(value_, &QLineEdit::textChanged, this, [this] { Recheck(); });
    Recheck();
}

QString CheckedInputDialog::Value() const {
    return value_->text();
}

void CheckedInputDialog::Recheck() {
    // With no check, every text is taken.
    const QString why = check_ ? check_(value_->text()) : QString();
    ok_->setEnabled(why.isEmpty());
    // Nothing typed yet is no mistake to point out; OK alone stays off.
    const bool shown = !why.isEmpty() && !value_->text().trimmed().isEmpty();
    refusal_->setText(shown ? why : QString());
    refusal_->setVisible(shown);
}

}  // namespace kavrin
